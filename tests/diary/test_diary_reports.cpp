// The Diary-Reports and Info menus through the whole program: LookAhead
// lists the events of the item the user picked; the day picked in the
// calendar or by the Today page becomes the date of Diary > Entry; F1 opens
// the help.

#include <gtest/gtest.h>

#include "tests/diary/diary_rig.h"
#include "tests/support/program_rig.h"

namespace {

using diarytest::Rec;
using testsupport::ProgramRig;

TEST(DiaryReportsTest, LookAheadListsThePickedItemOnly) {
    ProgramRig rig;
    rig.write("NORVAN.FIL", Rec(2026, 12, 28, "00:00", "Ann", "Birthday", "J") +
                                Rec(2026, 12, 29, "00:00", "Dentist", "Diary", "E") +
                                Rec(2026, 12, 30, "00:00", "Bob", "BIRTHDAY", "E"));
    testsupport::WatchingBackend& b = *rig.backend;
    b.When("Your Personal Information Manager", [&] { b.keys("Enter Alt+R A"); });
    bool listed = false;
    b.When("BIRTHDAY", [&] {
        listed = rig.Dump().find("DIARY") != std::string::npos;
        b.keys("Enter");
    });
    std::string report;
    b.When("Press OK when ready", [&] {
        report = rig.Dump();
        b.keys("Enter F10");
    });
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_TRUE(listed);
    EXPECT_NE(report.find("Future BIRTHDAY after:"), std::string::npos) << report;
    EXPECT_NE(report.find("Ann"), std::string::npos) << report;
    EXPECT_NE(report.find("Bob"), std::string::npos) << report;
    EXPECT_EQ(report.find("Dentist"), std::string::npos) << report;
}

TEST(DiaryReportsTest, ThePickedDayGoesToTheEntryForm) {
    struct Case {
        const char* name;
        const char* open;     // after the about box
        const char* waitFor;  // what it shows
        const char* then;     // ends with F2
        const char* date;     // the entry form's date (month first)
    } cases[] = {
        {"F2 in the calendar", "F5", "December 2026", "Right Right F2", "12/29/2026"},
        {"after the Today page", "Alt+R T", "< ENTER >", "Esc F2", "12/27/2026"},
    };
    for (const Case& c : cases) {
        ProgramRig rig;
        rig.write("NORVAN.FIL", "");
        testsupport::WatchingBackend& b = *rig.backend;
        b.When("Your Personal Information Manager", [&] { b.keys(std::string("Enter ") + c.open); });
        b.When(c.waitFor, [&] { b.keys(c.then); });
        std::string date;
        b.When("Name     :", [&] {
            date = rig.Text(12, 29, 10);
            b.keys("Esc F10");
        });
        EXPECT_EQ(rig.Run(), 0) << c.name;
        EXPECT_EQ(date, c.date) << c.name;
    }
}

TEST(DiaryReportsTest, F1OpensTheFirstHelpPage) {
    ProgramRig rig;
    rig.write("NORVAN.FIL", "");
    testsupport::WatchingBackend& b = *rig.backend;
    b.When("Your Personal Information Manager", [&] { b.keys("Enter F1"); });
    bool help = false;
    b.When("NORVAN [option] [-Ffullpath user dir] [-Dfullpath *.FIL dir]", [&] {
        help = true;
        b.keys("Tab Enter F10");  // Stop
    });
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_TRUE(help);
}

}  // namespace
