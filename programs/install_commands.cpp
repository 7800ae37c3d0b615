#include "programs/install_commands.h"

#include "addressbook/address_commands.h"
#include "core/program.h"
#include "diary/diary_commands.h"
#include "utilities/system_time.h"

namespace programs {

void InstallProgramCommands(core::Program& program) {
    diary::InstallDiaryCommands(program);
    addressbook::InstallAddressCommands(program);
    program.commands.SetSystemTimeAndDate = [&program](int16_t& dateSet) {
        utilities::SetSystemTimeAndDate(program.tk, dateSet);
    };
}

}  // namespace programs
