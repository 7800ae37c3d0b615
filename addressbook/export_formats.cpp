/*
 * Builds the bytes of the export files in memory by adding to the caller's string; nothing here
 * opens a file. A table is the header followed by one record per entry. A worksheet is the start
 * bytes followed by cells, and each cell call also writes the beginning of the record after it, so
 * the calls must follow one another unbroken and the final one must pass last. Merge and text
 * lines take a ready list of field numbers, while the mailing-list filter decides separately
 * whether an entry passes.
 */
#include "addressbook/export_formats.h"

#include "addressbook/address_file.h"
#include "addressbook/record_bytes.h"
#include "platform/clock.h"
#include "toolkit/general.h"

namespace addressbook {

namespace {

// The dBASE field names and worksheet titles, field 1 first.
const std::array<std::string_view, EXPORT_FIELD_COUNT> kColumnNames = {
    "FIRSTNAME", "NAME", "ATT",  "MADDRS", "MZIP", "MCITY", "MLIST",
    "HADDRS",    "HZIP", "HCITY", "TEL1",  "TEL2", "FAX",   "TELEX",
};

constexpr int kLotusTextLength = 35;
constexpr int kFilterLength = 20;
constexpr int kDescriptorLength = 32;
constexpr int kDescriptorNameLength = 11;

}  // namespace

std::string_view ExportColumnName(int field) {
    return kColumnNames[static_cast<size_t>(field - 1)];
}

std::string DbaseHeader(uint32_t recordCount, const platform::DosDate& date) {
    std::string out;
    out.reserve(DBASE_HEADER_LENGTH);
    out += '\x03';
    out += static_cast<char>((date.year - 1900) & 0xFF);
    out += static_cast<char>(date.month);
    out += static_cast<char>(date.day);
    AppendLittleEndian(out, recordCount, 4);
    AppendLittleEndian(out, DBASE_HEADER_LENGTH, 2);
    AppendLittleEndian(out, DBASE_RECORD_LENGTH, 2);
    // Twenty zero bytes bring the fixed part to 32 (1 + 3 + 4 + 2 + 2 + 20). Fourteen descriptors
    // of 32 and the closing byte make 32 + 448 + 1 = 481, the header length written above.
    out.append(20, '\0');
    for (int k = 1; k <= EXPORT_FIELD_COUNT; ++k) {
        std::string d(ExportColumnName(k));
        // The longest name, FIRSTNAME, has nine characters, so at least two zero bytes follow each
        // name.
        d.resize(kDescriptorNameLength, '\0');
        d += 'C';
        d.append(4, '\0');
        d += static_cast<char>(FieldWidth(k));
        d += '\0';  // no decimals
        d.resize(kDescriptorLength, '\0');
        out += d;
    }
    out += '\x0D';
    return out;
}

void AppendDbaseRecord(std::string& out, std::string_view record) {
    out += ' ';
    out += TextBytes(record);
}

std::string LotusStart() {
    static const char bytes[LOTUS_START_LENGTH] = {
        0x00, 0x00, 0x02, 0x00, 0x06, 0x04,                                // BOF, release 2
        0x06, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x31, 0x00,  // DIMENSIONS
        0x0F, 0x00, 0x2A, 0x00, static_cast<char>(0xFF)};                  // LABEL, format
    return std::string(bytes, sizeof bytes);
}

std::string LotusTitleText(int field) {
    std::string text(ExportColumnName(field));
    text.resize(static_cast<size_t>(FieldWidth(field)), '\0');
    text.resize(kLotusTextLength, ' ');
    return text;
}

void AppendLotusCell(std::string& out, int column, int row, std::string_view text, bool last) {
    AppendLittleEndian(out, static_cast<uint32_t>(column), 2);
    AppendLittleEndian(out, static_cast<uint32_t>(row), 2);
    out += '\'';
    // The cut to 35 keeps the unsigned subtraction below from wrapping round to a huge count of
    // blanks.
    const std::string_view shown = text.substr(0, kLotusTextLength);
    out += shown;
    out.append(kLotusTextLength - shown.size(), ' ');
    out += '\0';
    // Both tails are five bytes, so a cell stays at 2 + 2 + 1 + 35 + 1 + 5 = 46. The length 2Ah in
    // a LABEL is 42: the format byte and the 41 bytes from column to zero byte.
    if (last)
        out.append("\x01\x00\x00\x00\x00", 5);  // EOF and one zero byte
    else
        out.append("\x0F\x00\x2A\x00\xFF", 5);
}

void AppendMergeLine(std::string& out, std::string_view record, const std::vector<int>& fields,
                     const MergeSeparators& s) {
    out += s.recordBegin;
    for (int k : fields) {
        // An empty field still gets its separators, so later fields keep their place: with the
        // defaults, {[Ann][][Paris]}.
        out += s.fieldBegin;
        out += toolkit::TrimmedView(FieldBytes(record, k));
        out += s.fieldEnd;
    }
    out += s.recordEnd;
}

void AppendTextExportLine(std::string& out, std::string_view record,
                          const std::vector<int>& fields) {
    for (int k : fields) out += FieldBytes(record, k);
}

MailListFilter::MailListFilter(std::string_view filter) {
    const std::string wanted = UpperCase(FitText(filter, kFilterLength));
    all_ = wanted == std::string(kFilterLength, ' ');
    wanted_ = toolkit::Trimmed(wanted);
}

bool MailListFilter::Passes(std::string_view mailList) const {
    return all_ || toolkit::ContainsUpperCased(mailList, wanted_);
}

}  // namespace addressbook
