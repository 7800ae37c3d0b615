#pragma once
// The address file NRVADRES.FIL: fixed 335-byte records, numbered from 1,
// without header, end mark or deletion flag. Each record holds the link to
// the entry's memo and fourteen blank-padded code-page-437 texts. Here are
// the record, its field numbers, widths and labels, the count rule, the
// random-access file that every address command opens, and the layout check
// that runs before every Addresses item.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/commands.h"
#include "core/main_menu.h"
#include "platform/file.h"
#include "toolkit/text.h"

namespace platform {
class Dos;
}

namespace addressbook {

inline constexpr size_t ADDRESS_RECORD_LENGTH = 335;
// The previous layout: the fourteen texts without the memo link.
inline constexpr size_t OLD_ADDRESS_RECORD_LENGTH = 329;
inline constexpr int ADDRESS_FIELD_COUNT = 14;
// Offset of the first text; the link takes bytes 0 to 5.
inline constexpr size_t ADDRESS_TEXT_OFFSET = 6;
// The entry count is a 16-bit number: the entry form adds no entry past it.
inline constexpr int32_t ADDRESS_ENTRY_LIMIT = 32767;

// Field numbers 1 to 14 in record order: every form, the search conditions,
// the field selection and the exports list the fields in this order.
enum AddressField : int {
    FirstName = 1,
    Name = 2,
    AttentionOf = 3,
    MailAddress = 4,
    MailZipCode = 5,
    MailCity = 6,
    MailList = 7,
    HomeAddress = 8,
    HomeZipCode = 9,
    HomeCity = 10,
    Phone1 = 11,
    Phone2 = 12,
    Fax = 13,
    Telex = 14,
};

struct AddressFieldInfo {
    int offset = 0;  // byte offset in the record
    int width = 0;
    std::string_view formLabel;       // "FirstName    :" in the forms and the browser
    std::string_view selectionLabel;  // "FirstName    " in the field selection
};

// The layout of field k (1 to 14).
const AddressFieldInfo& FieldInfo(int field);
inline int FieldWidth(int field) { return FieldInfo(field).width; }

using toolkit::FitText;
using toolkit::UpperCase;

// One entry. Texts[k - 1] is field k, always exactly its field's width.
struct AddressRecord {
    int16_t MemoPresent = 0;  // -1 the entry owns a memo, 0 it owns none
    int32_t MemoPointer = 0;  // record number of its memo in NRVMEMO.FIL, 0 for none
    std::array<std::string, ADDRESS_FIELD_COUNT> Texts;

    AddressRecord();  // no memo, every field blank
    const std::string& Text(int field) const { return Texts[static_cast<size_t>(field - 1)]; }
    // Stores a text padded with blanks or cut to the field's width.
    void SetText(int field, std::string_view text);

    // The 335 bytes, integers little-endian.
    std::string ToBytes() const;
    // A record from its bytes. Fewer than 335 bytes (a trailing fragment of
    // the file) read as they are, padded with blanks; a memo link they do
    // not hold in full reads as no memo.
    static AddressRecord FromBytes(std::string_view bytes);
    bool operator==(const AddressRecord&) const = default;
};

// A record as the bytes the file holds, for the commands that go through
// the whole file (search, index, sort, exports): field k is the bytes at
// its offset, as wide as the field, with no copy made.
inline std::string_view FieldBytes(std::string_view record, int field) {
    const AddressFieldInfo& f = FieldInfo(field);
    return record.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width));
}
// A record's memo flag and link as its first six bytes hold them (a record
// of AddressFile::ReadRecordBytes always has them), read without the texts.
int16_t MemoPresentOf(std::string_view record);
int32_t MemoPointerOf(std::string_view record);
// The fourteen texts of a record, one after the other: bytes 6 to 334.
inline std::string_view TextBytes(std::string_view record) {
    return record.substr(ADDRESS_TEXT_OFFSET);
}

// The fields of ranks 1 to count of a field order list, in rank order.
std::vector<int> FieldsInRankOrder(const core::FieldOrderList& order, int count);

// The name by which an entry is known when its record number is held for a
// while: FirstName without trailing blanks, a blank, and Name as stored.
// The memo save compares it with the record read again before it writes.
std::string EntryNameKey(const AddressRecord& record);

// Whether a record read again is still the entry as it was shown: all
// fourteen texts alike, so that neither an entry of the same name that a
// sort moved there nor another user's change is written over or removed.
// The memo link is left out: a packing renumbers it.
inline bool SameEntry(const AddressRecord& a, const AddressRecord& b) { return a.Texts == b.Texts; }
// An entry shown or loaded without a memo that another user gave one
// meanwhile: what that user wrote is theirs, neither to be written over nor
// freed (nor removed with the entry, which the removal's question did not
// warn of).
inline bool MemoGivenMeanwhile(const AddressRecord& loaded, const AddressRecord& read) {
    return loaded.MemoPresent != -1 && read.MemoPresent == -1;
}

// The number of entries a file of this length holds: the length divided by
// 335, rounded to the nearest whole number (a trailing fragment of 168
// bytes or more counts as an entry).
int32_t AddressEntryCount(int64_t fileLength);

// A record file opened as every address and memo command opens it: for
// reading and writing, created empty when missing; a file with the
// read-only attribute is opened for reading only, so that it can be read
// and every write to it is the run-time failure.
platform::File OpenRecordFile(platform::Dos& dos, const std::string& path, platform::Share share);

// The address file opened for random access to whole records with the
// sharing mode deny-write, unless another is given (a missing file is
// created empty); closed when it
// goes out of scope. Failures are run-time failures for the error handler.
class AddressFile {
public:
    AddressFile() = default;
    static AddressFile Open(platform::Dos& dos, const std::string& path,
                            platform::Share share = platform::Share::DenyWrite);

    bool isOpen() const { return file_.isOpen(); }
    // The entries the file holds now, by the count rule.
    int32_t Count() const;
    // Record n (from 1). A record past the end of the file reads blank.
    AddressRecord Read(int32_t number);
    // Records first to first + n - 1 in one read, as their bytes, 335 for
    // each, into `into`: a trailing
    // fragment and the records past the end of the file are made whole as
    // Read makes them (AddressRecord::FromBytes of these bytes is Read's
    // record).
    void ReadRecordBytes(int32_t first, int32_t n, std::string& into);
    // Writes record n whole. Writing past a trailing fragment first writes
    // the fragment out as the whole record it reads as, so that every record
    // of the file stays 335 bytes.
    void Write(int32_t number, const AddressRecord& record);
    // The file's bytes as they stand, a trailing fragment included.
    std::string Bytes() {
        file_.seek(0);
        return file_.readAll();
    }
    void Close() { file_.close(); }

private:
    explicit AddressFile(platform::File f) : file_(std::move(f)) {}
    platform::File file_;
};

// The records of an open address file one after the other as their bytes,
// read many records at a time.
class AddressRecordReader {
public:
    explicit AddressRecordReader(AddressFile& file, int32_t count)
        : file_(file), count_(count) {}
    int32_t Count() const { return count_; }
    // Record n (1 to Count()) as its 335 bytes; valid until the next call.
    // Fastest in ascending order.
    std::string_view Record(int32_t number);

    // Records read at a time: 86 KB.
    static constexpr int32_t kBlockRecords = 256;

private:
    AddressFile& file_;
    int32_t count_ = 0;
    int32_t first_ = 0;  // the first record in the block, 0 for none
    int32_t held_ = 0;
    std::string block_;
};

// Before every Addresses item: a missing file is created empty; status
// STATUS_DONE when the file is empty or starts with a MemoPresent value (0 or
// -1), STATUS_OLD_ADDRESS_LAYOUT when it starts with the text of the previous
// layout. The file is opened as a plain byte stream without a sharing mode.
void CheckAddressFileLayout(platform::Dos& dos, const std::string& path, int16_t& status);

// The working data that the address commands share for the whole run.
struct AddressWorkData {
    // The current record: every read of the browser, the search and the
    // index list fills it; the change form edits it, the entry form builds
    // each new entry in it, the removal takes the memo link from it, the
    // memo editor receives it, the sort uses it for the first record of
    // each compared pair.
    AddressRecord CurrentRecord;
    // The sort's second record.
    AddressRecord SecondRecord;
    // The conditions of the last search, one per field; the sort and the
    // merge and text export clear them and use them as scratch space.
    std::array<std::string, ADDRESS_FIELD_COUNT> SearchConditions;
    // The field selections of the WordPerfect merge and the text export.
    core::FieldOrderList MergeFieldOrder{};
    core::FieldOrderList ExportFieldOrder{};
};

}  // namespace addressbook
