#include "addressbook/export_formats.h"

#include "platform/clock.h"

namespace addressbook {

namespace {

const std::array<ExportColumn, EXPORT_FIELD_COUNT> kColumns = {{
    {"FIRSTNAME", 35},
    {"NAME", 35},
    {"ATT", 35},
    {"MADDRS", 35},
    {"MZIP", 7},
    {"MCITY", 20},
    {"MLIST", 20},
    {"HADDRS", 35},
    {"HZIP", 7},
    {"HCITY", 20},
    {"TEL1", 20},
    {"TEL2", 20},
    {"FAX", 20},
    {"TELEX", 20},
}};

constexpr size_t kLotusTextLength = 35;
constexpr int kDescriptorLength = 32;
constexpr int kDescriptorNameLength = 11;

void PutWord(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void PutLong(std::string& out, uint32_t value) {
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

std::string Fit(std::string_view text, size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, ' ');
    return s;
}

std::string WithoutTrailingBlanks(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string Upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Calls take(field) for the fields of ranks 1 to count, in rank order.
template <class Take>
void ForEachChosenField(const core::FieldOrderList& order, int count, Take&& take) {
    for (int rank = 1; rank <= count; ++rank)
        for (int k = 1; k <= EXPORT_FIELD_COUNT; ++k)
            if (order[static_cast<size_t>(k - 1)] == rank) take(k);
}

const std::string& FieldOf(const FieldTexts& fields, int k) {
    return fields[static_cast<size_t>(k - 1)];
}

}  // namespace

const ExportColumn& ExportColumnOf(int field) { return kColumns[static_cast<size_t>(field - 1)]; }

std::string DbaseHeader(uint32_t recordCount, const platform::DosDate& date) {
    std::string out;
    out.reserve(DBASE_HEADER_LENGTH);
    out += '\x03';
    out += static_cast<char>((date.year - 1900) & 0xFF);
    out += static_cast<char>(date.month);
    out += static_cast<char>(date.day);
    PutLong(out, recordCount);
    PutWord(out, DBASE_HEADER_LENGTH);
    PutWord(out, DBASE_RECORD_LENGTH);
    out.append(20, '\0');
    for (const ExportColumn& c : kColumns) {
        std::string d(c.name);
        d.resize(kDescriptorNameLength, '\0');
        d += 'C';
        d.append(4, '\0');
        d += static_cast<char>(c.width);
        d += '\0';  // no decimals
        d.resize(kDescriptorLength, '\0');
        out += d;
    }
    out += '\x0D';
    return out;
}

std::string DbaseRecord(const FieldTexts& fields) {
    std::string out;
    out.reserve(DBASE_RECORD_LENGTH);
    out += ' ';
    for (int k = 1; k <= EXPORT_FIELD_COUNT; ++k)
        out += Fit(FieldOf(fields, k), static_cast<size_t>(ExportColumnOf(k).width));
    return out;
}

std::string LotusStart() {
    static const char bytes[LOTUS_START_LENGTH] = {
        0x00, 0x00, 0x02, 0x00, 0x06, 0x04,                                // BOF, release 2
        0x06, 0x00, 0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x31, 0x00,  // DIMENSIONS
        0x0F, 0x00, 0x2A, 0x00, static_cast<char>(0xFF)};                  // LABEL, format
    return std::string(bytes, sizeof bytes);
}

std::string LotusTitleText(int field) {
    const ExportColumn& c = ExportColumnOf(field);
    std::string text(c.name);
    text.resize(static_cast<size_t>(c.width), '\0');
    text.resize(kLotusTextLength, ' ');
    return text;
}

std::string LotusEntryText(std::string_view stored) { return Fit(stored, kLotusTextLength); }

std::string LotusCell(int column, int row, std::string_view text35, bool last) {
    std::string out;
    out.reserve(LOTUS_CELL_LENGTH);
    PutWord(out, static_cast<uint32_t>(column));
    PutWord(out, static_cast<uint32_t>(row));
    out += '\'';
    out += Fit(text35, kLotusTextLength);
    out += '\0';
    if (last)
        out.append("\x01\x00\x00\x00\x00", 5);  // EOF and one zero byte
    else
        out.append("\x0F\x00\x2A\x00\xFF", 5);
    return out;
}

std::string MergeLine(const FieldTexts& fields, const core::FieldOrderList& order, int count,
                      const MergeSeparators& s) {
    std::string line = s.recordBegin;
    ForEachChosenField(order, count, [&](int k) {
        line += s.fieldBegin;
        line += WithoutTrailingBlanks(FieldOf(fields, k));
        line += s.fieldEnd;
    });
    line += s.recordEnd;
    return line;
}

std::string TextExportLine(const FieldTexts& fields, const core::FieldOrderList& order,
                           int count) {
    std::string line;
    ForEachChosenField(order, count, [&](int k) {
        line += Fit(FieldOf(fields, k), static_cast<size_t>(ExportColumnOf(k).width));
    });
    return line;
}

bool PassesMailListFilter(std::string_view mailList, std::string_view filter) {
    const std::string wanted = Upper(Fit(filter, 20));
    if (wanted == std::string(20, ' ')) return true;
    return Upper(mailList).find(WithoutTrailingBlanks(wanted)) != std::string::npos;
}

}  // namespace addressbook
