#pragma once
// The memo and export commands hooked into the program and the address
// book: Addresses > Mail-Merge and Export, the memo editor the browser opens
// on Ctrl-N, the packing as the browser closes, and the completion of an
// interrupted packing before every Addresses item.

#include <memory>

namespace core {
class Program;
}

namespace addressbook {

struct AddressBook;

void InstallMemoExportCommands(core::Program& program, const std::shared_ptr<AddressBook>& book);

}  // namespace addressbook
