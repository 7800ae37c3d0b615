#pragma once
// A fresh toolkit on a headless machine, and its screen read back; the
// window, dialog and screen rigs of the toolkit tests build on it.

#include <string>

#include "platform/headless.h"
#include "tests/support/test_support.h"
#include "toolkit/toolkit.h"

namespace toolkittest {

struct ToolkitRig {
    testsupport::TempDir dir;
    platform::HeadlessRig rig = platform::MakeHeadlessMachine(dir.path());
    toolkit::SharedValues values;
    toolkit::Toolkit tk{*rig.machine, values};

    platform::Screen& screen() { return rig.machine->screen(); }
    std::string Text(int row, int col, int len) {
        return platform::ScreenText(screen(), row, col, len);
    }
    int Attr(int row, int col) { return platform::ScreenAttr(screen(), row, col); }
};

}  // namespace toolkittest
