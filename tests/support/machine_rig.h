#pragma once
// A headless machine for a test: the watching backend at a set date and
// time, drive C: on a temporary directory whose files the test reads and
// writes by name, and the screen read back. The core's toolkit rig, the
// diary's, the address book's and the memo editor's rigs and the ProgramRig
// build on it.
//
//   testsupport::MachineRig rig({.clock = {2026, 3, 5}, .mouse = true});

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "platform/machine.h"
#include "tests/support/test_support.h"
#include "tests/support/watching_backend.h"

namespace testsupport {

// The local time the machine's clock starts at.
struct Clock {
    int year = 2026, month = 12, day = 27, hour = 10, minute = 0, second = 0;
};

// How a rig builds its machine (and a ProgramRig its program).
struct RigOptions {
    // Every field has a default, so that designated initializers name only
    // what a test sets.
    Clock clock = {};
    std::vector<std::string> args = {};           // the command line, no program name
    std::map<std::string, std::string> env = {};  // the process environment
    bool mouse = false;                           // a mouse driver installed
    long pollBudget = 200000;                     // empty polls before the script ran out
    // A ProgramRig's program: every subsystem's commands hooked in as NORVAN
    // hooks them, or (false) the core's own hooks alone.
    bool commands = true;
};

struct MachineRig : DataFiles {
    explicit MachineRig(RigOptions options = {});

    WatchingBackend* backend = nullptr;  // owned by machine
    std::unique_ptr<platform::Machine> machine;

    platform::Dos& dos() { return machine->dos(); }
    platform::Screen& screen() { return machine->screen(); }
    const platform::Screen& screen() const { return machine->screen(); }
    std::string Text(int row, int col, int len) const {
        return platform::ScreenText(screen(), row, col, len);
    }
    int Attr(int row, int col) const { return platform::ScreenAttr(screen(), row, col); }
    std::string Dump() const { return platform::ScreenDump(screen()); }
    bool Shows(const std::string& text) const { return Dump().find(text) != std::string::npos; }
};

}  // namespace testsupport
