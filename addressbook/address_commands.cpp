// The address book's hooks in the program's command table.

#include "addressbook/address_commands.h"

#include "addressbook/address_book.h"
#include "addressbook/address_browser.h"
#include "addressbook/address_file.h"
#include "addressbook/address_forms.h"
#include "addressbook/address_sort.h"
#include "addressbook/field_selection.h"
#include "core/program.h"

namespace addressbook {

// Hooks the address commands into the program's command table as lambdas around one shared
// AddressBook. Each lambda holds its own shared pointer, so the book lives on even if the caller
// drops the one returned. Because they all use that same book, the current record and search
// conditions carry over from one command to the next, and memo hooks set through the returned
// pointer reach the browser. The book refers to the program's toolkit, which must therefore
// outlive the hooks.
std::shared_ptr<AddressBook> InstallAddressCommands(core::Program& program) {
    auto book = std::make_shared<AddressBook>(program.tk);
    core::ProgramCommands& c = program.commands;
    c.CheckAddressFileLayout = [book](const std::string& addressFilePath, int16_t& commandStatus) {
        CheckAddressFileLayout(book->tk.machine.dos(), addressFilePath, commandStatus);
    };
    c.BrowseAddresses = [book](const std::string& addressFilePath, const std::string& memoFilePath,
                               int16_t& commandStatus, int16_t mode) {
        BrowseAddresses(*book, addressFilePath, memoFilePath, commandStatus, mode);
    };
    c.EnterAddresses = [book](const std::string& addressFilePath) {
        EnterAddresses(*book, addressFilePath);
    };
    c.SelectFieldOrder = [book](core::FieldOrderList& fieldOrder, const std::string& title,
                                int16_t& fieldCount, int16_t& selectionResult) {
        SelectFieldOrder(book->tk, fieldOrder, title, fieldCount, selectionResult);
    };
    c.SortAddressFile = [book](const std::string& addressFilePath,
                               const core::FieldOrderList& fieldOrder, int16_t fieldCount,
                               int16_t selectionResult, int16_t& commandStatus) {
        SortAddressFile(*book, addressFilePath, fieldOrder, fieldCount, selectionResult,
                        commandStatus);
    };
    return book;
}

}  // namespace addressbook
