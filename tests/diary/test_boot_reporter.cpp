// The boot reporter through the whole program: a small diary at a fixed
// date, the rows and marks on screen, the ways out (Enter, time-out, F3 into
// the interactive program, F5 with a new time or a new date) and what each
// leaves in NORVAN.FRQ.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "diary/boot_reporter.h"
#include "diary/report_scan.h"
#include "tests/diary/diary_rig.h"
#include "tests/support/program_rig.h"
#include "tests/support/table_cases.h"

namespace {

using diarytest::Pad;
using diarytest::Rec;
using testsupport::ProgramRig;
using testsupport::TestCase;

const std::string kMarkerLine = "12-27-2026\r\n";

// Three birthdays in the window of Z3 on Sunday 27 December 2026, one
// outside it, one pinboard note.
std::string SmallDiary() {
    return Rec(1980, 12, 27, "18:30", "Bert", "Birthday", "J") +
           Rec(1990, 12, 24, "00:00", "Anna", "Birthday", "J") +
           Rec(1985, 6, 1, "00:00", "Dora", "Birthday", "J") +
           Rec(2000, 12, 26, "00:00", "Carl", "Birthday", "J") +
           Rec(2099, 12, 31, "00:00", "Buy stamps", "Pinboard", "J");
}

// Window row r and column c of the reporter are screen row r + 2, column c + 2.
std::string ListRow(const ProgramRig& rig, int windowRow) { return rig.Text(windowRow + 2, 9, 69); }

TEST(BootReporterTest, ShowsTheRowsOfZ3GroupedByItemAndEndsWithEnter) {
    ProgramRig rig({.args = {"Z3"}});
    rig.write("NORVAN.FIL", SmallDiary());
    const std::string before = rig.Dump();
    std::vector<std::string> shown;
    std::string header, footer17, footer18, dateLine;
    rig.backend->When("REPORTER", [&] {
        for (int r = 4; r <= 14; ++r) shown.push_back(ListRow(rig, r));
        header = rig.Text(3, 46, 21);
        dateLine = rig.Text(3, 4, 24);
        footer17 = rig.Text(19, 3, 76);
        footer18 = rig.Text(20, 3, 76);
        rig.backend->keys("Enter");
    });
    EXPECT_EQ(rig.Run(), 0);

    const std::vector<std::string> expected = {
        Pad("BIRTHDAY :", 69),
        Pad(Pad("Anna", 30) + "       12/24/1990 th 36 year Past", 69),
        Pad(Pad("Carl", 30) + "       12/26/2000 sa 26 year Past", 69),
        Pad(Pad("Bert", 30) + " 18:30 12/27/1980 su 46 year Today", 69),
        Pad("", 69),
        Pad("PINBOARD :", 69),
        Pad(Pad("Buy stamps", 30) + " >>>\xAF\xAF\xAF--  bear in mind", 69),
        Pad("", 69),
        Pad("", 69),
        Pad("", 69),
        Pad("", 69),
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(header, "Norvane 4.1 REPORTER ");
    EXPECT_EQ(dateLine, "Sunday December 27, 2026");
    // Seven rows fit one page: no scroll marks, no Cursor Up/Down line.
    EXPECT_EQ(footer17, Pad("", 49) + Pad("F3 = Norvane", 27));
    EXPECT_EQ(footer18,
              Pad("", 9) + Pad("Enter = End Report", 40) + Pad("F5 = Day/Time correction", 27));
    EXPECT_EQ(rig.Text(16, 6, 2), "  ");

    // The DOS screen is back as it was, the work file holds today's marker.
    EXPECT_EQ(rig.Dump(), before);
    EXPECT_EQ(rig.read("NORVAN.FRQ"), kMarkerLine);
    EXPECT_FALSE(rig.program->ReporterContinued);
    EXPECT_FALSE(rig.machine->restartRequested());
}

TEST(BootReporterTest, ScrollsTwelveRowsByOneAndMarksTheEnds) {
    ProgramRig rig({.args = {"Z"}});
    std::string diary;
    for (int i = 1; i <= 11; ++i)
        diary += Rec(2026, 12, 27, "00:00",
                     "Event " + std::string(i < 10 ? "0" : "") + std::to_string(i), "Diary", "E");
    rig.write("NORVAN.FIL", diary);  // a heading and eleven events: twelve rows
    struct Page {
        std::string first, last, mark;
    };
    std::vector<Page> pages;
    auto snap = [&](const char* next) {
        pages.push_back({ListRow(rig, 4), ListRow(rig, 14), rig.Text(16, 6, 2)});
        rig.backend->keys(next);
    };
    rig.backend->When("Cursor Up/Down", [&] { snap("Down"); });
    rig.backend->When("Event 11", [&] { snap("Down Up"); });
    rig.backend->When("DIARY :", [&] { snap("Enter"); });
    EXPECT_EQ(rig.Run(), 0);

    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].first, Pad("DIARY :", 69));
    EXPECT_EQ(pages[0].last.substr(0, 8), "Event 10");
    EXPECT_EQ(pages[0].mark, " \x19");
    EXPECT_EQ(pages[1].first.substr(0, 8), "Event 01");
    EXPECT_EQ(pages[1].last.substr(0, 8), "Event 11");
    EXPECT_EQ(pages[1].mark, "\x18 ");
    EXPECT_EQ(pages[2].first, Pad("DIARY :", 69));
    EXPECT_EQ(pages[2].mark, " \x19");
}

TEST(BootReporterTest, PagesOfTwentyFiveRows) {
    diary::ReporterPages pages(25);
    EXPECT_EQ(pages.NextPage(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_EQ(pages.ScrollMark(), " \x19");
    ASSERT_TRUE(pages.PageDown());
    EXPECT_EQ(pages.NextPage().front(), 12);
    EXPECT_EQ(pages.ScrollMark(), "\x18\x19");
    ASSERT_TRUE(pages.PageDown());
    EXPECT_EQ(pages.NextPage(), (std::vector<int>{23, 24, 25}));
    EXPECT_EQ(pages.ScrollMark(), "\x18 ");
    EXPECT_FALSE(pages.PageDown());
    EXPECT_FALSE(pages.Down());
    ASSERT_TRUE(pages.PageUp());
    EXPECT_EQ(pages.NextPage().front(), 4);  // 25 less 22
}

TEST(BootReporterTest, BackgroundFromTheCommandTail) {
    // The command tail and the colour flag: the reporter's background.
    const TestCase<std::tuple<std::string, int16_t>, int> cases[] = {
        {{"Z C12", -1}, 12}, {{"ZC01", -1}, 1}, {{"Z C0", -1}, 9}, {{"Z C20", -1}, 9},
        {{"1Z", -1}, 1},     {{"Z", -1}, 9},    {{"Z C12", 0}, 7},
    };
    testsupport::ExpectEach(cases, [](const std::string& tail, int16_t colourScreen) {
        return diary::ReporterBackground(tail, colourScreen);
    });

    ProgramRig rig({.args = {"Z", "c12"}});  // found case-blind
    rig.write("NORVAN.FIL", SmallDiary());
    int attribute = -1;
    rig.backend->When("REPORTER", [&] {
        attribute = platform::ScreenAttr(rig.machine->screen(), 6, 9);
        rig.backend->keys("Enter");
    });
    rig.Run();
    EXPECT_EQ(attribute, 12 * 16 + 15);
}

TEST(BootReporterTest, TheWaysOut) {
    struct Case {
        const char* name;
        const char* keys;  // after the reporter shows; "" waits for the time-out
        bool continued;
        bool marker;
    } cases[] = {
        {"Enter", "Enter", false, true},
        {"a key without a meaning", "p", false, true},
        {"five minutes without a key", "", false, true},
        // F3: the interactive program starts (the about box), F10 quits it.
        {"F3", "F3 Enter F10", true, true},
    };
    for (const Case& c : cases) {
        ProgramRig rig({.args = {"Z3"}});
        rig.write("NORVAN.FIL", SmallDiary());
        bool desktop = false;
        rig.backend->When("REPORTER", [&] { rig.backend->keys(c.keys); });
        rig.backend->When("Your Personal Information Manager", [&] { desktop = true; });
        EXPECT_EQ(rig.Run(), 0) << c.name;
        EXPECT_EQ(rig.program->ReporterContinued, c.continued) << c.name;
        EXPECT_EQ(desktop, c.continued) << c.name;
        if (c.continued) {
            EXPECT_FALSE(rig.program->shared.ClockSuppressed);
        }
        EXPECT_EQ(rig.read("NORVAN.FRQ") == kMarkerLine, c.marker) << c.name;
    }
}

// A report started before midnight and left after it: the marker names the
// day it was left, so the next once-a-day start does not report again.
TEST(BootReporterTest, LeftAfterMidnightMarksTheDayItWasLeft) {
    struct Case {
        const char* name;
        int pausePolls;    // empty polls before the key
        const char* keys;  // "" waits for the time-out
    } cases[] = {
        {"Enter three minutes later", 3300, "Enter"},
        {"the five-minute time-out", 0, ""},
    };
    for (const Case& c : cases) {
        ProgramRig rig({.clock = {2026, 12, 27, 23, 58}, .args = {"Z"}});
        rig.write("NORVAN.FIL", SmallDiary());
        rig.backend->When("REPORTER", [&] {
            rig.backend->pause(c.pausePolls);
            rig.backend->keys(c.keys);
        });
        EXPECT_EQ(rig.Run(), 0) << c.name;
        ASSERT_EQ(rig.machine->clock().getDate().day, 28) << c.name;
        EXPECT_EQ(rig.read("NORVAN.FRQ"), "12-28-2026\r\n") << c.name;
    }
}

TEST(BootReporterTest, F5WithANewTimeDrawsTheWindowAgain) {
    ProgramRig rig({.args = {"Z3"}});
    rig.write("NORVAN.FIL", SmallDiary());
    bool again = false;
    rig.backend->When("REPORTER", [&] { rig.backend->keys("F5"); });
    // Time field first: 11:30:00, then Enter on the unchanged date leaves.
    rig.backend->When("System-time", [&] {
        rig.backend->text("113000");
        rig.backend->keys("Enter Enter");
    });
    rig.backend->When(
        [&](const platform::Screen&) {
            return rig.Dump().find("System-time") == std::string::npos &&
                   rig.machine->clock().getTime().hour == 11;
        },
        [&] {
            again = ListRow(rig, 4) == Pad("BIRTHDAY :", 69);
            rig.backend->keys("Enter");
        });
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_TRUE(again);
    EXPECT_FALSE(rig.machine->restartRequested());
    const platform::DosTime t = rig.machine->clock().getTime();
    EXPECT_EQ(t.hour, 11);
    EXPECT_EQ(t.minute, 30);
    EXPECT_EQ(rig.read("NORVAN.FRQ"), kMarkerLine);
}

TEST(BootReporterTest, F5WithANewDateRestartsTheProgram) {
    ProgramRig rig({.args = {"Z3"}});
    rig.write("NORVAN.FIL", SmallDiary());
    rig.backend->When("REPORTER", [&] { rig.backend->keys("F5"); });
    rig.backend->When("System-time", [&] {
        rig.backend->keys("Enter");  // the time as it is
        rig.backend->text("12282026");
        rig.backend->keys("Enter");
    });
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_TRUE(rig.machine->restartRequested());
    const std::vector<std::string>& console = rig.machine->consoleLog();
    ASSERT_FALSE(console.empty());
    EXPECT_EQ(console.back(), "New day specified: Restarting Norvane....");
    EXPECT_EQ(rig.machine->clock().getDate().day, 28);
    // No marker: the new run makes the report for the new day.
    EXPECT_EQ(rig.read("NORVAN.FRQ").substr(0, 10), Pad("BIRTHDAY :", 10));
}

TEST(BootReporterTest, NothingToReport) {
    ProgramRig rig({.args = {"Z"}});
    rig.write("NORVAN.FIL", Rec(1985, 6, 1, "00:00", "Dora", "Birthday", "J"));
    rig.write("~~~1.ALM", std::string(35, 'x'));
    EXPECT_EQ(rig.Run(), 0);
    const std::vector<std::string> tail(rig.machine->consoleLog().end() - 2,
                                        rig.machine->consoleLog().end());
    EXPECT_EQ(tail, (std::vector<std::string>{"", "Nothing to report.."}));
    EXPECT_FALSE(rig.exists("~~~1.ALM"));
    EXPECT_EQ(rig.read("NORVAN.FRQ"), kMarkerLine);
}

}  // namespace
