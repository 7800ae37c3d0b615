#pragma once
// What the address commands share for the run: the toolkit they draw with,
// the working data (current record, search conditions, field selections)
// and the memo operations the browser calls, which the memo module fills.

#include <cstdint>
#include <functional>
#include <string>

#include "addressbook/address_file.h"

namespace toolkit {
class Toolkit;
}

namespace addressbook {

// The browser's way into the memos. Empty hooks do nothing: Ctrl-N then
// leaves the entry as it is, and nothing is packed.
struct MemoHooks {
    // Ctrl-N in the browser, on the entry shown: entry is the current record
    // (read from the file just before), recordNumber its number. The editor
    // may change the entry's memo link and write the entry back. It sets
    // freed when it freed a memo record (never clears it) and menuChosen
    // when it ended on a menu choice, which stays pending.
    std::function<void(AddressRecord& entry, int32_t recordNumber,
                       const std::string& addressFilePath, const std::string& memoFilePath,
                       bool& freed, bool& menuChosen)>
        EditMemo;
    // As the browser closes, when the editor or a removal freed a memo
    // record: the freed records leave the memo file and the entries' links
    // are renumbered.
    std::function<void(const std::string& addressFilePath, const std::string& memoFilePath)>
        PackMemoFile;
};

// Room for the index list, in bytes. The list holds all its lines in
// memory; a shortage shows only the first entries. This much is set aside
// for it, enough for every entry of a file of the largest count.
inline constexpr int64_t kIndexMemoryBytes = 16LL * 1024 * 1024;

struct AddressBook {
    explicit AddressBook(toolkit::Toolkit& t) : tk(t) {}
    AddressBook(const AddressBook&) = delete;
    AddressBook& operator=(const AddressBook&) = delete;

    toolkit::Toolkit& tk;
    AddressWorkData data;
    MemoHooks memo;
    // The free memory the index list may take.
    int64_t IndexMemoryBytes = kIndexMemoryBytes;
};

}  // namespace addressbook
