#pragma once
// A fresh toolkit on a headless machine (testsupport::MachineRig) whose
// backend can run a piece of the test while the code under test waits: when
// the screen first shows a text, the test looks at it, changes the world
// (releases a lock) and types on.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless.h"
#include "tests/support/machine_rig.h"
#include "toolkit/toolkit.h"

namespace coretest {

struct Rig : testsupport::MachineRig {
    toolkit::SharedValues values;
    std::unique_ptr<toolkit::Toolkit> toolkit;

    explicit Rig(int hour = 10, int minute = 0, int second = 0)
        : MachineRig({.clock = {.hour = hour, .minute = minute, .second = second},
                      .mouse = true,
                      .pollBudget = 100000}) {
        toolkit = std::make_unique<toolkit::Toolkit>(*machine, values);
    }
    toolkit::Toolkit& tk() { return *toolkit; }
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
