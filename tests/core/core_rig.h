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

class WatchingBackend : public platform::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    // Runs once, at the first wait for input or idle moment at which the
    // screen shows the text.
    void When(const std::string& text, std::function<void()> action) {
        watchText_ = text;
        action_ = std::move(action);
    }
    void waitForInput(int timeoutMs) override {
        Check();
        HeadlessBackend::waitForInput(timeoutMs);
    }
    void idle() override {
        Check();
        HeadlessBackend::idle();
    }

private:
    void Check() {
        if (!action_ || !machine_) return;
        if (platform::ScreenDump(machine_->screen()).find(watchText_) == std::string::npos) return;
        auto action = std::move(action_);
        action_ = nullptr;
        action();
    }
    std::string watchText_;
    std::function<void()> action_;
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
            out += "\n" + platform::ScreenAttrRow(screen(), r);
        return out;
    }
    // Micro-seconds of the machine's clock since it started.
    int64_t Now() { return backend->monotonicMicros(); }
    // A window in 15 on 1, interior rows top..bottom, columns left..right.
    void Open(int handle, int top, int left, int bottom, int right, int modal = 0) {
        tk().window.PushWindow(handle, top, left, bottom, right, 15, 1, 14, 1, 11, 0, 0, 0, modal,
                               toolkit::kFrameSingle, "");
    }
};

}  // namespace coretest
