#pragma once
// A fresh toolkit on a headless machine whose backend can run a piece of the
// test while the code under test waits: when the screen first shows a text,
// the test looks at it, changes the world (releases a lock) and types on.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "tests/support/test_support.h"
#include "toolkit/toolkit.h"

namespace coretest {

// Runs an action once, at the first wait for input (or idle moment of a
// timed wait) at which the screen shows a text or a condition holds; several
// of them in the order they were asked for.
class WatchingBackend : public platform::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void When(std::function<bool(const platform::Screen&)> seen, std::function<void()> action) {
        watches_.push_back({std::move(seen), std::move(action)});
    }
    void When(const std::string& text, std::function<void()> action) {
        When(
            [text](const platform::Screen& s) {
                return platform::ScreenDump(s).find(text) != std::string::npos;
            },
            std::move(action));
    }
    void waitForInput(int timeoutMs) override {
        Check();
        HeadlessBackend::waitForInput(timeoutMs);
    }
    void idle(int64_t micros) override {
        Check();
        HeadlessBackend::idle(micros);
    }
    size_t PendingWatches() const { return watches_.size(); }

private:
    void Check() {
        // A condition that reads the clock comes back here through idle().
        if (checking_ || !machine_ || watches_.empty()) return;
        checking_ = true;
        const bool seen = watches_.front().seen(machine_->screen());
        checking_ = false;
        if (!seen) return;
        auto action = std::move(watches_.front().action);
        watches_.erase(watches_.begin());
        action();
    }
    bool checking_ = false;
    struct Watch {
        std::function<bool(const platform::Screen&)> seen;
        std::function<void()> action;
    };
    std::vector<Watch> watches_;
};

struct Rig {
    testsupport::TempDir dir;
    WatchingBackend* backend = nullptr;
    std::unique_ptr<platform::Machine> machine;
    toolkit::SharedValues values;
    std::unique_ptr<toolkit::Toolkit> toolkit;

    explicit Rig(int hour = 10, int minute = 0, int second = 0) {
        auto b = std::make_unique<WatchingBackend>(2026, 12, 27, hour, minute, second);
        backend = b.get();
        machine = std::make_unique<platform::Machine>(
            std::move(b), platform::MachineSetup{dir.path(), {}, {}, "/usr/local/bin/norvan"});
        machine->mouseDriver().setInstalled(true);
        toolkit = std::make_unique<toolkit::Toolkit>(*machine, values);
    }
    toolkit::Toolkit& tk() { return *toolkit; }
    platform::Screen& screen() { return machine->screen(); }
    std::string Text(int row, int col, int len) {
        return platform::ScreenText(screen(), row, col, len);
    }
    int Attr(int row, int col) { return platform::ScreenAttr(screen(), row, col); }
    std::string Dump() { return platform::ScreenDump(screen()); }
    // Every character and attribute, to see that a dialog put the screen back.
    std::string Snapshot() {
        std::string out = Dump();
        for (int r = 1; r <= platform::Screen::kRows; ++r)
            out.append(1, '\n').append(platform::ScreenAttrRow(screen(), r));
        return out;
    }
    // Micro-seconds of the machine's clock since it started.
    int64_t Now() { return backend->monotonicMicros(); }
    // A window in 15 on 1, interior rows top..bottom, columns left..right.
    void Open(int handle, int top, int left, int bottom, int right) {
        tk().window.PushWindow(handle, toolkit::Rect{top, left, bottom, right},
                               toolkit::ColourSet{15, 1, 14, 1}, 11, toolkit::kPlainWindow,
                               toolkit::FrameKind::Single, "");
    }
};

}  // namespace coretest
