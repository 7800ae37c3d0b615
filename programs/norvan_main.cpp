// NORVAN: the interactive program and the boot-time report, on the user's
// terminal.

#include <cstdio>
#include <exception>

#include "core/program.h"
#include "diary/diary_commands.h"
#include "platform/machine.h"
#include "platform/process.h"
#include "platform/terminal_backend.h"
#include "utilities/system_time.h"

int main(int argc, char** argv) {
    platform::Machine machine(platform::MakeTerminalBackend(),
                              platform::ReadProcessSetup(argc, argv));
    int code = 0;
    try {
        core::Program program(machine);
        // The commands of the diary, the address book, the utilities and the
        // help screens are hooked into program.commands here.
        diary::InstallDiaryCommands(program);
        program.commands.SetSystemTimeAndDate = [&program](int16_t& dateSet) {
            utilities::SetSystemTimeAndDate(program.tk, dateSet);
        };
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
