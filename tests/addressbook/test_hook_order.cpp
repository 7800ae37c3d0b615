// The order of the installers: a hook that wraps another is installed after
// it (programs/install_commands.cpp). Installed before, it would wrap
// nothing and be overwritten, and the memo file's recovery would silently
// go missing from the diskette copies or the layout check. The wrappers
// refuse a hook not installed yet, so a wrong order stops every run of the
// whole program at its wiring.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "addressbook/address_book.h"
#include "addressbook/address_commands.h"
#include "addressbook/memo_export_commands.h"
#include "core/program.h"
#include "tests/addressbook/address_rig.h"
#include "utilities/utility_commands.h"

namespace {

using namespace addressbook;

TEST(HookOrderTest, AWrapperInstalledBeforeTheHooksItWrapsIsRefused) {
    addresstest::Rig rig;
    {
        core::Program program(*rig.machine);
        EXPECT_THROW(FinishMemoPackingBeforeDisketteCopies(program), std::logic_error);
        EXPECT_THROW(InstallMemoExportCommands(program, std::make_shared<AddressBook>(program.tk)),
                     std::logic_error);
    }
    core::Program program(*rig.machine);
    utilities::InstallUtilityCommands(program);
    EXPECT_NO_THROW(FinishMemoPackingBeforeDisketteCopies(program));
    EXPECT_NO_THROW(InstallMemoExportCommands(program, InstallAddressCommands(program)));
}

}  // namespace
