#pragma once
// The user-interface toolkit: one program-wide set of tables and units over
// the stand-in machine. A test makes a fresh Toolkit over a headless machine.

#include "platform/machine.h"
#include "toolkit/console.h"
#include "toolkit/general.h"
#include "toolkit/menu.h"
#include "toolkit/mouse.h"
#include "toolkit/screen_primitives.h"
#include "toolkit/shared_values.h"
#include "toolkit/window.h"
#include "toolkit/controls.h"
#include "toolkit/field_editor.h"
#include "toolkit/event_loop.h"
#include "toolkit/boxes.h"

namespace toolkit {

class Toolkit {
public:
    Toolkit(platform::Machine& m, SharedValues& v)
        : machine(m), shared(v), screen(m), console(m), general(*this), mouse(m) {
        // Direct screen writes hide the mouse pointer while they write.
        screen.AttachMouse(&mouse);
        console.AttachMouse(&mouse);
    }
    Toolkit(const Toolkit&) = delete;
    Toolkit& operator=(const Toolkit&) = delete;

    // Not owned: the machine and the shared values outlive the toolkit (the
    // program's entry or a test's rig holds all three).
    platform::Machine& machine;
    SharedValues& shared;
    ScreenPrimitives screen;
    Console console;
    General general;
    Mouse mouse;
    Menu menu{*this};
    Window window{*this};
    Controls controls{*this};
    FieldEditor editor{*this};
    EventLoop events{*this};
    Boxes boxes{*this};
};

}  // namespace toolkit
