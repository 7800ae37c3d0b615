// The calendar's data: how months are laid out, which days are marked busy or
// with an alarm, which events a day lists (also in a diary out of order), and
// the date texts of the day window.

#include <gtest/gtest.h>

#include <tuple>

#include "core/dates.h"
#include "diary/calendar_days.h"
#include "tests/diary/diary_rig.h"
#include "tests/support/table_cases.h"

namespace {

using namespace diary;
using diarytest::Rec;
using testsupport::TestCase;

int32_t Day(int y, int m, int d) {
    return core::DateToDayNumber(static_cast<int16_t>(y), static_cast<int16_t>(m),
                                 static_cast<int16_t>(d));
}

TEST(MonthLayoutTest, MatchesTheCalendarFromMarch1900ToJanuary2100) {
    for (int y = 1900; y <= 2100; ++y) {
        for (int m = 1; m <= 12; ++m) {
            if ((y == 1900 && m < 3) || (y == 2100 && m > 1)) continue;
            const MonthLayout layout = LayOutMonth(m, y);
            const int32_t first = Day(y, m, 1);
            const int32_t next = m == 12 ? Day(y + 1, 1, 1) : Day(y, m + 1, 1);
            ASSERT_EQ(layout.skip, (first + 1) % 7) << m << "/" << y;  // 0 on a Sunday
            ASSERT_EQ(layout.days, next - first) << m << "/" << y;
        }
    }
}

TEST(MonthLayoutTest, NamedMonths) {
    // A month and year: the grid cells skipped before day 1, and the days.
    const TestCase<std::tuple<int, int>, std::tuple<int, int>> cases[] = {
        {{12, 2026}, {2, 31}},  // starts on a Tuesday
        {{2, 2024}, {4, 29}},   // a leap year, starts on a Thursday
        {{2, 2100}, {1, 29}},   // laid out with 29 days, as every fourth year
        {{2, 1900}, {3, 29}},   // before March 1900 the grid runs a day early
        {{3, 2026}, {0, 31}},   // starts on a Sunday
        {{1, 2027}, {5, 31}},   // January after December: the year goes on
    };
    testsupport::ExpectEach(cases, [](int month, int year) {
        const MonthLayout layout = LayOutMonth(month, year);
        return std::tuple<int, int>(layout.skip, layout.days);
    });
    const MonthLayout december = LayOutMonth(12, 2026);
    EXPECT_EQ(december.DayAt(0, 1), 0);
    EXPECT_EQ(december.DayAt(0, 2), 1);
    EXPECT_EQ(december.DayAt(4, 4), 31);
    EXPECT_EQ(december.DayAt(4, 5), 0);
    EXPECT_EQ(december.DayAt(5, 0), 0);
    EXPECT_EQ(december.WeekOf(31), 4);
    EXPECT_EQ(december.WeekdayOf(31), 4);
}

// A small diary: a yearly event of 1960, a one-time event of another year,
// an alarm day, an event without a year, a yearly event of a later year.
std::string SmallDiary() {
    return Rec(1900, 12, 3, "00:00", "Nameday", "Diary", "J") +
           Rec(1960, 12, 5, "00:00", "Birthday Ann", "Birthday", "J") +
           Rec(2025, 12, 8, "00:00", "Last year's party", "Diary", "E") +
           Rec(2026, 12, 14, "00:00", "Dentist", "Diary", "E") +
           Rec(2026, 12, 14, "09:30", "Meeting", "Diary", "E") +
           Rec(2026, 12, 21, "00:00", "Office party", "Diary", "E") +
           Rec(2030, 12, 24, "00:00", "Wedding", "Wedding-day", "J") +
           Rec(2099, 12, 31, "00:00", "Buy stamps", "Pinboard", "J");
}

std::string MarkedDays(const MonthMarks& marks, bool alarm) {
    std::string days;
    for (int d = 1; d <= 31; ++d)
        if ((alarm ? marks.alarm : marks.busy)[static_cast<size_t>(d)])
            days += std::to_string(d) + " ";
    return days;
}

TEST(MonthMarksTest, BusyAndAlarmDays) {
    const MonthMarks december = MarkMonth(SmallDiary(), 12, 2026);
    EXPECT_EQ(MarkedDays(december, false), "3 5 14 21 ");
    EXPECT_EQ(MarkedDays(december, true), "14 ");

    // The one-time event marks only its own year; the later yearly event
    // from its year on.
    EXPECT_EQ(MarkedDays(MarkMonth(SmallDiary(), 12, 2025), false), "3 5 8 ");
    EXPECT_EQ(MarkedDays(MarkMonth(SmallDiary(), 12, 2031), false), "3 5 24 ");
    EXPECT_EQ(MarkedDays(MarkMonth(SmallDiary(), 11, 2026), false), "");
}

TEST(MonthMarksTest, EventsAppendedBehindLaterOnesAreMarked) {
    // Appended after a January event and never sorted (the session ended
    // before the entry form was left).
    const std::string diary = Rec(2026, 12, 10, "00:00", "Sorted", "Diary", "E") +
                              Rec(2027, 1, 15, "00:00", "Next year", "Diary", "E") +
                              Rec(2026, 12, 2, "08:00", "Appended", "Diary", "E") +
                              Rec(1970, 12, 30, "00:00", "Appended yearly", "Birthday", "J");
    const MonthMarks marks = MarkMonth(diary, 12, 2026);
    EXPECT_EQ(MarkedDays(marks, false), "2 10 30 ");
    EXPECT_EQ(MarkedDays(marks, true), "2 ");
}

TEST(MonthMarksTest, GarbageAndFragmentsMarkNothingAndDoNotFail) {
    const std::string garbage = std::string(63, '\xFF') + std::string(63, '\0') +
                                Rec(2026, 12, 9, "00:00", "Real", "Diary", "E") + "2461400 09";
    EXPECT_EQ(MarkedDays(MarkMonth(garbage, 12, 2026), false), "9 ");
    EXPECT_EQ(MarkedDays(MarkMonth("", 12, 2026), false), "");
}

std::vector<std::string> Names(const std::vector<DiaryRecord>& records) {
    std::vector<std::string> names;
    for (const DiaryRecord& r : records) names.push_back(toolkit::Trimmed(r.Name));
    return names;
}

TEST(DayEventsTest, OwnDayAndAnniversariesOfEarlierYears) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Names(EventsOfDay(SmallDiary(), Day(2026, 12, 14))), (V{"Dentist", "Meeting"}));
    EXPECT_EQ(Names(EventsOfDay(SmallDiary(), Day(2026, 12, 5))), (V{"Birthday Ann"}));
    EXPECT_EQ(Names(EventsOfDay(SmallDiary(), Day(2026, 12, 3))), (V{"Nameday"}));
    EXPECT_EQ(Names(EventsOfDay(SmallDiary(), Day(2026, 12, 8))), V{});
    EXPECT_EQ(Names(EventsOfDay(SmallDiary(), Day(2026, 12, 24))), V{});
    EXPECT_EQ(Names(EventsOfDay(SmallDiary(), Day(2031, 12, 24))), (V{"Wedding"}));
    EXPECT_EQ(Names(EventsOfDay(SmallDiary(), Day(2099, 12, 31))), (V{"Buy stamps"}));
}

TEST(DayEventsTest, EveryEventOfTheDayInADiaryOutOfOrder) {
    std::string diary;
    for (int i = 1; i <= 12; ++i) {
        diary += Rec(2026, 12, 14, "00:00", "Event " + std::to_string(i), "Diary", "E");
        if (i == 6) diary += Rec(2027, 3, 1, "00:00", "Later", "Diary", "E");
    }
    const std::vector<DiaryRecord> events = EventsOfDay(diary, Day(2026, 12, 14));
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(toolkit::Trimmed(events[11].Name), "Event 12");
    EXPECT_EQ(DayListLine(events[0]),
              "00:00 Diary                Event 1                       ");
    EXPECT_EQ(DayListLine(events[0]).size(), 57u);
}

TEST(DayPageDateTest, BothDateOrders) {
    EXPECT_EQ(DayPageDateText(Day(2026, 12, 21), -1), " 21 December 2026");
    EXPECT_EQ(DayPageDateText(Day(2026, 12, 21), 0), "December  21 , 2026");
    EXPECT_EQ(DayPageDateText(Day(2027, 3, 5), -1), " 5 March 2027");
    EXPECT_EQ(MonthTitle(12, 2026), "December 2026");
}

}  // namespace
