// The address file's records, count rule and layout check.

#include "addressbook/address_file.h"

#include <algorithm>
#include <limits>

#include "addressbook/record_bytes.h"
#include "platform/dos.h"
#include "toolkit/general.h"

namespace addressbook {

namespace {

// In AddressField order, without gaps: each offset is the one before plus its width, from 6 up to
// 315 + 20 = 335, the record length. Changing a width shifts all later offsets and the layout of
// existing files. The two zip codes and the two cities share their form labels and differ in the
// selection labels.
constexpr std::array<AddressFieldInfo, ADDRESS_FIELD_COUNT> kFields = {{
    {6, 35, "FirstName    :", "FirstName    "},
    {41, 35, "Name         :", "Name         "},
    {76, 35, "Attention of :", "Attention of "},
    {111, 35, "MailAddress  :", "MailAddress  "},
    {146, 7, "ZipCode      :", "MailZipCode  "},
    {153, 20, "City         :", "MailCity     "},
    {173, 20, "MailList     :", "MailList     "},
    {193, 35, "HomeAddress  :", "HomeAddress  "},
    {228, 7, "ZipCode      :", "HomeZipCode  "},
    {235, 20, "City         :", "HomeCity     "},
    {255, 20, "Phone 1      :", "Phone 1      "},
    {275, 20, "Phone 2      :", "Phone 2      "},
    {295, 20, "FAX          :", "FAX          "},
    {315, 20, "TELEX        :", "TELEX        "},
}};

constexpr size_t kLinkLength = ADDRESS_TEXT_OFFSET;

}  // namespace

const AddressFieldInfo& FieldInfo(int field) {
    // A field number out of range gets the first or the last field's layout instead of reading
    // outside the table.
    return kFields[static_cast<size_t>(std::clamp(field, 1, ADDRESS_FIELD_COUNT) - 1)];
}

// ---- Records ----

AddressRecord::AddressRecord() {
    // Every text starts at its full width, so records can be compared and written without padding
    // them first.
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k)
        Texts[static_cast<size_t>(k - 1)] = std::string(static_cast<size_t>(FieldWidth(k)), ' ');
}

void AddressRecord::SetText(int field, std::string_view text) {
    // Unlike FieldInfo, a wrong field number is ignored here, so that no other field is
    // overwritten.
    if (field < 1 || field > ADDRESS_FIELD_COUNT) return;
    Texts[static_cast<size_t>(field - 1)] = FitText(text, FieldWidth(field));
}

std::string AddressRecord::ToBytes() const {
    std::string out;
    out.reserve(ADDRESS_RECORD_LENGTH);
    AppendLittleEndian(out, static_cast<uint16_t>(MemoPresent), 2);
    AppendLittleEndian(out, static_cast<uint32_t>(MemoPointer), 4);
    // Texts can be set directly, so each is fitted once more; a single wrong width would shift all
    // fields after it.
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) out += FitText(Text(k), FieldWidth(k));
    return out;
}

int16_t MemoPresentOf(std::string_view record) {
    return static_cast<int16_t>(ReadLittleEndian(record, 0, 2));
}

int32_t MemoPointerOf(std::string_view record) {
    return static_cast<int32_t>(ReadLittleEndian(record, 2, 4));
}

AddressRecord AddressRecord::FromBytes(std::string_view bytes) {
    AddressRecord r;
    // The link is taken from the bytes as given, before padding: blanks filled in for missing link
    // bytes would read as a number.
    if (bytes.size() >= kLinkLength) {
        r.MemoPresent = static_cast<int16_t>(ReadLittleEndian(bytes, 0, 2));
        r.MemoPointer = static_cast<int32_t>(ReadLittleEndian(bytes, 2, 4));
    }
    // The texts as far as the bytes go, blank-padded after them.
    const std::string all = FitText(bytes, static_cast<int>(ADDRESS_RECORD_LENGTH));
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) {
        const AddressFieldInfo& f = FieldInfo(k);
        r.Texts[static_cast<size_t>(k - 1)] =
            all.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width));
    }
    return r;
}

std::vector<int> FieldsInRankOrder(const core::FieldOrderList& order, int count) {
    std::vector<int> fields;
    // Rank 0 is never looked for, so fields with it are left out. With ranks 2, 0, 1 for the first
    // three fields and count 2 the result is 3, 1. A missing rank is skipped.
    for (int rank = 1; rank <= count; ++rank)
        for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k)
            if (order[static_cast<size_t>(k - 1)] == rank) fields.push_back(k);
    return fields;
}

std::string EntryNameKey(const AddressRecord& record) {
    return toolkit::Trimmed(record.Text(FirstName)) + " " + record.Text(Name);
}

int32_t AddressEntryCount(int64_t fileLength) {
    // 335 is odd, so no length lies exactly half-way between two counts.
    constexpr int64_t len = ADDRESS_RECORD_LENGTH;
    if (fileLength <= 0) return 0;
    // Adding 167 before dividing rounds to the nearest: 167 bytes give 334 / 335 = 0 entries, 168
    // give 335 / 335 = 1.
    const int64_t n = (fileLength + len / 2) / len;
    return static_cast<int32_t>(std::min<int64_t>(n, std::numeric_limits<int32_t>::max()));
}

// ---- The file ----

platform::File OpenRecordFile(platform::Dos& dos, const std::string& path, platform::Share share) {
    try {
        return platform::File::OpenOrCreate(dos, path, share);
    } catch (const platform::RuntimeFailure& f) {
        uint16_t attr = 0;
        // Only a file, not a directory, that is refused for its read-only attribute gets the
        // second try below; every other failure goes on to the caller unchanged.
        if (f.code() != platform::FAIL_PATH_ACCESS || dos.getAttributes(path, attr) != 0 ||
            (attr & platform::fileattr::ReadOnly) == 0 || (attr & platform::fileattr::Directory) != 0)
            throw;
    }
    return platform::File::Open(dos, path, platform::Access::Read, share);
}

AddressFile AddressFile::Open(platform::Dos& dos, const std::string& path, platform::Share share) {
    return AddressFile(OpenRecordFile(dos, path, share));
}

int32_t AddressFile::Count() const { return AddressEntryCount(file_.size()); }

AddressRecord AddressFile::Read(int32_t number) {
    if (number < 1) throw platform::RuntimeFailure(platform::FAIL_BAD_RECORD_NUMBER);
    const int64_t at = int64_t(number - 1) * int64_t(ADDRESS_RECORD_LENGTH);
    if (at >= file_.size()) return AddressRecord{};
    file_.seek(at);
    std::string bytes(ADDRESS_RECORD_LENGTH, ' ');
    // Cut to the bytes really read, so that FromBytes can tell a fragment from a whole record.
    bytes.resize(file_.read(bytes.data(), ADDRESS_RECORD_LENGTH));
    return AddressRecord::FromBytes(bytes);
}

void AddressFile::ReadRecordBytes(int32_t first, int32_t n, std::string& into) {
    if (first < 1) throw platform::RuntimeFailure(platform::FAIL_BAD_RECORD_NUMBER);
    constexpr size_t len = ADDRESS_RECORD_LENGTH;
    const size_t wanted = static_cast<size_t>(std::max(n, 0)) * len;
    into.resize(wanted);
    size_t got = 0;
    const int64_t at = int64_t(first - 1) * int64_t(len);
    if (wanted > 0 && at < file_.size()) {
        file_.seek(at);
        got = file_.read(into.data(), wanted);
    }
    if (got == wanted) return;
    // The records past the end read blank: no memo, every text blank; a
    // fragment keeps what it holds, and its link only when it holds it whole.
    size_t whole = got - got % len;
    const size_t fragment = got % len;
    if (fragment > 0) {
        char* r = into.data() + whole;
        if (fragment < kLinkLength) std::fill(r, r + kLinkLength, '\0');
        // With 675 bytes read, two records are whole and 5 bytes remain: the link is zeroed and
        // blanks start at byte 6. With 200 remaining, the link and the texts up to there stay and
        // blanks start at byte 200.
        std::fill(r + std::max(fragment, kLinkLength), r + len, ' ');
        whole += len;
    }
    for (; whole < wanted; whole += len) {
        char* r = into.data() + whole;
        std::fill(r, r + kLinkLength, '\0');
        std::fill(r + kLinkLength, r + len, ' ');
    }
}

std::string_view AddressRecordReader::Record(int32_t number) {
    // A block starts at the record asked for, so going backwards reads a new block for each
    // record. Loading one overwrites block_, which ends the views handed out before.
    if (first_ == 0 || number < first_ || number >= first_ + held_) {
        first_ = number;
        // No more than the records left up to count_, but at least one, so that a number past
        // count_ still gets a blank record.
        held_ = std::min(kBlockRecords, std::max(count_ - number + 1, 1));
        file_.ReadRecordBytes(first_, held_, block_);
    }
    return std::string_view(block_).substr(static_cast<size_t>(number - first_) * ADDRESS_RECORD_LENGTH,
                                           ADDRESS_RECORD_LENGTH);
}

void AddressFile::Write(int32_t number, const AddressRecord& record) {
    if (number < 1) throw platform::RuntimeFailure(platform::FAIL_BAD_RECORD_NUMBER);
    constexpr int64_t len = ADDRESS_RECORD_LENGTH;
    const int64_t size = file_.size();
    const int64_t at = int64_t(number - 1) * len;
    try {
        // For a file of 1205 bytes (three records and 200 bytes), writing record 5 at 1340 first
        // makes record 4 whole. Writing record 4 itself starts at 1005 and needs no such step, as
        // it covers the fragment.
        if (size % len != 0 && size < at) {
            // The fragment at the end becomes the whole record it reads as.
            const auto last = static_cast<int32_t>(size / len + 1);
            const AddressRecord fragment = Read(last);
            file_.writeRecord(last, fragment.ToBytes());
        }
        file_.writeRecord(number, record.ToBytes());
    } catch (const platform::RuntimeFailure&) {
        // Cuts off what a failed write added at the end, so the entry count does not grow by a
        // half-written record.
        file_.cutBackTo(size);
        throw;
    }
}

// ---- The layout check ----

void CheckAddressFileLayout(platform::Dos& dos, const std::string& path, int16_t& status) {
    platform::File f = OpenRecordFile(dos, path, platform::Share::Compat);
    // Zeros beforehand make an empty file read as 0, which passes as the current layout.
    char first[2] = {0, 0};
    f.read(first, sizeof first);
    f.close();
    const auto value = static_cast<int16_t>(ReadLittleEndian({first, sizeof first}, 0, 2));
    // The previous layout starts with FirstName, so its first two bytes are characters: "Jo" reads
    // as 0x6F4A and two blanks as 0x2020, neither of them 0 or -1.
    status = value == 0 || value == -1 ? core::STATUS_DONE : core::STATUS_OLD_ADDRESS_LAYOUT;
}

}  // namespace addressbook
