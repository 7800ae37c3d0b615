#include "programs/install_commands.h"

#include "addressbook/address_commands.h"
#include "core/program.h"
#include "diary/diary_commands.h"
#include "utilities/utility_commands.h"

namespace programs {

void InstallProgramCommands(core::Program& program) {
    diary::InstallDiaryCommands(program);
    addressbook::InstallAddressCommands(program);
    utilities::InstallUtilityCommands(program);
}

}  // namespace programs
