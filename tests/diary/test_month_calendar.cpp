// The month calendar on the headless screen: the grids of named months with
// their marks and colours, the moves of the highlighted day by key and
// mouse, the day page's list, and diaries that are missing or broken.

#include <gtest/gtest.h>

#include <tuple>

#include "core/dates.h"
#include "diary/month_calendar.h"
#include "tests/diary/ui_rig.h"
#include "tests/support/golden_screen.h"
#include "tests/support/table_cases.h"

namespace {

using diarytest::Rec;
using uitest::UiRig;
using testsupport::TestCase;

// Narrows plain ints to the 16-bit values that core::DateToDayNumber takes, so that a test can
// name a date in figures and compare it with CalendarPickedDay, which holds a day number.
int32_t Day(int y, int m, int d) {
    return core::DateToDayNumber(static_cast<int16_t>(y), static_cast<int16_t>(m),
                                 static_cast<int16_t>(d));
}

// The When callbacks have to be registered before Run is called, because Run returns only after
// the calendar has been left, and the keys that leave it are sent from those callbacks. Each case
// builds a rig of its own, so no picked day and no file carries over from one case to the next.
struct CalendarRig : UiRig {
    explicit CalendarRig(testsupport::Clock c) : UiRig(c, {}, true) {}
    void Run() { diary::RunCalendar(*tk, *services, "NORVAN.FIL"); }
    // The attribute byte has the background in its high four bits and the foreground in its low
    // four: 0x1C is light red (12) on blue (1), 0x0F white (15) on black (0).
    int Attr(int row, int col) const { return platform::ScreenAttr(machine->screen(), row, col); }
};

// A yearly event of 1960, a one-time event of another year, an alarm day
// with a second event, a busy day; and 29 February of a leap year.
std::string MarkDiary() {
    // A "J" record marks its day in later years too, an "E" record just in its own year. So
    // December 2026 has marks on the 5th, 14th and 21st, while the 8th stays bare because its
    // record belongs to 2025. On the 14th an untimed record comes first and a timed one second,
    // and the day still has to show the alarm mark. February 2024 gets its mark on the 29th from
    // the record of 1960, and none on the 14th.
    return Rec(1960, 2, 29, "00:00", "Leap birthday", "Birthday", "J") +
           Rec(2023, 2, 14, "00:00", "Once in 2023", "Diary", "E") +
           Rec(1960, 12, 5, "00:00", "Birthday Ann", "Birthday", "J") +
           Rec(2025, 12, 8, "00:00", "Last year", "Diary", "E") +
           Rec(2026, 12, 14, "00:00", "Dentist", "Diary", "E") +
           Rec(2026, 12, 14, "09:30", "Meeting", "Diary", "E") +
           Rec(2026, 12, 21, "00:00", "Office party", "Diary", "E");
}

TEST(MonthCalendarTest, DecemberWithItsMarks) {
    CalendarRig rig({2026, 12, 27});
    rig.write("NORVAN.FIL", MarkDiary());
    ::testing::AssertionResult window = ::testing::AssertionFailure(), grid = window;
    // The screen is compared while the calendar is still open, since its windows are gone once Run
    // returns. Both results start as failures, so the test also fails if this callback is never
    // reached.
    rig.backend->When("December 2026", [&] {
        // The grid fixes where a day stands. Weeks are two rows apart from row 8, and weekdays
        // five columns apart, with Sunday's tens digit in column 4. A number takes two cells and
        // its mark the next one. Saturday the 5th has its blank tens in column 34, its units in 35
        // and its mark in 36; that is the M after 34 dots in the colour rows, which begin at
        // column 2.
        window = testsupport::ScreenShows(rig.machine->screen(), 3, 1, {
            "┌───────────── Calendar ─────────────┐",
            "│           December 2026            │",
            "│  su   mo   tu   we   th   fr   sa  │",
            "├────────────────────────────────────┤",
            "│                                    │",
            "│             1    2    3    4    5« │",
            "│                                    │",
            "│   6    7    8    9   10   11   12  │",
            "│                                    │",
            "│  13   14♪  15   16   17   18   19  │",
            "│                                    │",
            "│  20   21«  22   23   24   25   26  │",
            "│                                    │",
            "│  27   28   29   30   31            │",
            "│                                    │",
            "│                                    │",
            "├────────────────────────────────────┤",
            "│< Home > < Esc > < Enter > < Pg-Up >│",
            "│Today      Stop    Diary   < Pg-Dn >│",
            "│« = Busy   ♪ = Alarm                │",
            "└────────────────────────────────────┘",
        });
        // Marks light red on blue, today's number white on black.
        grid = testsupport::ScreenColours(rig.machine->screen(), 8, 2, {
            "..................................M",
            "...................................",
            "...................................",
            "...................................",
            ".........M.........................",
            "...................................",
            ".........M.........................",
            "...................................",
            "..HH...............................",
        }, {{'.', 0x9F}, {'M', 0x1C}, {'H', 0x0F}});
        rig.backend->keys("Esc");
    });
    rig.Run();
    EXPECT_TRUE(window);
    EXPECT_TRUE(grid);
    // Leaving has to close what was opened: a depth above zero would mean that a window was left
    // on the stack.
    EXPECT_EQ(rig.tk->window.WindowDepth, 0);
}

TEST(MonthCalendarTest, FebruaryGrids) {
    struct Case {
        testsupport::Clock today;
        // Copied into shared.ColourScreen before the calendar runs: 0 for a monochrome screen, -1
        // for colour.
        int16_t colour;
        std::vector<std::string> rows;  // rows 4 to 18, columns 2 to 37
        // Row 10 is enough for both cases, because the 10th falls in the second week of each
        // month. In 2024 it is a Saturday with its digits in columns 34 and 35, hence 32 dots from
        // column 2 and then HH; in 2100 it is a Wednesday in columns 19 and 20, hence 17 dots.
        std::vector<std::string> row10;  // its attributes: today's number
    } cases[] = {
        // 2024 is a leap year; on a monochrome screen marks and numbers are
        // black on light grey.
        {{2024, 2, 10}, 0,
         {"           February 2024            ", "  su   mo   tu   we   th   fr   sa  ",
          std::string(36, '\xC4'), std::string(36, ' '),
          "                       1    2    3  ", std::string(36, ' '),
          "   4    5    6    7    8    9   10  ", std::string(36, ' '),
          "  11   12   13   14   15   16   17  ", std::string(36, ' '),
          "  18   19   20   21   22   23   24  ", std::string(36, ' '),
          "  25   26   27   28   29\xAE           ", std::string(36, ' '), std::string(36, ' ')},
         {"................................HH.."}},
        // 2100 is laid out with 29 days, as every fourth year.
        {{2100, 2, 10}, -1,
         {"           February 2100            ", "  su   mo   tu   we   th   fr   sa  ",
          std::string(36, '\xC4'), std::string(36, ' '),
          "        1    2    3    4    5    6  ", std::string(36, ' '),
          "   7    8    9   10   11   12   13  ", std::string(36, ' '),
          "  14   15   16   17   18   19   20  ", std::string(36, ' '),
          "  21   22   23   24   25   26   27  ", std::string(36, ' '),
          "  28   29\xAE                          ", std::string(36, ' '), std::string(36, ' ')},
         {".................HH................."}},
    };
    for (const Case& c : cases) {
        CalendarRig rig(c.today);
        rig.shared.ColourScreen = c.colour;
        rig.write("NORVAN.FIL", MarkDiary());
        std::vector<std::string> rows;
        ::testing::AssertionResult colours = ::testing::AssertionFailure();
        // The title row has 11 blanks before the 13 characters of "February 2024", so this cuts
        // out the bare title. Waiting for it keeps the rows from being read before the month is
        // drawn.
        rig.backend->When(c.rows[0].substr(11, 13), [&] {
            // Text returns the raw code page 437 bytes. That is why the expected rows spell the
            // dividing line as \xC4 and the busy mark as \xAE.
            for (int row = 4; row <= 18; ++row) rows.push_back(rig.Text(row, 2, 36));
            // Today's number keeps 0x0F in both modes; the setting changes just the attribute of
            // the cells around it.
            colours = testsupport::ScreenColours(rig.machine->screen(), 10, 2, c.row10,
                                                 {{'.', c.colour ? 0x9F : 0x70}, {'H', 0x0F}});
            rig.backend->keys("Esc");
        });
        rig.Run();
        EXPECT_EQ(rows, c.rows) << c.rows[0];
        EXPECT_TRUE(colours) << c.rows[0];
    }
}

// Left and Right move by one day, Up and Down by seven, and both run over the ends of months and
// years: Up from 3 December lands on 26 November. PgDn and PgUp go to the 1st of the neighbouring
// month whatever day was picked, so 31 January leads to 1 February.
TEST(MonthCalendarTest, KeysAndClicksMoveThePick) {
    // One key string may hold several keys separated by blanks. A click moves the pick only when
    // it hits a digit: the blank tens cell of a one-digit day, a mark, an empty cell, the title
    // and the bare screen all leave the pick where it was.
    struct Step {
        const char* keys;  // or a click when empty
        int row = 0, col = 0;
    };
    // The expected cell follows from the date. 27 December 2026 is a Sunday in the fifth week of
    // its grid, so its row is 8 + 2 * 4 = 16 and its tens column 4; 26 November is a Thursday in
    // the fourth week, so row 14 and column 4 + 5 * 4 = 24.
    struct Case {
        const char* name;
        testsupport::Clock today;
        std::vector<Step> steps;
        int y, m, d;            // the picked day afterwards
        const char* title;      // the month shown
        int row, col;           // where the highlighted number stands (its tens)
    } cases[] = {
        {"Right on Saturday", {2026, 12, 26}, {{"Right"}}, 2026, 12, 27, "December 2026", 16, 4},
        {"Left on the 1st", {2026, 12, 1}, {{"Left"}}, 2026, 11, 30, "November 2026", 16, 9},
        {"Left on a Sunday", {2026, 12, 13}, {{"Left"}}, 2026, 12, 12, "December 2026", 10, 34},
        {"Up in the first week", {2026, 12, 3}, {{"Up"}}, 2026, 11, 26, "November 2026", 14, 24},
        {"Down onto a blank cell", {2026, 12, 27}, {{"Down"}}, 2027, 1, 3, "January 2027", 10, 4},
        {"PgDn from 31 January", {2027, 1, 31}, {{"PgDn"}}, 2027, 2, 1, "February 2027", 8, 9},
        {"PgUp in January", {2027, 1, 31}, {{"PgUp"}}, 2026, 12, 1, "December 2026", 8, 14},
        {"Home after moves", {2026, 12, 27}, {{"Up Up Home"}}, 2026, 12, 27, "December 2026", 16, 4},
        {"click on the tens digit", {2026, 12, 27}, {{"", 12, 9}}, 2026, 12, 14, "December 2026", 12, 9},
        {"click on the units digit", {2026, 12, 27}, {{"", 8, 35}}, 2026, 12, 5, "December 2026", 8, 34},
        {"click on the blank tens of 5", {2026, 12, 27}, {{"", 8, 34}}, 2026, 12, 27, "December 2026", 16, 4},
        {"click on a mark", {2026, 12, 27}, {{"", 12, 11}}, 2026, 12, 27, "December 2026", 16, 4},
        {"click on a blank cell", {2026, 12, 27}, {{"", 8, 5}}, 2026, 12, 27, "December 2026", 16, 4},
        {"click on the title", {2026, 12, 27}, {{"", 4, 22}}, 2026, 12, 27, "December 2026", 16, 4},
        {"click outside every window", {2026, 12, 27}, {{"", 24, 60}}, 2026, 12, 27, "December 2026", 16, 4},
        {"Pg-Dn button", {2026, 12, 27}, {{"", 21, 31}}, 2027, 1, 1, "January 2027", 8, 29},
    };
    for (const Case& c : cases) {
        CalendarRig rig(c.today);
        rig.write("NORVAN.FIL", MarkDiary());
        // -1 is no attribute, so a case whose inner callback never runs fails on the highlight
        // instead of passing by chance.
        int highlight = -1, unhighlighted = 0;
        std::string dump;
        const int32_t expected = Day(c.y, c.m, c.d);
        rig.backend->When("Calendar", [&] {
            for (const Step& s : c.steps) {
                if (*s.keys)
                    rig.backend->keys(s.keys);
                else
                    rig.backend->click(s.row, s.col);
            }
            rig.backend->When(
                [&](const platform::Screen&) {
                    // The title is waited for together with the picked day, so that the attributes
                    // are read from the month that holds the day and not from the one shown
                    // before.
                    return rig.shared.CalendarPickedDay == expected &&
                           rig.Dump().find(c.title) != std::string::npos;
                },
                [&] {
                    dump = rig.Dump();
                    // The units cell is read because it holds a digit for one-digit and two-digit
                    // days alike, while the tens cell may be blank.
                    highlight = rig.Attr(c.row, c.col + 1);
                    // Only one number stands highlighted.
                    for (int row = 8; row <= 18; row += 2)
                        for (int col = 3; col <= 36; ++col)
                            if (rig.Attr(row, col) == 0x0F && !(row == c.row && col - c.col <= 1 &&
                                                                col >= c.col))
                                ++unhighlighted;
                    rig.backend->keys("Esc");
                });
        });
        rig.Run();
        EXPECT_EQ(rig.shared.CalendarPickedDay, expected) << c.name;
        EXPECT_EQ(highlight, 0x0F) << c.name << "\n" << dump;
        // The count covers the number rows 8 to 18, leaving out the two cells of the expected day,
        // so an old highlight that a move failed to repaint shows up here.
        EXPECT_EQ(unhighlighted, 0) << c.name;
        EXPECT_EQ(rig.tk->window.WindowDepth, 0) << c.name;
    }
}

TEST(MonthCalendarTest, DayPageListsNineAndCountsTheRest) {
    CalendarRig rig({2026, 12, 14});
    // This record and the one of 2027 below lie among those of the 14th, so the page has to pick
    // its day out of the file and not just take the first nine records.
    std::string diary = Rec(2026, 12, 20, "00:00", "Later", "Diary", "E");
    for (int i = 1; i <= 12; ++i) {
        // Event 2 is the one with a time. It is expected second on the page, which shows that the
        // list keeps the order of the file: sorted by time, it would come after the events at
        // 00:00.
        diary += Rec(2026, 12, 14, i == 2 ? "08:15" : "00:00", "Event " + std::to_string(i),
                     "Diary", "E");
        if (i == 4) diary += Rec(2027, 6, 1, "00:00", "Next year", "Diary", "E");
    }
    rig.write("NORVAN.FIL", diary);
    std::vector<std::string> full, empty;
    rig.backend->When("Calendar", [&] { rig.backend->keys("Enter"); });
    rig.backend->When(
        [&](const platform::Screen&) {
            // The closing line is written below the nine events, so waiting for it means that the
            // whole list is there. Its number is 12 - 9 = 3.
            return rig.tk->window.GetTopWindowHandle() == 1 &&
                   rig.Dump().find(" 3 diary-events not shown..") != std::string::npos;
        },
        [&] {
        for (int row = 9; row <= 18; ++row) full.push_back(rig.Text(row, 22, 58));
        rig.backend->keys("Enter Right Enter");  // back to the calendar, the 15th, its page
    });
    rig.backend->When("Empty Page..", [&] {
        for (int row = 9; row <= 18; ++row) empty.push_back(rig.Text(row, 22, 58));
        rig.backend->keys("Esc");
    });
    rig.Run();
    // The test stops here if the callback never filled the list, since indexing an empty vector
    // below would be undefined.
    ASSERT_EQ(full.size(), 10u);
    EXPECT_EQ(full[0], " 00:00 Diary                Event 1                       ");
    EXPECT_EQ(full[1], " 08:15 Diary                Event 2                       ");
    EXPECT_EQ(full[8], " 00:00 Diary                Event 9                       ");
    EXPECT_EQ(full[9], "                   3 diary-events not shown..             ");
    ASSERT_EQ(empty.size(), 10u);
    EXPECT_EQ(empty[4], "                    Empty Page..                          ");
    EXPECT_EQ(empty[0], std::string(58, ' '));
    EXPECT_EQ(rig.shared.CalendarPickedDay, Day(2026, 12, 15));
    EXPECT_EQ(rig.tk->window.WindowDepth, 0);
}

TEST(MonthCalendarTest, TheDayPageGoesBackOrLeaves) {
    struct Case {
        const char* name;
        const char* keys;  // on the day page
        bool backToCalendar;
    } cases[] = {
        {"Calendar button", "Enter", true},
        {"Stop button", "Tab Tab Enter", false},
        {"Esc", "Esc", false},
    };
    for (const Case& c : cases) {
        CalendarRig rig({2026, 12, 27});
        // With no records at all the page of any day reads "Empty Page..", which the second
        // callback waits for.
        rig.write("NORVAN.FIL", "");
        bool back = false;
        rig.backend->When("Calendar", [&] { rig.backend->keys("Enter"); });
        rig.backend->When("Empty Page..", [&] {
            rig.backend->keys(c.keys);
            // Registered only once the page is open, so the calendar's first appearance cannot
            // satisfy it. In the two cases that leave from the page it never comes true, and back
            // stays false.
            rig.backend->When(
                [&](const platform::Screen&) {
                    return rig.tk->window.GetTopWindowHandle() == 2;  // the calendar
                },
                [&] {
                    back = true;
                    // Once back in the calendar, one more Esc is needed to end Run.
                    rig.backend->keys("Esc");
                });
        });
        rig.Run();
        EXPECT_EQ(back, c.backToCalendar) << c.name;
        EXPECT_EQ(rig.tk->window.WindowDepth, 0) << c.name;
    }
}

TEST(MonthCalendarTest, MissingEmptyAndBrokenDiaries) {
    {  // missing: Not OK ends the command, OK creates an empty diary
        for (bool create : {false, true}) {
            CalendarRig rig({2026, 12, 27});
            bool calendar = false;
            rig.backend->When("File NORVAN.FIL not found", [&] {
                // OK has the focus at first, so Enter alone creates the diary and Tab moves on to
                // the refusal.
                rig.backend->keys(create ? "Enter" : "Tab Enter");
            });
            if (create) {
                // No further key is sent after OK, so the empty page has to come up by itself.
                rig.backend->When("Empty Page..", [&] {
                    calendar = true;
                    rig.backend->keys("Esc");
                });
            }
            rig.Run();
            EXPECT_EQ(calendar, create);
            EXPECT_EQ(rig.exists("NORVAN.FIL"), create);
            if (create) {
                EXPECT_EQ(rig.read("NORVAN.FIL"), "");
            }
        }
    }
    // Old layout, garbage and a fragment: the calendar opens, marks what it
    // can and leaves the file as it was.
    for (const std::string& bytes :
         {std::string(630, 'x'), std::string(63, '\xFF') + std::string(63, '\0'),
          Rec(2026, 12, 9, "00:00", "Real", "Diary", "E") + "2461400 0"}) {
        CalendarRig rig({2026, 12, 27});
        rig.write("NORVAN.FIL", bytes);
        std::string row;
        rig.backend->When("December 2026", [&] {
            row = rig.Text(10, 2, 35);
            // The keys turn to the next month and back, open a day page and leave from there, so
            // the broken records are met on each of these paths before the bytes are compared.
            rig.backend->keys("PgDn PgUp Enter Esc");
        });
        rig.Run();
        EXPECT_EQ(rig.read("NORVAN.FIL"), bytes);
        // A length of 72 picks out the third input: one whole record of 63 bytes and a fragment of
        // nine. It alone holds a readable event, so it alone has a mark after the 9. The five
        // characters start at column 17 and end with the mark's cell in column 21.
        EXPECT_EQ(row.substr(15, 5), bytes.size() == 72 ? std::string("   9") + diary::BUSY_MARK
                                                        : std::string("   9 "));
    }
}

TEST(MonthCalendarTest, ReadDayUnderMouse) {
    const diary::MonthLayout december = diary::LayOutMonth(12, 2026);
    // A screen cell and the day under it (0: none).
    const TestCase<std::tuple<int, int>, int> cases[] = {
        {{8, 15}, 1},   {{8, 14}, 0},   {{8, 16}, 0},  {{10, 10}, 7},  {{10, 9}, 0},
        {{12, 9}, 14},  {{12, 10}, 14}, {{12, 11}, 0}, {{12, 12}, 0},  {{16, 24}, 31},
        {{16, 25}, 31}, {{16, 29}, 0},  {{7, 15}, 0},  {{9, 15}, 0},   {{18, 4}, 0},
        {{20, 4}, 0},   {{8, 2}, 0},    {{16, 40}, 0},
    };
    testsupport::ExpectEach(cases, [&](int row, int col) {
        // For row 12 and column 9 the week is (12 - 8) / 2 = 2, counted from 0, and the weekday (9
        // - 4) / 5 = 1, a Monday. That week starts on Sunday the 13th, so the cell belongs to the
        // 14th. Column 9 of row 10 is the blank tens cell of the 7th and gives 0.
        return diary::ReadDayUnderMouse(december, row, col);
    });
}

}  // namespace
