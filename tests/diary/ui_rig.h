#pragma once
// The diary's screen side on a headless machine: a fresh toolkit at a fixed
// date and time with drive C: on a temporary directory, or the whole
// program with the diary's commands hooked in. The backend can look at the
// screen while the code under test waits for a key.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/program.h"
#include "diary/diary_commands.h"
#include "diary/diary_screen.h"
#include "platform/headless.h"
#include "programs/install_commands.h"
#include "tests/core/core_rig.h"
#include "tests/diary/diary_rig.h"
#include "tests/support/test_support.h"
#include "toolkit/toolkit.h"
#include "utilities/system_time.h"

namespace uitest {

using coretest::WatchingBackend;

struct Clock {
    int year = 2026, month = 12, day = 27, hour = 10, minute = 0;
};

// A headless machine at a date and time with drive C: on a temporary
// directory, its screen and files read back.
struct MachineRig : testsupport::DataFiles {
    explicit MachineRig(Clock c, std::vector<std::string> args) {
        auto b = std::make_unique<WatchingBackend>(c.year, c.month, c.day, c.hour, c.minute, 0);
        backend = b.get();
        machine = std::make_unique<platform::Machine>(
            std::move(b),
            platform::MachineSetup{dir.path(), {}, std::move(args), "/usr/bin/norvan"});
        backend->setPollBudget(200000);
    }

    std::string Text(int row, int col, int len) const {
        return platform::ScreenText(machine->screen(), row, col, len);
    }
    std::string Dump() const { return platform::ScreenDump(machine->screen()); }

    WatchingBackend* backend = nullptr;
    std::unique_ptr<platform::Machine> machine;
};

// A toolkit and the diary's screen side; with a mouse driver when asked.
struct UiRig : MachineRig {
    explicit UiRig(Clock c = {}, std::vector<std::string> args = {}, bool mouse = false)
        : MachineRig(c, std::move(args)) {
        machine->mouseDriver().setInstalled(mouse);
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

// The whole program with its commands hooked in as NORVAN hooks them.
struct ProgramRig : MachineRig {
    explicit ProgramRig(std::vector<std::string> args, Clock c = {})
        : MachineRig(c, std::move(args)) {
        program = std::make_unique<core::Program>(*machine);
        programs::InstallProgramCommands(*program);
    }
    int Run() { return program->RunMainProgram(); }

    std::unique_ptr<core::Program> program;
};

}  // namespace uitest
