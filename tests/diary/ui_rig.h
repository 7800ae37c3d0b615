#pragma once
// The diary's screen side on a headless machine (testsupport::MachineRig):
// a fresh toolkit at a fixed date and time with drive C: on a temporary
// directory. The backend can look at the screen while the code under test
// waits for a key. The whole program with the diary's commands hooked in
// is testsupport::ProgramRig.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "diary/diary_commands.h"
#include "diary/diary_screen.h"
#include "platform/headless.h"
#include "tests/diary/diary_rig.h"
#include "tests/support/machine_rig.h"
#include "toolkit/toolkit.h"
#include "utilities/system_time.h"

namespace uitest {

// A toolkit and the diary's screen side; with a mouse driver when asked.
struct UiRig : testsupport::MachineRig {
    explicit UiRig(testsupport::Clock c = {}, std::vector<std::string> args = {},
                   bool mouse = false)
        : MachineRig({.clock = c, .args = std::move(args), .mouse = mouse}) {
        tk = std::make_unique<toolkit::Toolkit>(*machine, shared);
        tk->window.ResetWindowTables();
        tk->menu.ResetMenuTables();
        screen = std::make_unique<diary::DiaryScreen>(
            *tk, [this](bool& dateSet) { utilities::SetSystemTimeAndDate(*tk, dateSet); });
        services =
            std::make_unique<diary::DiaryServices>(diary::DiaryServices{*machine, shared, *screen});
    }

    toolkit::SharedValues shared;
    std::unique_ptr<toolkit::Toolkit> tk;
    std::unique_ptr<diary::DiaryScreen> screen;
    std::unique_ptr<diary::DiaryServices> services;
};

}  // namespace uitest
