// The key waits with their running clock, the five-minute limit of the
// reporter's wait, and the placement of the desktop clock by the resident
// alarm program.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/key_waits.h"
#include "core/resident_alarm.h"
#include "tests/core/core_rig.h"

namespace {

using coretest::Rig;

// The clock moves on by one tick at every empty poll.
int64_t MicrosPerPoll() {
    // A separate backend measures the length of a tick, so the tolerance in the timeout test
    // follows the backend and is not a fixed number here.
    platform::HeadlessBackend b;
    const int64_t before = b.monotonicMicros();
    b.advanceTicks(1);
    return b.monotonicMicros() - before;
}

// The reporter's window: interior rows 5 to 10, columns 10 to 40.
struct WaitRig : Rig {
    // Seconds start at 0, so an expected time such as 10:00:02 depends only on the pauses in the
    // script.
    explicit WaitRig(int hour = 10, int minute = 0) : Rig(hour, minute, 0) {
        Open(1, 5, 10, 10, 40);
    }
};

TEST(KeyWaits, KeysComeBackAsCharacterAndFlag) {
    struct Case {
        const char* keys;
        std::string key;
        bool extended;
    };
    // An extended key comes back as the character of its scan code: Up is 0x48, hence "H". Only
    // the flag tells it from a typed capital H.
    const Case cases[] = {
        {"Up", "H", true},  {"a", "a", false},      {"F1", ";", true},      {"PgDn", "Q", true},
        {"End", "O", true}, {"Enter", "\r", false}, {"Esc", "\x1b", false},
    };
    for (bool withTimeout : {true, false}) {
        for (const Case& k : cases) {
            SCOPED_TRACE(std::string(k.keys) + (withTimeout ? " with timeout" : " with clock"));
            WaitRig r;
            // A few empty polls come first, so the wait has to go round its loop before it finds
            // the key.
            r.backend->pause(3);
            r.backend->keys(k.keys);
            std::string key = "?";
            // Starts as the opposite of the expected value, so a wait that forgets to set the flag
            // is caught.
            bool extended = !k.extended;
            if (withTimeout)
                core::WaitKeyWithTimeout(r.tk(), key, extended);
            else
                core::WaitKeyWithClock(r.tk(), key, extended);
            EXPECT_EQ(key, k.key);
            EXPECT_EQ(extended, k.extended);
        }
    }
}

TEST(KeyWaits, TimeOfDayRunsInTheTopWindow) {
    WaitRig r;
    r.backend->pause(40);  // about 2.2 seconds
    r.backend->text("k");
    std::string key;
    bool extended = false;
    core::WaitKeyWithClock(r.tk(), key, extended);
    // The time stands one row and one column inside the window's interior, which begins at row 5,
    // column 10.
    EXPECT_EQ(r.Text(6, 11, 8), "10:00:02");
}

// Five minutes without a key answer Enter, also across midnight. A key that
// comes in the pass in which the five minutes run out is answered as Enter
// too: there the clock jumps while the key is being read.
TEST(KeyWaits, WaitKeyWithTimeoutGivesEnterAfterFiveMinutes) {
    const int64_t perPoll = MicrosPerPoll();
    // In microseconds, the unit of the backend's clock.
    const int64_t limit = int64_t(core::KEY_WAIT_TIMEOUT_SECONDS) * 1000000;
    struct Case {
        const char* name;
        int hour, minute;
        int64_t jumpWithKey;  // 0: no key at all
        std::string key;
    };
    // From 23:58 the limit falls at 00:03: the seconds of the day drop from 86,280 to 180, and
    // only after adding 86,400 is the difference 300. The jump that stays 10,000 microseconds
    // short is less than a tick from the limit and must still return the key itself.
    const Case cases[] = {
        {"no key", 10, 0, 0, "\r"},
        {"no key, midnight passes", 23, 58, 0, "\r"},
        {"a key just before the limit", 10, 0, limit - 10000, "x"},
        {"a key in the pass of the limit", 10, 0, limit, "\r"},
        {"a key in the pass of the limit across midnight", 23, 58, limit, "\r"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WaitRig r(k.hour, k.minute);
        const std::string startText = k.hour == 10 ? "10:00:00" : "23:58:00";
        if (k.jumpWithKey) {
            // The start time on the screen shows that the wait is running. Clock jump and key then
            // happen in one action, so the wait meets both in the same pass.
            r.backend->When(startText, [&] {
                r.backend->advanceMicros(k.jumpWithKey);
                r.backend->text("x");
            });
        }
        const int64_t start = r.Now();
        std::string key;
        // Set beforehand because both possible answers, Enter and x, are ordinary keys and must
        // clear it.
        bool extended = true;
        core::WaitKeyWithTimeout(r.tk(), key, extended);
        EXPECT_EQ(key, k.key);
        EXPECT_FALSE(extended);
        if (!k.jumpWithKey) {
            EXPECT_GE(r.Now() - start, limit);
            // The clock advances in whole ticks and the limit is noticed at a poll, so up to two
            // polls of delay are allowed.
            EXPECT_LT(r.Now() - start, limit + 2 * perPoll);
        }
    }
}

TEST(KeyWaits, WaitKeyWithClockHasNoLimit) {
    WaitRig r;
    // At about 55 milliseconds a poll this is some 385 seconds, well beyond the 300 at which the
    // other wait gives up.
    r.backend->pause(7000);  // over six minutes
    r.backend->text("k");
    std::string key;
    bool extended = false;
    core::WaitKeyWithClock(r.tk(), key, extended);
    EXPECT_EQ(key, "k");
}

TEST(KeyWaits, ClockPlacementFollowsTheResidentProgram) {
    struct Case {
        const char* name;
        std::optional<std::string> signature;
        int16_t colour;
        bool present;
        int attribute, row, column;
    };
    // The signature decides the place and the colour setting the attribute, independently of each
    // other. Without the resident program the time starts at column 73 and its eight characters
    // end exactly at column 80.
    const Case cases[] = {
        {"resident program, colour", std::string("NV"), -1, true, 48, 25, 37},
        {"resident program, monochrome", std::string("NV"), 0, true, 112, 25, 37},
        {"no resident program", std::nullopt, -1, false, 48, 1, 73},
        {"another program's signature", std::string("XY"), 0, false, 112, 1, 73},
        {"two zero bytes", std::string(2, '\0'), -1, false, 48, 1, 73},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Rig r;
        r.machine->forceTimerHandlerSignature(k.signature);
        r.values.ColourScreen = k.colour;
        // Set to the wrong answer first, so the test passes only if the call probes and stores the
        // result.
        r.values.ResidentAlarmPresent = !k.present;
        int attribute = 0, row = 0, column = 0;
        core::GetClockPlacement(r.tk(), attribute, row, column);
        EXPECT_EQ(r.values.ResidentAlarmPresent, k.present);
        EXPECT_EQ(attribute, k.attribute);
        EXPECT_EQ(row, k.row);
        EXPECT_EQ(column, k.column);

        // The wait writes the time there, probing afresh as it starts.
        r.values.ResidentAlarmPresent = !k.present;
        // Twenty polls are a little over one second, enough for the clock to be drawn again as
        // 10:00:01.
        r.backend->pause(20);
        r.backend->text("q");
        core::WaitKeyOrClick(r.tk());
        EXPECT_EQ(r.Text(k.row, k.column, 8), "10:00:01");
        EXPECT_EQ(r.Attr(k.row, k.column), k.attribute);
        EXPECT_EQ(r.values.ResidentAlarmPresent, k.present);
    }
}

TEST(KeyWaits, WaitKeyOrClickEndsOnAKeyOrTheLeftButton) {
    struct Case {
        const char* name;
        bool leftDownAtStart;
        bool rightPress;
        bool leftPress;
        int nextKey;  // the key still waiting afterwards, 0 for none
    };
    // The script types q and r. If a key ends the wait, q is consumed and r is next; if the button
    // ends it, q is still there.
    const Case cases[] = {
        {"a key is taken, exactly one", false, false, false, 'r'},
        {"the right button does not end it", false, true, false, 'r'},
        {"a left press ends it, the key stays", false, false, true, 'q'},
        {"the left button down at the start ends it at once", true, false, false, 'q'},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        WaitRig r;
        if (k.leftDownAtStart) {
            // State and key go straight into the drivers and not through the script, so they are
            // present before the first poll.
            r.machine->mouseDriver().push({10, 10, true, false});
            r.machine->keyboardModel().push(platform::KeyEvent::Key('q'));
        } else {
            r.backend->pause(5);
            // Mouse events are queued ahead of the text, so the wait sees the button before any
            // key.
            if (k.rightPress) r.backend->mouse(10, 10, false, true);
            if (k.leftPress) r.backend->mouse(10, 10, true, false);
            r.backend->text("qr");
        }
        const long pollsBefore = r.backend->pollsUsed();
        core::WaitKeyOrClick(r.tk());
        if (k.leftDownAtStart) {
            // An unchanged count means that the wait returned without polling at all.
            EXPECT_EQ(r.backend->pollsUsed(), pollsBefore);
        }
        // What the script still holds reaches the keyboard as it is read.
        std::optional<platform::DosKey> next = r.machine->readKeyNoWait();
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->ch, k.nextKey);
    }
}

}  // namespace
