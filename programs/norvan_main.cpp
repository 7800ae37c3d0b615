// NORVAN: the interactive program and the boot-time report, on the user's
// terminal.

#include <cstdio>
#include <exception>
#include <memory>

#include "core/program.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "platform/terminal_backend.h"
#include "programs/install_commands.h"

int main(int argc, char** argv) {
    std::unique_ptr<platform::TerminalBackend> terminal = platform::MakeTerminalBackend();
    const bool onTerminal = terminal->hasTerminal();
    platform::Machine machine(std::move(terminal), platform::ReadProcessSetup(argc, argv));
    if (!onTerminal) {
        // Without keys to read or a screen to draw on nobody could answer a
        // dialog or leave the program: it ends before it touches a file.
        machine.consoleLine("NORVAN needs a terminal");
        return 1;
    }
    int code = 0;
    try {
        core::Program program(machine);
        programs::InstallProgramCommands(program);
        code = program.RunMainProgram();
    } catch (const std::exception& e) {
        machine.restoreTerminal();
        std::fprintf(stderr, "norvan: %s\n", e.what());
        return 1;
    }
    machine.restoreTerminal();
    if (machine.restartRequested()) platform::ExecSelf(machine);
    return code;
}
