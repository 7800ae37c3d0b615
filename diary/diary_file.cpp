// The diary file's records, day keys and display dates.

#include "diary/diary_file.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/dates.h"
#include "core/file_services.h"
#include "platform/file.h"
#include "toolkit/text.h"

namespace diary {

// Reads a number from the front of a text and stops at the first character that does not fit; what
// follows is ignored. Blanks and tabs are skipped between digits too, so "1 2" gives 12. "-3.5x"
// gives -3.5, "1.2.3" gives 1.2, and an empty or blank text gives 0.
double ValueSkippingBlanks(std::string_view text) {
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    };
    skipBlanks();
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    double value = 0;
    double scale = 0;  // 0 before the point, then 0.1, 0.01 ...
    for (;; ++i) {
        skipBlanks();
        if (i >= text.size()) break;
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (scale == 0) {
                value = value * 10 + (c - '0');
            } else {
                value += (c - '0') * scale;
                scale /= 10;
            }
        } else if (c == '.' && scale == 0) {
            scale = 0.1;
        } else {
            break;
        }
    }
    return negative ? -value : value;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Values beyond the 32-bit range are
// held at its ends before the cast, because converting an out-of-range double to an integer is
// undefined.
int32_t RoundedValue(std::string_view text) {
    const double v = std::nearbyint(ValueSkippingBlanks(text));  // halves to even
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    if (!(v >= lo)) return std::numeric_limits<int32_t>::min();
    if (v > hi) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Changes A to Z alone, whatever the locale; accented letters and other bytes stay as they are.
std::string LowerCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// A format of -1 puts the day first, any other value the month. SplitDisplayDate follows the same
// rule when it reads the text back.
std::string DayMonthText(int day, int month, int16_t dateFormat) {
    const std::string dd = TwoDigits(day), mm = TwoDigits(month);
    return dateFormat == -1 ? dd + "/" + mm : mm + "/" + dd;
}

// ---- Records ----

std::string DiaryRecord::ToBytes() const {
    // Each field is cut or padded to its width, 7 + 5 + 30 + 20 + 1 = 63 bytes, so that every
    // field starts at the fixed offset FromBytes reads it from.
    std::string out;
    out.reserve(DIARY_RECORD_LENGTH);
    out += FitText(DayKey, DAY_KEY_WIDTH);
    out += FitText(AlarmTime, ALARM_WIDTH);
    out += FitText(Name, NAME_WIDTH);
    out += FitText(Item, ITEM_WIDTH);
    out += FitText(Frequency, FREQUENCY_WIDTH);
    return out;
}

DiaryRecord DiaryRecord::FromBytes(std::string_view bytes) {
    // Padding a short input to the full length first keeps the substr calls below within the text.
    // Their offsets are written as numbers and must change together with the field widths.
    const std::string all = FitText(bytes, static_cast<int>(DIARY_RECORD_LENGTH));
    DiaryRecord r;
    r.DayKey = all.substr(0, 7);
    r.AlarmTime = all.substr(7, 5);
    r.Name = all.substr(12, 30);
    r.Item = all.substr(42, 20);
    r.Frequency = all.substr(62, 1);
    return r;
}

std::string MakeDayKey(int32_t dayNumber) { return FitText(std::to_string(dayNumber), DAY_KEY_WIDTH); }

// Rounds to the nearest count: 157 bytes give (157 + 31) / 63 = 2 records, 158 bytes give 3.
int64_t DiaryRecordCount(int64_t fileLength) {
    // 63 is odd, so no length lies exactly half-way between two counts.
    constexpr int64_t len = DIARY_RECORD_LENGTH;
    return fileLength <= 0 ? 0 : (fileLength + len / 2) / len;
}

// Rounds down, unlike DiaryRecordCount: 158 bytes give 2, and an incomplete record at the end is
// left out.
int64_t WholeRecordCount(size_t byteCount) {
    return static_cast<int64_t>(byteCount / DIARY_RECORD_LENGTH);
}

// Numbers start at 1, so record 3 begins at byte 126. The result is a view into fileBytes, which
// must stay alive while it is used.
std::string_view RecordBytes(std::string_view fileBytes, int64_t number) {
    return fileBytes.substr(static_cast<size_t>(number - 1) * DIARY_RECORD_LENGTH,
                            DIARY_RECORD_LENGTH);
}

// With 130 bytes there are 2 whole records, so the next is number 3 at byte 126 and overwrites the
// 4 stray bytes instead of following them, which would put it out of step.
int64_t AppendedRecordNumber(const platform::File& diary) {
    return WholeRecordCount(static_cast<size_t>(std::max<int64_t>(diary.size(), 0))) + 1;
}

// The record goes to the end whatever its day, so the file is not in day order until it is sorted
// again.
void AppendDiaryRecord(platform::File& diary, const DiaryRecord& record) {
    // writeRecord takes the file back to its length when the write stops part-way.
    diary.writeRecord(AppendedRecordNumber(diary), record.ToBytes());
}

// Writers are shut out while the file is read, so the bytes belong to one state of the diary.
// Callers that may meet a missing file test for it first, as ShowDayEvents does.
std::string ReadDiaryFile(platform::Dos& dos, const std::string& path) {
    platform::File f =
        platform::File::Open(dos, path, platform::Access::Read, platform::Share::DenyWrite);
    std::string bytes = f.readAll();
    f.close();
    return bytes;
}

bool DiaryFileExists(platform::Dos& dos, const std::string& path) {
    return core::CountMatchingFiles(dos, path) != 0;
}

// The status is written only when there is a first record to look at; for a missing or empty file
// it keeps the caller's value.
void CheckDiaryLayout(platform::Dos& dos, const std::string& path, int16_t& status) {
    if (!DiaryFileExists(dos, path)) return;
    platform::File f =
        platform::File::Open(dos, path, platform::Access::Read, platform::Share::DenyWrite);
    const int64_t length = f.size();
    // Records of 10 bytes, the count rounded with halves to even.
    int64_t n = length / 10;
    const int64_t rest = length % 10;
    // 25 bytes count as 2 records, 35 bytes as 4, and 5 bytes as none.
    if (rest > 5 || (rest == 5 && n % 2 == 1)) ++n;
    if (n == 0) return;
    const std::string first = f.readRecord(1, 10);
    f.close();
    // In the present layout the alarm "hh:mm" follows the 7-byte day key, so its colon is at index
    // 9. Anything else there is taken for the previous layout.
    status = first[9] == ':' ? core::STATUS_DONE : core::STATUS_OLD_DIARY_LAYOUT;
}

bool CheckDiaryBeforeReading(platform::Dos& dos, const std::string& path, int16_t& status) {
    // Set first because CheckDiaryLayout may leave the status alone. An empty diary therefore
    // passes here, and the caller has to deal with it.
    status = core::STATUS_DONE;
    if (!DiaryFileExists(dos, path)) {
        status = core::STATUS_FILE_MISSING;
        return false;
    }
    CheckDiaryLayout(dos, path, status);
    return status == core::STATUS_DONE;
}

// ---- Display dates ----

std::string DisplayDateText(int32_t dayNumber, int16_t dateFormat) {
    const core::Date d = core::DayNumberToDate(dayNumber);
    // Tested before the date is built, so an event of the pinboard year shows the marker and no
    // date at all.
    if (d.year == PINBOARD_YEAR) return std::string(PINBOARD_MARKER);
    std::string text = DayMonthText(d.day, d.month, dateFormat);
    // A date without a year stays "14/03" and is padded with blanks to the full width;
    // ConvertRowDatesToKeys recognises it by those blanks.
    if (d.year != NO_YEAR) {
        text += '/';
        text += std::to_string(d.year);
    }
    return FitText(text, DATE_TEXT_WIDTH);
}

core::Date SplitDisplayDate(std::string_view text, int16_t dateFormat) {
    const std::string t = FitText(text, DATE_TEXT_WIDTH);
    auto part = [&t](size_t at, size_t length) {
        return static_cast<int16_t>(std::clamp<int32_t>(
            RoundedValue(std::string_view(t).substr(at, length)), -32768, 32767));
    };
    // The parts are taken from fixed columns and the separators are not looked at, so "31-12-2099"
    // and "31/12/2099" read the same. A blank year gives 0.
    const int16_t first = part(0, 2), second = part(3, 2);
    return core::Date{part(6, 4), dateFormat == -1 ? second : first,
                      dateFormat == -1 ? first : second};
}

int32_t DisplayDateToDayNumber(std::string_view text, int16_t dateFormat) {
    return core::DateToDayNumber(SplitDisplayDate(text, dateFormat));
}

// ---- Rows ----

DiaryRow MakeDiaryRow(const DiaryRecord& record, int32_t recordNo, int16_t dateFormat) {
    DiaryRow row;
    row.RecordNo = recordNo;
    row.DateText = DisplayDateText(record.DayNumber(), dateFormat);
    row.AlarmTime = record.AlarmTime;
    row.Name = record.Name;
    row.Item = record.Item;
    row.Frequency = record.Frequency;
    // The key is kept as it stood in the file, so RowKeepsLoadedKey can later tell whether the
    // date was touched.
    row.LoadedKey = record.DayKey;
    return row;
}

std::vector<DiaryRow> LoadDiaryRows(platform::Dos& dos, const std::string& path,
                                    int16_t dateFormat) {
    return RowsOfDiaryBytes(ReadDiaryFile(dos, path), dateFormat);
}

std::vector<DiaryRow> RowsOfDiaryBytes(std::string_view bytes, int16_t dateFormat) {
    const int64_t n = WholeRecordCount(bytes.size());
    std::vector<DiaryRow> rows;
    rows.reserve(static_cast<size_t>(n));
    // RecordNo is the record's place in the file, counted from 1.
    for (int64_t i = 1; i <= n; ++i)
        rows.push_back(MakeDiaryRow(DiaryRecord::FromBytes(RecordBytes(bytes, i)),
                                    static_cast<int32_t>(i), dateFormat));
    return rows;
}

// Meant for keys outside the normal range: such a row gets its stored key back unchanged as long
// as its date still reads as it did when loaded. Keys within the range, and rows without a loaded
// key, are worked out from the date text.
bool RowKeepsLoadedKey(const DiaryRow& row, int16_t dateFormat) {
    if (row.LoadedKey.empty()) return false;
    const int32_t key = RoundedValue(row.LoadedKey);
    if (key >= FIRST_DIARY_DAY && key <= PINBOARD_DAY_KEY) return false;
    return FitText(row.DateText, DATE_TEXT_WIDTH) == DisplayDateText(key, dateFormat);
}

// Afterwards DateText holds a day key and no longer a date, so run this once per list and do not
// show the rows as dates after it.
void ConvertRowDatesToKeys(std::span<DiaryRow> rows, int16_t dateFormat) {
    for (DiaryRow& row : rows) {
        if (RowKeepsLoadedKey(row, dateFormat)) {
            row.DateText = row.LoadedKey;
            continue;
        }
        std::string text = row.DateText;
        // The replacement follows the date format, because SplitDisplayDate takes day and month by
        // position.
        if (text.find(">>") != std::string::npos) text = dateFormat == -1 ? "31-12-2099" : "12-31-2099";
        text = FitText(text, DATE_TEXT_WIDTH);
        // "14/03" followed by blanks becomes "14/03/1900". This must come before the next test,
        // which would otherwise see year 0 and make it 1980.
        if (text.substr(5) == "     ") text = text.substr(0, 5) + "/1900";
        // Catches a year that is blank or zero behind its separator: "14/03/0000" becomes
        // "14/03/1980".
        if (RoundedValue(std::string_view(text).substr(6, 4)) == 0)
            text = text.substr(0, 6) + "1980";
        const int32_t dayNumber = DisplayDateToDayNumber(text, dateFormat);
        row.DateText = toolkit::NumberText(dayNumber);
    }
}

}  // namespace diary
