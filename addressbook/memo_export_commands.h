#pragma once
// The memo and export commands hooked into the program and the address
// book: Addresses > Mail-Merge and Export, the memo editor the browser opens
// on Ctrl-N, the packing as the browser closes, and the completion of an
// interrupted packing before every Addresses item and before the Utilities'
// copies to and from drive A.

#include <memory>

namespace core {
class Program;
}

namespace addressbook {

struct AddressBook;

// Also puts the completion of an interrupted pair copy and packing in
// front of the address book's CheckAddressFileLayout, which must be
// installed already (std::logic_error otherwise).
void InstallMemoExportCommands(core::Program& program, const std::shared_ptr<AddressBook>& book);

// Transfer, Back-Up and Restore, once their commands are installed, first
// finish a packing that a failure interrupted, so that the memo file and
// the entries' links go to or come from drive A as a pair that belongs
// together. Called before the utilities' installer, it throws
// std::logic_error.
void FinishMemoPackingBeforeDisketteCopies(core::Program& program);

}  // namespace addressbook
