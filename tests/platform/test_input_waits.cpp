// When an empty key or mouse read waits, and for how long: queued input
// drains without a wait, a loop that finds nothing waits for input or for
// the next moment time-driven work needs, and no sound takes time.

#include <gtest/gtest.h>

#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/support/test_support.h"

namespace platform {
namespace {

// A machine whose waits take the time they ask for: nobody types, so a wait
// for input lasts its whole time-out, and a rest its whole length.
class TimedBackend : public HeadlessBackend {
public:
    TimedBackend() : HeadlessBackend(2026, 12, 27, 10, 0, 0) {
        advanceMicros(123457);  // not on a second
    }
    void waitForInput(int timeoutMs) override {
        count();
        if (timeoutMs > 0) ++wakeUps;
        advanceMicros(int64_t{timeoutMs} * 1000);
    }
    void idle(int64_t micros) override {
        count();
        ++rests;
        longestRest = std::max(longestRest, micros);
        advanceMicros(micros);
    }
    int wakeUps = 0, rests = 0;
    int64_t longestRest = 0;

private:
    void count() {
        if (++calls_ > 1'000'000) throw ScriptExhausted();
    }
    long calls_ = 0;
};

struct Rig {
    explicit Rig(bool mouse = true) {
        auto b = std::make_unique<TimedBackend>();
        backend = b.get();
        machine = std::make_unique<Machine>(
            std::move(b), MachineSetup{dir.path(), {}, {}, "/usr/local/bin/norvan"});
        machine->mouseDriver().setInstalled(mouse);
    }
    bool mouseLeft() {
        MouseRegs r{3, 0, 0, 0};
        machine->mouseCall(r);
        return r.bx & 1;
    }
    int64_t now() { return backend->monotonicMicros(); }
    testsupport::TempDir dir;
    TimedBackend* backend = nullptr;
    std::unique_ptr<Machine> machine;
};

// One pass of a dialog's event loop: the clock, the mouse, the clock again
// with the key, the menu bar's look at the mouse.
std::optional<DosKey> DialogPass(Rig& r) {
    r.machine->clock().getTime();
    r.mouseLeft();
    r.machine->clock().getTime();
    std::optional<DosKey> k = r.machine->readKeyNoWait();
    r.mouseLeft();
    return k;
}

TEST(InputWaits, KeysThatCameTogetherDrainWithoutAWait) {
    for (bool mouse : {true, false}) {
        SCOPED_TRACE(mouse ? "mouse on" : "mouse off");
        Rig r(mouse);
        for (int i = 0; i < 2000; ++i) r.machine->keyboardModel().push(KeyEvent::Key('a'));
        const int64_t start = r.now();
        int keys = 0;
        for (int pass = 0; pass < 5000 && keys < 2000; ++pass)
            if (DialogPass(r)) ++keys;
        EXPECT_EQ(keys, 2000);
        EXPECT_EQ(r.backend->wakeUps, 0);
        EXPECT_EQ(r.backend->rests, 0);
        EXPECT_EQ(r.now(), start);
    }
}

// A window dragged with the button held reads only the mouse; keys typed
// meanwhile stay queued and must not make it spin.
TEST(InputWaits, ADragLoopWithKeysQueuedStillWaits) {
    Rig r;
    for (int i = 0; i < 10; ++i) r.machine->keyboardModel().push(KeyEvent::Key('a'));
    for (int i = 0; i < 50; ++i) r.mouseLeft();
    EXPECT_GE(r.backend->wakeUps, 50 / 5);
    EXPECT_EQ(r.machine->keyboardModel().pendingCount(), 10u);
}

// Ten seconds at the desktop with nothing happening: about one wake-up a
// second, and every turn of the clock's seconds shown within 50 ms.
TEST(InputWaits, AnIdleLoopWakesOnceASecondAndTheClockKeepsTime) {
    Rig r;
    const int64_t start = r.now();
    int lastSecond = r.machine->clock().getTime().second;
    int turns = 0;
    while (r.now() - start < 10'000'000) {
        const DosTime t = r.machine->clock().getTime();
        if (t.second != lastSecond) {
            ++turns;
            EXPECT_LT(r.backend->wallMicros() % 1'000'000, 50'000) << "second " << t.second;
            lastSecond = t.second;
        }
        EXPECT_FALSE(r.machine->readKeyNoWait());
        r.mouseLeft();
    }
    EXPECT_GE(turns, 9);
    EXPECT_LE(r.backend->wakeUps, 2 * 10);
}

// A wait counted in ticks keeps its length within a tick, whether the loop
// reads only the tick count or the keyboard too.
TEST(InputWaits, TickWaitsKeepTheirLength) {
    for (bool withKeys : {false, true}) {
        SCOPED_TRACE(withKeys ? "ticks and keys" : "ticks alone");
        Rig r;
        Clock& clock = r.machine->clock();
        const uint32_t first = clock.ticks();
        const int64_t start = r.now();
        while (clock.ticks() - first < 18)
            if (withKeys) r.machine->readKeyNoWait();
        const int64_t took = r.now() - start;
        EXPECT_GE(took, 17 * kMicrosPerTick);
        EXPECT_LE(took, 18 * kMicrosPerTick + kMicrosPerTick);
        EXPECT_LE(r.backend->longestRest, kMicrosPerTick + 1);
    }
}

// A loop that only watches the time of day rests until it changes.
TEST(InputWaits, ALoopThatOnlyWatchesTheTimeRests) {
    Rig r;
    const int64_t start = r.now();
    const double from = r.machine->clock().secondsSinceMidnight();
    while (r.machine->clock().secondsSinceMidnight() - from < 1.0) {
    }
    EXPECT_GE(r.now() - start, 990'000);
    EXPECT_LE(r.backend->longestRest, 10'000);
    EXPECT_LE(r.backend->rests, 110);
}

TEST(InputWaits, NoSoundTakesTime) {
    testsupport::TempDir dir;
    HeadlessRig rig = MakeHeadlessMachine(dir.path());
    Machine& m = *rig.machine;
    const int64_t start = rig.backend->monotonicMicros();
    m.tone(100, 2.5, true);
    m.tone(50, 2.5);
    m.beep();
    m.chime();
    EXPECT_EQ(rig.backend->monotonicMicros(), start);
    EXPECT_EQ(rig.backend->bells(), 3);
    ASSERT_EQ(m.toneLog().size(), 4u);
    EXPECT_EQ(m.toneLog()[0], (ToneRecord{ToneRecord::Kind::Tone, 100, 2.5}));
    EXPECT_EQ(m.toneLog()[3].kind, ToneRecord::Kind::Chime);
}

}  // namespace
}  // namespace platform
