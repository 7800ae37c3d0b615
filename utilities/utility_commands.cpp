// The utilities' hooks in the program's command table.

#include "utilities/utility_commands.h"

#include "core/program.h"
#include "utilities/calculator.h"
#include "utilities/diskette_copies.h"
#include "utilities/system_time.h"
#include "utilities/utilities_help.h"

namespace utilities {

void InstallUtilityCommands(core::Program& program) {
    core::ProgramCommands& c = program.commands;
    toolkit::Toolkit& tk = program.tk;
    c.TransferDataFiles = [&tk](const std::string& diary, const std::string& address,
                                const std::string& memo) {
        TransferDataFiles(tk, diary, address, memo);
    };
    c.BackUpDataFiles = [&tk](const std::string& diary, const std::string& address,
                              const std::string& memo) { BackUpDataFiles(tk, diary, address, memo); };
    c.RestoreDataFiles = [&tk](const std::string& diary, const std::string& address,
                               const std::string& memo) {
        RestoreDataFiles(tk, diary, address, memo);
    };
    c.ShowUtilitiesHelp = [&tk] { ShowUtilitiesHelp(tk); };
    c.SetSystemTimeAndDate = [&tk](bool& dateSet) { SetSystemTimeAndDate(tk, dateSet); };
    c.RunCalculator = [&tk](int16_t clockRow, int16_t clockColumn, int16_t screenAttribute) {
        RunCalculator(tk, clockRow, clockColumn, screenAttribute);
    };
}

}  // namespace utilities
