#pragma once
// The memo file NRVMEMO.FIL: one 958-byte record per memo, numbered from 1,
// without header or end mark; an address entry names its memo by record
// number. Saving (a new memo appended, an existing one rewritten in place),
// freeing (the record marked freed, the entry's link cleared) and packing
// (the freed records removed through the work copy MEMO.$$$, the entries'
// links renumbered).
//
// A save or a free first reads the owning entry again and refuses when it
// is no longer the entry it was shown as (another user sorted the file or
// removed entries meanwhile, which may put an entry of the same name there).
// A link past the end of the memo file, or not above 0, names no memo and
// is never written through.
//
// Packing changes the memo file and the entries' links together: once the
// packed copy is complete a marker beside the memo file says so, and until
// the marker is gone the next packing, save, free or address command first
// completes the work (RecoverMemoPacking). So after any failure either the
// old memo file with the old links or the new one with the new links is in
// use.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "addressbook/address_file.h"
#include "addressbook/memo_text.h"

namespace platform {
class Dos;
}
namespace toolkit {
class Toolkit;
}

namespace addressbook {

inline constexpr size_t MEMO_RECORD_LENGTH = 958;
inline constexpr int16_t MEMO_IN_USE = 0;
inline constexpr int16_t MEMO_FREED = -1;
// The packing's work copy, in the current directory, and its marker, beside
// the memo file.
inline constexpr std::string_view MEMO_WORK_COPY = "MEMO.$$$";
inline constexpr std::string_view MEMO_PACK_MARKER = "MEMOPACK.$$$";

struct MemoRecord {
    int16_t Status = MEMO_IN_USE;  // 0 in use, -1 freed (waiting for packing)
    int32_t Link = 0;  // the memo's own number after a save; its entry's after a packing
    MemoLines Lines = BlankMemoLines();  // any byte values

    std::string ToBytes() const;
    // Fewer bytes than a record (the end of a short file) read as zeros.
    static MemoRecord FromBytes(std::string_view bytes);
    bool operator==(const MemoRecord&) const = default;
};

// The records a file of this length holds: length / 958, rounded.
int32_t MemoRecordCount(int64_t fileLength);
// The record an entry's link names in a memo file of memoCount records; 0
// when the entry owns no memo or its link names no record of the file.
int32_t LinkedMemoRecord(const AddressRecord& entry, int32_t memoCount);

// The memo of an entry as the file holds it; blank lines when the entry's
// link names no record in use (past the end, freed or garbage). A missing
// memo file is created empty.
MemoLines ReadMemoLines(platform::Dos& dos, const std::string& memoPath,
                        const AddressRecord& entry);

// The check as the editor opens. Reads the entry at recordNumber into
// entry (so the caller goes on with the entry as it is on disk) and
// compares it with the entry as it was handed in: true when all its texts
// are alike (SameEntry), or when an entry handed in with its memo still
// points at that memo under the same first name and name; false after the
// error tones and the box that tells the user that another user or process
// changed the address file.
bool CheckAddressRecordUnchanged(toolkit::Toolkit& tk, AddressRecord& entry,
                                 const std::string& addressPath, int32_t recordNumber);

// Writes the memo of the entry: in place when its link names a record in
// use; otherwise the memo is new and gets the record after the last one,
// and only then the entry its link, written as the file holds it.
// refused is set when the entry at recordNumber is no longer the owner of
// the memo as entry was loaded (nothing is written then): with its memo, it
// must still point at that memo under the same first name and name, and
// may differ in its other fields; without one, all its texts must be alike
// and it must still have no memo (another user's new memo is never written
// over).
void SaveMemo(toolkit::Toolkit& tk, AddressRecord& entry, int32_t recordNumber,
              const std::string& addressPath, const std::string& memoPath, const MemoLines& lines,
              bool& refused);

// Clears the entry's link, then marks its memo record freed (only its
// status changes; a record not in use is left alone); freed is set when a
// record was marked. Refused (false, nothing written) unless the entry at
// recordNumber has all the texts of entry and, when entry had no memo,
// still has none; true otherwise.
bool FreeMemo(toolkit::Toolkit& tk, AddressRecord& entry, int32_t recordNumber,
              const std::string& addressPath, const std::string& memoPath, bool& freed);

// Removes the freed records and renumbers the entries' links, with the
// notice "Packing MemoFile"; refuses with a box when the drives lack room
// for the work copy and for the copy that replaces the memo file.
void PackMemoFile(toolkit::Toolkit& tk, const std::string& addressPath,
                  const std::string& memoPath);

// The file work of the packing without its boxes and notice. packed is
// false when the drives lack room (nothing changed). When the packed copy
// could not replace the memo file, pending is set and the work stays
// marked; the next packing or RecoverMemoPacking completes it. afterStep
// runs after each step (tests stop the packing there).
struct PackOutcome {
    bool packed = false;
    bool pending = false;
};
enum class PackStep { Started, CopyBuilt, Marked, MemoReplaced, EntryRelinked, EntriesRelinked };
PackOutcome PackMemoRecords(platform::Dos& dos, const std::string& addressPath,
                            const std::string& memoPath,
                            const std::function<void(PackStep)>& afterStep = {});

// Completes a packing that a failure interrupted after its packed copy was
// complete; nothing when none was. Failures are run-time failures.
void RecoverMemoPacking(platform::Dos& dos, const std::string& addressPath,
                        const std::string& memoPath);

}  // namespace addressbook
