// Day numbers by the formulas of Fliegel and Van Flandern, the weekday by the
// count of months from March, and the names of days and months.

#include "core/dates.h"

#include <cmath>
#include <string_view>

#include "toolkit/text.h"

namespace core {

namespace {

// Ten characters a name, blank padded.
constexpr const char* kWeekdayNames =
    "Sunday    Monday    Tuesday   Wednesday Thursday  Friday    Saturday  ";
// Each name must fill exactly ten characters, as NameFromTable finds it by offset: September has
// index 8 and starts at 80. One blank too few would shift all later names.
constexpr const char* kMonthNames =
    "January   February  March     April     May       June      July      August    "
    "September October   November  December  ";
// Two letters a day with Sunday as 0, so weekday 3 starts at offset 6 and gives "we".
constexpr const char* kWeekdayLetters = "sumotuwethfrsa";

std::string NameFromTable(const char* table, int index) {
    return toolkit::Trimmed(std::string_view(table + 10 * index, 10));
}

// The day is held against 31 whatever the month, so 31 April passes; both formulas then treat it
// as 1 May.
bool IsValidDate(int year, int month, int day) {
    return year >= 0 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

// Years 0 to 99 mean 1900 to 1999: 85 becomes 1985, while 100 stays 100.
int FullYear(int year) { return year < 100 ? year + 1900 : year; }

// The weekday formula for a checked date (year already made full).
int16_t WeekdayFormula(int y, int m, int d) {
    int months = m - 2;  // counted from March
    // January and February become months 11 and 12 of the year before, which puts the leap day at
    // the end of the counted year.
    if (months <= 0) {
        months = m + 10;
        y -= 1;
    }
    const int c = y / 100;
    const int r = y % 100;
    // Both constants in single precision, as the formula was first written.
    const int f = static_cast<int>(std::floor(2.6f * static_cast<float>(months) - 0.19f));
    // For 1 January 2000, months is 11, y 1999 and f 28: 28 + 1 + 99 + 24 + 4 - 38 = 118, and 118
    // % 7 = 6, a Saturday.
    int w = (f + d + r + r / 4 + c / 4 - 2 * c) % 7;
    // The century term can make the sum negative, and % keeps the sign. 1 March 2000 sums to -32,
    // leaving -4, which becomes 3, a Wednesday.
    if (w < 0) w += 7;
    return static_cast<int16_t>(w);
}

}  // namespace

int32_t DateToDayNumber(int16_t year, int16_t month, int16_t day) {
    if (!IsValidDate(year, month, day)) return -1;
    const int32_t y = FullYear(year);
    const int32_t m = month;
    const int32_t d = day;
    const int32_t a = (m - 14) / 12;  // -1 for January and February, else 0
    // Each product is formed before its division, and the cut remainders are part of the formula,
    // so the terms must not be regrouped. 1 January 2000 gives 1 - 32075 + 2483334 + 336 - 51 =
    // 2451545.
    return d - 32075 + 1461 * (y + 4800 + a) / 4 + 367 * (m - 2 - 12 * a) / 12 -
           3 * ((y + 4900 + a) / 100) / 4;
}

int32_t DateToDayNumber(const Date& date) { return DateToDayNumber(date.year, date.month, date.day); }

Date DayNumberToDate(int32_t dayNumber) {
    // Wide enough that no day number can overflow on the way; the divisions
    // cut towards zero like the 32-bit ones.
    int64_t l = int64_t{dayNumber} + 68569;
    // Splits off whole centuries by way of the 146097 days in 400 years, then years and months.
    // Day number 2451545 gives c = 68, i = 99 and j = 11, and so 1 January 2000.
    const int64_t c = 4 * l / 146097;
    l = l - (146097 * c + 3) / 4;
    const int64_t i = 4000 * (l + 1) / 1461001;
    l = l - 1461 * i / 4 + 31;
    const int64_t j = 80 * l / 2447;
    const int64_t day = l - 2447 * j / 80;
    // k is 1 when j is 11 or 12, the January and February that end a year counted from March; it
    // turns them into months 1 and 2 and adds one to the year.
    const int64_t k = j / 11;
    const int64_t month = j + 2 - 12 * k;
    const int64_t year = 100 * (c - 49) + i + k;
    return Date{static_cast<int16_t>(year), static_cast<int16_t>(month), static_cast<int16_t>(day)};
}

Date GetToday(const platform::Clock& clock) {
    const platform::DosDate today = clock.getDate();
    return Date{static_cast<int16_t>(today.year), static_cast<int16_t>(today.month),
                static_cast<int16_t>(today.day)};
}

std::string FormatLongDate(const platform::Clock& clock, int16_t dateFormat) {
    return FormatLongDate(clock.getDate(), dateFormat);
}

std::string FormatLongDate(const platform::DosDate& date, int16_t dateFormat) {
    const std::string weekday = WeekdayName(date.weekday);
    const std::string month = MonthName(date.month);
    std::string dd = std::to_string(date.day);
    if (dd.size() < 2) dd.insert(0, 1, '0');
    const std::string year = std::to_string(date.year);
    // Day first gives "Saturday 01 January 2000", the other form "Saturday January 01, 2000". The
    // weekday is the one the DosDate carries, not one computed here.
    if (dateFormat == -1) return weekday + " " + dd + " " + month + " " + year;
    return weekday + " " + month + " " + dd + ", " + year;
}

int16_t WeekdayOfDate(int16_t year, int16_t month, int16_t day) {
    if (!IsValidDate(year, month, day)) return NO_WEEKDAY;
    return WeekdayFormula(FullYear(year), month, day);
}

std::string WeekdayLetters(int16_t weekday) {
    if (weekday < 0 || weekday > 6) return NO_WEEKDAY_CODE;
    return std::string(kWeekdayLetters + 2 * weekday, 2);
}

WeekdayAndCode WeekdayOfYearlyDate(const platform::Clock& clock, int16_t month, int16_t day,
                                   int32_t dayNumber, int32_t low, int32_t high) {
    return WeekdayOfYearlyDate(clock.getDate(), month, day, dayNumber, low, high);
}

WeekdayAndCode WeekdayOfYearlyDate(const platform::DosDate& today, int16_t month, int16_t day,
                                   int32_t dayNumber, int32_t low, int32_t high) {
    int year = today.year;
    // The day number only decides which year the date falls in: with today in 2000, low 20 and
    // high 50, number 10 means 1999, 30 means 2000 and 60 means 2001.
    if (dayNumber < low) year -= 1;
    if (dayNumber > high) year += 1;
    const int16_t weekday = WeekdayOfDate(static_cast<int16_t>(year), month, day);
    return {weekday, WeekdayLetters(weekday)};
}

void WeekdayCode(int16_t limit, int16_t year, int16_t month, int16_t day, std::string& code) {
    // At or below the limit the caller's code text stays as it was; it is not cleared.
    if (year <= limit) return;
    code = WeekdayLetters(WeekdayOfDate(year, month, day));
}

std::string WeekdayName(int weekday) {
    if (weekday < 0 || weekday > 6) return {};
    return NameFromTable(kWeekdayNames, weekday);
}

std::string MonthName(int month) {
    if (month < 1 || month > 12) return {};
    return NameFromTable(kMonthNames, month - 1);
}

}  // namespace core
