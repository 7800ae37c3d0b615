#pragma once
// The address book's commands hooked into the program: the layout check
// before every Addresses item, Entry, Consult / Change / Remove, and the
// field selection with the sort.

#include <memory>

namespace core {
class Program;
}

namespace addressbook {

struct AddressBook;

// Fills the program's address hooks. The address book they share lives as
// long as the hooks do; the memo module fills its memo hooks through the
// pointer returned.
std::shared_ptr<AddressBook> InstallAddressCommands(core::Program& program);

}  // namespace addressbook
