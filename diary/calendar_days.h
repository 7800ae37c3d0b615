#pragma once
// The days behind the month calendar and the day pages: how a month is laid
// out in a grid of weeks (Sunday first), which days carry the busy and the
// alarm mark, which events a day lists, and the date texts of the day window.
// All of it works on the diary's bytes in memory, in whatever order the
// records lie.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "diary/diary_file.h"
#include "toolkit/text.h"

namespace diary {

// The calendar's own count of days, used only to lay out a month: it treats
// every fourth year as a leap year, which holds from 1 March 1900 to 28
// February 2100.
int32_t CalendarDayCount(int month, int year);

inline constexpr int CALENDAR_WEEKS = 6;
inline constexpr int CALENDAR_WEEKDAYS = 7;

struct MonthLayout {
    int skip = 0;  // blank cells before day 1: 0 when it is a Sunday, 6 for a Saturday
    int days = 0;  // days in the month

    // The day shown in a cell (week 0 to 5, weekday 0 Sunday to 6), 0 for a blank one.
    int DayAt(int week, int weekday) const;
    // The cell of a day of the month.
    int WeekOf(int day) const { return (skip + day - 1) / CALENDAR_WEEKDAYS; }
    int WeekdayOf(int day) const { return (skip + day - 1) % CALENDAR_WEEKDAYS; }
};

MonthLayout LayOutMonth(int month, int year);

// Days 1 to 31 of one month: busy when an event falls on it, alarm when one
// of them has an alarm time. Element 0 is not used.
struct MonthMarks {
    std::array<bool, 32> busy{};
    std::array<bool, 32> alarm{};
};

// The marks of a month from every whole record: an event of that month and
// year, and a yearly event of that month in an earlier year (also one
// without a year). One-time events of other years and events of later years
// mark nothing.
MonthMarks MarkMonth(std::string_view diaryBytes, int month, int year);

// Whether a record is listed on the page of a day: its own day, or the
// anniversary of a yearly event of an earlier year.
bool ListedOnDay(const DiaryRecord& record, int32_t dayNumber);

// The records listed on the page of a day, in file order.
std::vector<DiaryRecord> EventsOfDay(std::string_view diaryBytes, int32_t dayNumber);

// A line of the day list: alarm time, item and name, 57 characters.
std::string DayListLine(const DiaryRecord& record);

// A whole number as the system writes it: a blank in front of one that is
// not negative.
using toolkit::NumberText;

// "December 2026": the month's name and the year as a number.
std::string MonthTitle(int month, int year);

// The date of the day window and the Today page: " 21 December 2026" with
// the day first (dateFormat -1), "December  21 , 2026" otherwise.
std::string DayPageDateText(int32_t dayNumber, int16_t dateFormat);

}  // namespace diary
