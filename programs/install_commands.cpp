/*
 * Runs the installers of the diary, the address book and the utilities over one program, then sets
 * the three help commands itself.
 */
#include "programs/install_commands.h"

#include "addressbook/address_commands.h"
#include "addressbook/memo_export_commands.h"
#include "core/help_screens.h"
#include "core/program.h"
#include "diary/diary_commands.h"
#include "utilities/utility_commands.h"

namespace programs {

void InstallProgramCommands(core::Program& program) {
    diary::InstallDiaryCommands(program);
    addressbook::InstallMemoExportCommands(program, addressbook::InstallAddressCommands(program));
    utilities::InstallUtilityCommands(program);
    addressbook::FinishMemoPackingBeforeDisketteCopies(program);
    core::ProgramCommands& c = program.commands;
    // The closures hold the program by reference, so none may be called once it is gone.
    c.ShowMainHelp = [&program] { core::ShowMainHelp(program.tk); };
    c.ShowInformation = [&program] { core::ShowInformation(program.tk); };
    c.ShowMemoInfo = [&program] { core::ShowMemoInfo(program.tk); };
}

}  // namespace programs
