#pragma once
// The bytes of the address book's export files, entry by entry: the dBASE
// III table, the Lotus 1-2-3 release 2 worksheet (.WK1), the WordPerfect
// secondary merge file and the fixed-width text file. An entry comes in as
// its record's 335 bytes as the address file holds them, and its piece of
// the file is added to the bytes already made. All integers are
// little-endian.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/address_file.h"
#include "core/commands.h"

namespace platform {
struct DosDate;
}

namespace addressbook {

inline constexpr int EXPORT_FIELD_COUNT = ADDRESS_FIELD_COUNT;

// The name of field k (1 to 14) in the dBASE table, and its title in the
// worksheet. The columns are as wide as the fields.
std::string_view ExportColumnName(int field);

// ---- dBASE III ----

inline constexpr size_t DBASE_HEADER_LENGTH = 481;
inline constexpr size_t DBASE_RECORD_LENGTH = 330;
inline constexpr char DBASE_END_OF_FILE = 0x1A;

// The header: version 03h, the date of writing, the record count, the
// header and record lengths, the fourteen field descriptors and 0Dh.
std::string DbaseHeader(uint32_t recordCount, const platform::DosDate& date);
// One record: the not-deleted mark (a blank) and the fourteen fields as
// stored.
void AppendDbaseRecord(std::string& out, std::string_view record);

// ---- Lotus 1-2-3 release 2 ----

inline constexpr size_t LOTUS_START_LENGTH = 23;
inline constexpr size_t LOTUS_CELL_LENGTH = 46;

// BOF, DIMENSIONS (always columns 0 to 14, rows 0 to 49) and the first five
// bytes of the first LABEL record.
std::string LotusStart();
// The text of a title cell: the field's title followed by zero bytes up to
// the field's width.
std::string LotusTitleText(int field);
// A LABEL record's column, row, prefix, text (the title, or the field as
// stored) with blanks to 35 characters and zero byte, followed by the first
// five bytes of the next record: the next LABEL's, or for the last cell of
// the sheet the EOF record and one zero byte.
void AppendLotusCell(std::string& out, int column, int row, std::string_view text, bool last);

// ---- The merge file and the text export ----

// The separators as typed, each of 0 or 1 character.
struct MergeSeparators {
    std::string fieldBegin = "[", fieldEnd = "]", recordBegin = "{", recordEnd = "}";
};

// The chosen fields of an entry in rank order (FieldsInRankOrder). The merge line takes each
// without trailing blanks between its separators; the text line takes each
// at full width with nothing between. Neither holds the CR LF that ends it
// in the file.
void AppendMergeLine(std::string& out, std::string_view record, const std::vector<int>& fields,
                     const MergeSeparators& separators);
void AppendTextExportLine(std::string& out, std::string_view record,
                          const std::vector<int>& fields);

// The mailing-list filter (the typed text padded with blanks to 20): a
// filter of blanks passes every entry, any other one the entries whose
// MailList holds it, both upper-cased and the filter without its trailing
// blanks.
class MailListFilter {
public:
    explicit MailListFilter(std::string_view filter);
    bool Passes(std::string_view mailList) const;

private:
    bool all_ = true;
    std::string wanted_;
};

}  // namespace addressbook
