#pragma once
// Dates as day numbers: a calendar date becomes its Julian Day Number in the
// Gregorian calendar, comparisons and steps of days work on these numbers,
// and a day number becomes a date again for display. Also today's date, today
// written out in words, and the weekday of a date as a number and a code.

#include <cstdint>
#include <string>

#include "platform/clock.h"

namespace core {

// Weekday number when none was computed, and the code that goes with it.
inline constexpr int16_t NO_WEEKDAY = 9;
inline constexpr const char* NO_WEEKDAY_CODE = "XX";

// A calendar date, in the order year, month, day.
struct Date {
    int16_t year = 0;
    int16_t month = 0;
    int16_t day = 0;
    bool operator==(const Date&) const = default;
};

// A weekday number and its two-letter code.
struct WeekdayAndCode {
    int16_t weekday = NO_WEEKDAY;
    std::string code = NO_WEEKDAY_CODE;
};

// The day number of a date, or -1 when the year is below 0, the month not
// 1 to 12 or the day not 1 to 31. A year below 100 counts as 1900 + year.
// The day is not held against the length of its month: 31 February runs on
// into March.
int32_t DateToDayNumber(int16_t year, int16_t month, int16_t day);
int32_t DateToDayNumber(const Date& date);

// The date of a day number; the exact inverse of DateToDayNumber for valid dates.
Date DayNumberToDate(int32_t dayNumber);

// Today's date from DOS.
Date GetToday(const platform::Clock& clock);

// Today's date in words: "Tuesday 05 March 1996" when dateFormat is -1 (day
// first), "Tuesday March 05, 1996" for any other value (month first).
std::string FormatLongDate(const platform::Clock& clock, int16_t dateFormat);
// The same for a DOS date already read (weekday, day, month, year).
std::string FormatLongDate(const platform::DosDate& date, int16_t dateFormat);

// The weekday formula: 0 Sunday .. 6 Saturday for a year of 0 or more (below
// 100 counts as 1900 + year), month 1 to 12 and day 1 to 31; NO_WEEKDAY else.
int16_t WeekdayOfDate(int16_t year, int16_t month, int16_t day);

// The two-letter code of a weekday number ("su" .. "sa"); "XX" for any other number.
std::string WeekdayLetters(int16_t weekday);

// Weekday number and code of month and day in today's year, taken one year
// lower when dayNumber is below low and one higher when it is above high.
// NO_WEEKDAY and "XX" for an invalid month or day.
WeekdayAndCode WeekdayOfYearlyDate(const platform::Clock& clock, int16_t month, int16_t day,
                                   int32_t dayNumber, int32_t low, int32_t high);
// The same with today's DOS date already read.
WeekdayAndCode WeekdayOfYearlyDate(const platform::DosDate& today, int16_t month, int16_t day,
                                   int32_t dayNumber, int32_t low, int32_t high);

// Leaves code as it is unless year is above limit; then code becomes the
// date's two letters, or "XX" for an invalid date.
void WeekdayCode(int16_t limit, int16_t year, int16_t month, int16_t day, std::string& code);

// Names from the name tables, trailing blanks removed; empty out of range.
std::string WeekdayName(int weekday);  // 0 Sunday .. 6 Saturday
std::string MonthName(int month);      // 1 January .. 12 December

}  // namespace core
