// Day numbers, weekdays and long dates, held against the standard library's
// own reckoning of the Gregorian calendar.

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "core/dates.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "tests/support/table_cases.h"

namespace platform {
// A failing case shows its date.
inline void PrintTo(const DosDate& d, std::ostream* os) {
    *os << d.year << "-" << d.month << "-" << d.day << " (weekday " << d.weekday << ")";
}
}  // namespace platform

namespace {

using namespace std::chrono;
using testsupport::TestCase;
// Year, month and day; a weekday and its letters.
using Ymd = std::tuple<int16_t, int16_t, int16_t>;
using Weekday = std::tuple<int16_t, std::string>;

// Julian Day Number of the Unix epoch day, 1 January 1970.
constexpr int32_t kJdnOfEpoch = 2440588;

TEST(Dates, EveryDayFrom1900To2099MatchesTheCalendar) {
    const sys_days first = year{1900} / January / 1;
    const sys_days last = year{2099} / December / 31;
    int checked = 0;
    for (sys_days d = first; d <= last; d += days{1}) {
        const year_month_day ymd{d};
        const auto y = static_cast<int16_t>(static_cast<int>(ymd.year()));
        const auto m = static_cast<int16_t>(static_cast<unsigned>(ymd.month()));
        const auto dd = static_cast<int16_t>(static_cast<unsigned>(ymd.day()));
        const int32_t jdn = static_cast<int32_t>(d.time_since_epoch().count()) + kJdnOfEpoch;

        ASSERT_EQ(core::DateToDayNumber(y, m, dd), jdn) << y << "-" << m << "-" << dd;
        const core::Date back = core::DayNumberToDate(jdn);
        ASSERT_EQ(back.year, y) << jdn;
        ASSERT_EQ(back.month, m) << jdn;
        ASSERT_EQ(back.day, dd) << jdn;
        ASSERT_EQ(core::WeekdayOfDate(y, m, dd), static_cast<int>(weekday{d}.c_encoding()))
            << y << "-" << m << "-" << dd;
        ++checked;
    }
    EXPECT_EQ(checked, 73049);
}

TEST(Dates, DateToDayNumberEdgeCases) {
    const TestCase<Ymd, int32_t> cases[] = {
        {{96, 3, 5}, 2450148},       // a year below 100 is 1900 + year
        {{1996, 3, 5}, 2450148},
        {{0, 1, 1}, 2415021},        // 1 January 1900
        {{99, 12, 31}, 2451544},     // 31 December 1999
        {{100, 1, 1}, 1757585},      // 100 is taken as it stands
        {{2000, 1, 1}, 2451545},
        {{2099, 12, 31}, 2488069},
        {{1800, 1, 1}, 2378497},
        {{1995, 2, 29}, 2449778},    // = 1 March 1995
        {{1996, 2, 31}, 2450145},    // = 2 March 1996
        {{1996, 4, 31}, 2450205},    // = 1 May 1996
        {{1996, 13, 1}, -1},
        {{1996, 0, 1}, -1},
        {{1996, 1, 32}, -1},
        {{1996, 1, 0}, -1},
        {{-1, 1, 1}, -1},
    };
    testsupport::ExpectEach(cases, [](int16_t y, int16_t m, int16_t d) {
        return core::DateToDayNumber(y, m, d);
    });
    EXPECT_EQ(core::DateToDayNumber(1995, 2, 29), core::DateToDayNumber(1995, 3, 1));
    EXPECT_EQ(core::DateToDayNumber(1996, 2, 31), core::DateToDayNumber(1996, 3, 2));
}

TEST(Dates, DayNumberToDateEdgeCases) {
    const TestCase<int32_t, Ymd> cases[] = {
        {2488069, {2099, 12, 31}},
        {2451545, {2000, 1, 1}},
        {2415021, {1900, 1, 1}},
        {2378497, {1800, 1, 1}},
    };
    testsupport::ExpectEach(cases, [](int32_t n) {
        const core::Date date = core::DayNumberToDate(n);
        return Ymd{date.year, date.month, date.day};
    });
    // Any key read from a damaged record converts without arithmetic overflow
    // (the sanitizer build checks); the largest 7-digit key still lands in a
    // real month.
    for (int32_t n : {INT32_MIN, -1, 0, 9999999, INT32_MAX}) {
        const core::Date date = core::DayNumberToDate(n);
        if (n == 9999999) {
            EXPECT_GE(date.month, 1);
            EXPECT_LE(date.month, 12);
        }
    }
}

TEST(Dates, WeekdayNumbersAndCodes) {
    // A date: its weekday and the weekday's letters.
    const TestCase<Ymd, Weekday> cases[] = {
        {{1996, 3, 5}, {2, "tu"}},   {{96, 3, 5}, {2, "tu"}},    {{2000, 1, 1}, {6, "sa"}},
        {{1900, 1, 1}, {1, "mo"}},   {{0, 1, 1}, {1, "mo"}},     {{2024, 2, 29}, {4, "th"}},
        {{2026, 12, 27}, {0, "su"}}, {{2025, 1, 1}, {3, "we"}},  {{2099, 12, 31}, {4, "th"}},
        {{1996, 13, 1}, {9, "XX"}},  {{1996, 0, 1}, {9, "XX"}},  {{1996, 1, 32}, {9, "XX"}},
        {{-1, 1, 1}, {9, "XX"}},
    };
    testsupport::ExpectEach(cases, [](int16_t y, int16_t m, int16_t d) {
        const int16_t w = core::WeekdayOfDate(y, m, d);
        return Weekday{w, core::WeekdayLetters(w)};
    });
}

TEST(Dates, LongDateInBothOrders) {
    // A date with its weekday, and the date format.
    const TestCase<std::tuple<platform::DosDate, int16_t>, std::string> cases[] = {
        {{{2000, 1, 1, 6}, -1}, "Saturday 01 January 2000"},
        {{{2000, 1, 1, 6}, 0}, "Saturday January 01, 2000"},
        {{{1996, 3, 5, 2}, -1}, "Tuesday 05 March 1996"},
        {{{1996, 3, 5, 2}, 0}, "Tuesday March 05, 1996"},
        {{{2026, 9, 30, 3}, 0}, "Wednesday September 30, 2026"},
        {{{2026, 9, 30, 3}, 1}, "Wednesday September 30, 2026"},  // any value but -1
    };
    testsupport::ExpectEach(cases, [](const platform::DosDate& date, int16_t format) {
        return core::FormatLongDate(date, format);
    });
}

TEST(Dates, TodayComesFromTheDosClock) {
    platform::HeadlessBackend backend(2000, 1, 1, 10, 0, 0);
    platform::Clock clock(backend);
    const core::Date today = core::GetToday(clock);
    EXPECT_EQ(today.day, 1);
    EXPECT_EQ(today.month, 1);
    EXPECT_EQ(today.year, 2000);
    EXPECT_EQ(core::FormatLongDate(clock, -1), "Saturday 01 January 2000");
    EXPECT_EQ(core::FormatLongDate(clock, 0), "Saturday January 01, 2000");

    // The offset that the system-time dialog sets moves today with it.
    clock.setOffsetSeconds(int64_t{86400} * 60);  // 1 March 2000
    EXPECT_EQ(core::DateToDayNumber(core::GetToday(clock)), 2451605);
    EXPECT_EQ(core::FormatLongDate(clock, -1), "Wednesday 01 March 2000");
}

TEST(Dates, WeekdayOfYearlyDateShiftsTheYearOutsideTheWindow) {
    // Today 27 December 2026; the window is this year.
    const platform::DosDate today{2026, 12, 27, 0};
    const int32_t low = core::DateToDayNumber(2026, 1, 1);
    const int32_t high = core::DateToDayNumber(2026, 12, 31);
    // Month, day and the day number of the date in the year it falls in:
    // the weekday and its letters.
    const TestCase<std::tuple<int16_t, int16_t, int32_t>, Weekday> cases[] = {
        {{3, 5, core::DateToDayNumber(2026, 3, 5)}, {4, "th"}},       // 5 March 2026
        {{1, 3, core::DateToDayNumber(2027, 1, 3)}, {0, "su"}},       // after the window: 2027
        {{12, 30, core::DateToDayNumber(2025, 12, 30)}, {2, "tu"}},   // before it: 2025
        {{2, 29, core::DateToDayNumber(2026, 2, 29)}, {0, "su"}},     // 29 Feb counts as 1 March
        {{13, 1, low}, {9, "XX"}},
        {{1, 0, low}, {9, "XX"}},
        {{1, 32, low}, {9, "XX"}},
    };
    testsupport::ExpectEach(cases, [&](int16_t m, int16_t d, int32_t dayNumber) {
        const core::WeekdayAndCode w = core::WeekdayOfYearlyDate(today, m, d, dayNumber, low, high);
        return Weekday{w.weekday, w.code};
    });

    platform::HeadlessBackend backend(2026, 12, 27, 10, 0, 0);
    platform::Clock clock(backend);
    const core::WeekdayAndCode w = core::WeekdayOfYearlyDate(clock, 12, 28, high - 3, low, high);
    EXPECT_EQ(w.weekday, 1);
    EXPECT_EQ(w.code, "mo");
}

TEST(Dates, WeekdayCodeOnlyAboveTheLimit) {
    // The limit and a date.
    const TestCase<std::tuple<int16_t, int16_t, int16_t, int16_t>, std::string> cases[] = {
        {{1996, 1996, 3, 5}, "keep"},  // not above the limit: unchanged
        {{1996, 1990, 3, 5}, "keep"},
        {{1995, 1996, 3, 5}, "tu"},
        {{1900, 1996, 13, 1}, "XX"},
        {{1900, 1996, 1, 32}, "XX"},
        {{1900, 2027, 1, 3}, "su"},
    };
    testsupport::ExpectEach(cases, [](int16_t limit, int16_t y, int16_t m, int16_t d) {
        std::string code = "keep";
        core::WeekdayCode(limit, y, m, d, code);
        return code;
    });
}

// Weekdays count from 0 and months from 1, hence the m - 1 for the array. Numbers just past the
// tables give an empty string.
TEST(Dates, NameTables) {
    const char* days[] = {"Sunday", "Monday", "Tuesday", "Wednesday",
                          "Thursday", "Friday", "Saturday"};
    for (int w = 0; w < 7; ++w) EXPECT_EQ(core::WeekdayName(w), days[w]);
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(core::MonthName(m), months[m - 1]);
    EXPECT_EQ(core::WeekdayName(7), "");
    EXPECT_EQ(core::MonthName(0), "");
    EXPECT_EQ(core::MonthName(13), "");
}

}  // namespace
