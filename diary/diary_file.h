#pragma once
// The diary file NORVAN.FIL: fixed 63-byte records of text, no header. Day
// keys, the display form of a date and its way back into a day key, the
// in-memory rows of the diary lists, and the layout check.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/dates.h"
#include "core/main_menu.h"
#include "platform/dos.h"
#include "toolkit/text.h"

namespace platform {
class File;
}

namespace diary {

inline constexpr size_t DIARY_RECORD_LENGTH = 63;
inline constexpr int16_t NO_YEAR = 1900;        // an event without a year
inline constexpr int16_t PINBOARD_YEAR = 2099;  // a pinboard note
inline constexpr int32_t PINBOARD_DAY_KEY = 2488069;  // 31 December 2099
inline constexpr int32_t FIRST_DIARY_DAY = 2378497;   // 1 January 1800
// " >>>»»»-- " with » as code 175.
inline constexpr std::string_view PINBOARD_MARKER = " >>>\xAF\xAF\xAF-- ";
inline constexpr std::string_view NO_ALARM = "00:00";

inline constexpr int DIARY_RECORD_LIMIT = 1800;
inline constexpr int CALENDAR_ENTRY_LIMIT = 1000;
inline constexpr int DIARY_SIZE_WARNING = 950;

// Field widths of a record, in file order.
inline constexpr int DAY_KEY_WIDTH = 7, ALARM_WIDTH = 5, NAME_WIDTH = 30, ITEM_WIDTH = 20,
                     FREQUENCY_WIDTH = 1, DATE_TEXT_WIDTH = 10;

// ---- Small text helpers of the diary ----

using toolkit::FitText;
// The numeric value of a number as the diary's fields and the command tail
// hold it, with blanks and tabs skipped wherever they stand ("1 2" is 12,
// "- 5" is -5): an optional sign, digits and a fraction; reading stops at
// the first other character, and a text without digits is 0. (The
// calculator's display reads its number otherwise: a blank ends it.)
double ValueSkippingBlanks(std::string_view text);
// ValueSkippingBlanks rounded to a whole number (halves to even), kept in
// 32 bits.
int32_t RoundedValue(std::string_view text);
using toolkit::UpperCase;
// A-Z folded to a-z; nothing else changes.
std::string LowerCase(std::string_view text);
// A number of 1 or 2 digits as two digits, "0" in front of a single one.
using toolkit::TwoDigits;
// Day and month of a date in the order of the date format: "dd/mm" for
// format -1, "mm/dd" otherwise.
std::string DayMonthText(int day, int month, int16_t dateFormat);

// ---- Records ----

struct DiaryRecord {
    std::string DayKey;     // 7: the day number as decimal text, left-aligned
    std::string AlarmTime;  // 5: "hh:mm", "00:00" for no alarm
    std::string Name;       // 30
    std::string Item;       // 20
    std::string Frequency;  // 1: "E" once, "J" yearly

    // The 63 bytes of the record; every field is padded or cut to its width.
    std::string ToBytes() const;
    // The fields of 63 bytes in file layout.
    static DiaryRecord FromBytes(std::string_view bytes);
    // The numeric value of the day key, rounded.
    int32_t DayNumber() const { return RoundedValue(DayKey); }
};

// The day key text of a day number: its decimal digits, left-aligned in 7.
std::string MakeDayKey(int32_t dayNumber);

// Records the file length counts: length / 63 rounded (a trailing fragment
// of 32 bytes or more counts).
int64_t DiaryRecordCount(int64_t fileLength);
// Records that lie in the bytes in full; a trailing fragment is no record.
int64_t WholeRecordCount(size_t byteCount);
// The bytes of whole record i (1-based) of a diary file's contents.
std::string_view RecordBytes(std::string_view fileBytes, int64_t number);

// The number that a record appended to the open diary takes: the one after
// its last whole record, so that a record cut short at the end (a write that
// never ended) gives its place up instead of being padded out into a record.
int64_t AppendedRecordNumber(const platform::File& diary);
// Writes the record as the one AppendedRecordNumber gives. A write that
// stops part-way (a full disk) takes the file back to its old length before
// the failure goes on, so no piece of the record is counted as an event.
void AppendDiaryRecord(platform::File& diary, const DiaryRecord& record);

// The whole diary file, opened deny-write for the read and closed again.
std::string ReadDiaryFile(platform::Dos& dos, const std::string& path);

// Whether the file exists (the program's existence test).
bool DiaryFileExists(platform::Dos& dos, const std::string& path);

// Leaves status as it is for a missing file or one of fewer than 6 bytes;
// STATUS_DONE for the current layout, STATUS_OLD_DIARY_LAYOUT when byte 10
// is not the colon of the alarm time.
void CheckDiaryLayout(platform::Dos& dos, const std::string& path, int16_t& status);

// The checks of a command that reads the whole diary: STATUS_FILE_MISSING
// when the file is missing, STATUS_OLD_DIARY_LAYOUT for the previous layout;
// otherwise STATUS_DONE and true.
bool CheckDiaryBeforeReading(platform::Dos& dos, const std::string& path, int16_t& status);

// ---- Display dates ----

// The 10-character date text of a list: dd/mm/yyyy or mm/dd/yyyy by
// dateFormat (-1 day first); "dd/mm" and blanks for NO_YEAR; the pinboard
// marker for PINBOARD_YEAR.
std::string DisplayDateText(int32_t dayNumber, int16_t dateFormat);
// Year (the last four characters), month and day (characters 1-2 and 4-5 by
// dateFormat) of a date text padded to 10, each rounded and kept to 16 bits.
core::Date SplitDisplayDate(std::string_view text, int16_t dateFormat);
// The day number of a date text by its last four characters as the year and
// the day and month in the order of dateFormat; -1 for an invalid date.
int32_t DisplayDateToDayNumber(std::string_view text, int16_t dateFormat);

// ---- Rows of the diary lists ----

struct DiaryRow {
    int32_t RecordNo = 0;   // record the row was loaded from; 0 for a free slot
    std::string DateText;   // 10: display date, or the day number after ConvertRowDatesToKeys
    std::string AlarmTime;  // 5
    std::string Name;       // 30
    std::string Item;       // 20
    std::string Frequency;  // 1
    // The day key as the file held it. A record whose key names no date the
    // diary can hold (not a number, before 1800, after 2099) cannot come back
    // from its display text; while the row's date is left as loaded, the
    // rewrites write this key again instead.
    std::string LoadedKey;
};

// Rows of every whole record of the file, in file order (row i at index
// i - 1, RecordNo i). The file is opened deny-write and closed again.
std::vector<DiaryRow> LoadDiaryRows(platform::Dos& dos, const std::string& path,
                                    int16_t dateFormat);
// The same from the file's bytes; a trailing fragment of a record gives no row.
std::vector<DiaryRow> RowsOfDiaryBytes(std::string_view bytes, int16_t dateFormat);
// A row made from a record, as the lists load it.
DiaryRow MakeDiaryRow(const DiaryRecord& record, int32_t recordNo, int16_t dateFormat);

// Replaces every row's DateText by the decimal text of its day number (with
// the leading blank of a positive number), for RewriteDiaryAfterChange.
void ConvertRowDatesToKeys(std::span<DiaryRow> rows, int16_t dateFormat);

// Whether a row still carries the unreadable key it was loaded with (see
// DiaryRow::LoadedKey).
bool RowKeepsLoadedKey(const DiaryRow& row, int16_t dateFormat);

}  // namespace diary
