#pragma once
// The address browser: one window through which the user consults,
// changes and removes entries, one entry at a time. It pages through the
// file, picks from an index list of all entries, runs the Sound, String and
// Refind searches, and opens the memo editor on the entry shown (Ctrl-N).
// The menu item that opened it decides what Space does: nothing in
// Consult, the change form in Change, the removal in Remove.

#include <cstdint>
#include <string>
#include <vector>

namespace addressbook {

struct AddressBook;
struct AddressRecord;

// The browser's modes: the Addresses menu items that open it.
inline constexpr int16_t kConsultMode = 1;
inline constexpr int16_t kChangeMode = 4;
inline constexpr int16_t kRemoveMode = 5;

inline constexpr int INDEX_LINE_LENGTH = 64;
inline constexpr int INDEX_RESERVE_LINES = 100;

// status STATUS_FILE_EMPTY when the address file is missing or holds no
// entry (the browser does not open); STATUS_DONE otherwise.
void BrowseAddresses(AddressBook& book, const std::string& addressFilePath,
                     const std::string& memoFilePath, int16_t& status, int16_t mode);

// Line i of the index list: a blank, i, a blank, FirstName, a blank, Name,
// a blank, MailCity (each without trailing blanks), padded or cut to 64.
std::string IndexLine(int32_t number, const AddressRecord& record);

// The index list of the first entries, as many as memory allows; the
// record number chosen, 0 when the list was cancelled.
int32_t PickFromAddressIndex(AddressBook& book, const std::string& addressFilePath, int32_t count);

// Asks, then removes the current entry (record current) from the file and
// frees its memo. status false removed, true declined or refused (the entry
// at that number is another one now). count and current follow the removal;
// freed is set when a memo record was freed.
void RemoveAddress(AddressBook& book, const std::string& memoFilePath,
                   const std::string& addressFilePath, int32_t& count, int32_t& current,
                   bool& status, bool& freed);

}  // namespace addressbook
