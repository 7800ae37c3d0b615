#pragma once
// A fresh toolkit on a headless machine for the dialog tests: windows,
// scripted keys and mouse, and the screen read back.

#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/toolkit_fixture.h"

namespace dialogtest {

struct DialogRig : toolkittest::ToolkitRig {
    DialogRig() {
        tk.window.ResetWindowTables();
        tk.menu.ResetMenuTables();
        rig.backend->setPollBudget(2000);
    }

    platform::HeadlessBackend& input() { return *rig.backend; }

    // A single-framed window in white on blue (frame yellow on blue).
    int Open(int top, int left, int bottom, int right, bool modal = false, bool movable = false,
             bool closable = false, bool sizable = false) {
        const int h = tk.window.FindFreeWindowHandle();
        tk.window.PushWindow(h, toolkit::Rect{top, left, bottom, right},
                             toolkit::ColourSet{15, 1, 14, 1}, 11,
                             toolkit::WindowOptions{movable, closable, sizable, modal},
                             toolkit::FrameKind::Single, "");
        return h;
    }

    // Menu 1 with the item "Open" on the short-cut key F2.
    void DefineShortCutF2() {
        toolkit::Menu& m = tk.menu;
        m.DefineMenuEntry(1, 0, 1, "File", 1);
        m.DefineMenuEntry(1, 1, 1, "Open", 1);
        m.LayoutMenuBar();
        m.AddHotKey(1, 1, std::string(1, '\0') + static_cast<char>(platform::scan::F2));
    }

    // One call of the event loop; gives the event code it left pending.
    int Run(int button, int field, int& cursor, int& mode) {
        tk.events.RunWindowEvents(button, field, cursor, mode);
        return tk.events.TakeDialogEvent(0);
    }
    int Run(int button = 0, int field = 0) {
        int cursor = 0, mode = 0;
        return Run(button, field, cursor, mode);
    }
};

}  // namespace dialogtest
