#pragma once
// Carry-through: copies of one one-time event of the change list booked as a
// periodic series (every n days, weeks or months, or every year) up to an
// until date. The dialog asks for the series; the write puts the list's rows
// and the copies into the diary at once, sorted, in one replacement of the
// file.

#include <cstdint>
#include <string>
#include <vector>

#include "diary/diary_file.h"
#include "diary/diary_ui.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

enum class CarryPeriod : int { Day = 1, Week = 2, Month = 3, Year = 4 };

// What the dialog asked for: the period, the interval (1 to 999; a yearly
// series steps one year whatever it says), and the day numbers of the start
// (the event's own date) and of the last day a copy may fall on.
struct CarrySeries {
    CarryPeriod Period = CarryPeriod::Week;
    int Interval = 1;
    int32_t Start = 0;
    int32_t Until = 0;
};

// 1 January 2099: from here on every date is a pinboard note to the lists
// and reports, so no series runs into that year.
inline constexpr int32_t FIRST_PINBOARD_YEAR_DAY = PINBOARD_DAY_KEY - 364;
// The status window's pause after each stage, in clock ticks.
inline constexpr int CARRY_STATUS_WAIT_TICKS = 18;

// The day numbers of the copies, in order: the first step from the start and
// every step after it while it is not past the until day and lies before
// 2099, at most `most` of them. A month or year step keeps the start's day
// and lets a day the month lacks run over into the next month (31 April is
// 1 May); the next step counts on from the month reached, not from the day
// the run-over gave.
std::vector<int32_t> CarryThroughDays(const CarrySeries& series, size_t most);

// The start day of a row for a series: its date read back by the date format
// (year from the last four characters); -1 when the row has no date a copy
// can step from (a pinboard note, an event without a year, no valid date).
int32_t CarryThroughStartDay(const DiaryRow& row, int16_t dateFormat);

// Writes the change list's rows (their changes included) and the copies of
// row `chosen` (1-based) for the series as the whole diary, once: sorted on
// the day when copies were added, or on day and alarm time when a date or an
// alarm time of the list had changed, else in list order. At the record limit
// the copy that reaches it is the last, after the diary-full message. The
// status window shows each stage. dateChanged and alarmTimeChanged are
// cleared. The rows' dates are turned into keys on the way (the list reloads
// afterwards). False, with nothing written, after the changed-by-another-user
// box when the file is no longer the one loaded.
bool WriteDiaryAndCarryThrough(DiaryServices& s, const std::string& path,
                               std::vector<DiaryRow>& rows, size_t chosen,
                               const CarrySeries& series, bool& dateChanged,
                               bool& alarmTimeChanged, const std::string& loaded);

// ---- The dialog ----

enum class CarryOutcome {
    Cancelled,   // nothing written; the list's changes stay pending
    Written,     // the diary holds the rows and the copies; the list loads it again
    NotWritten,  // another user had changed the diary; the list loads it again
};

// The dialog for row `chosen` (1-based, a one-time event with a date): the
// period, the interval and the until date, checked and confirmed; then
// WriteDiaryAndCarryThrough.
CarryOutcome RunCarryThroughDialog(toolkit::Toolkit& tk, DiaryServices& s, const std::string& path,
                                   std::vector<DiaryRow>& rows, size_t chosen,
                                   bool& dateChanged, bool& alarmTimeChanged,
                                   const std::string& loaded);

// The green help box of the dialog's HELP button.
void ShowCarryThroughHelp(DiaryServices& s);
BoxRequest CarryThroughHelpBox();

}  // namespace diary
