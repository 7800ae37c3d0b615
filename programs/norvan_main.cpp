// NORVAN: the interactive program and the boot-time report, on the user's
// terminal.

#include <cstdio>
#include <exception>

#include "core/program.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "platform/terminal_backend.h"
#include "programs/install_commands.h"

int main(int argc, char** argv) {
    platform::Machine machine(platform::MakeTerminalBackend(),
                              platform::ReadProcessSetup(argc, argv));
    int code = 0;
    try {
        // Lives inside the try block, so it is destroyed before either path below gives the
        // terminal back, while the machine outlives it.
        core::Program program(machine);
        programs::InstallProgramCommands(program);
        code = program.RunMainProgram();
    } catch (const std::exception& e) {
        // Must come before the message, which would otherwise go to the full screen and vanish
        // with it.
        machine.restoreTerminal();
        std::fprintf(stderr, "norvan: %s\n", e.what());
        return 1;
    }
    machine.restoreTerminal();
    if (machine.restartRequested()) platform::ExecSelf(machine);
    return code;
}
