#pragma once
// The two fourteen-field forms of the address book: "Input addresses"
// appends one new entry each time the user confirms it and opens afresh,
// empty, until the user stops; "Change" shows the browser's current entry
// and writes it back over its own record.

#include <cstdint>
#include <string>

namespace addressbook {

struct AddressBook;
struct AddressRecord;

// Button numbers of the entry form.
inline constexpr int kEntryOkButton = 1;
inline constexpr int kEntryStopButton = 2;

// Addresses > Entry (F7). Each confirmed form is appended as one entry
// with no memo; the entry count is taken afresh, with the file held, at
// every save.
void EnterAddresses(AddressBook& book, const std::string& addressFilePath);

// The browser's Change: edits the current record in the form and writes it
// back at recordNumber. status false written; true cancelled, or refused
// because the record there no longer bears the name it was shown with
// (another user sorted the file or removed entries); nothing is written
// then.
void ChangeAddress(AddressBook& book, const std::string& addressFilePath, int32_t recordNumber,
                   bool& status);

// focus 0 when the record's Name holds anything but blanks; otherwise the
// error tones, "You should enter a name" and focus 2.
void CheckNameEntered(AddressBook& book, const AddressRecord& record, int& focus);

}  // namespace addressbook
