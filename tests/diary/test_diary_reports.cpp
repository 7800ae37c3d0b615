// The Diary-Reports menu through the whole program: LookAhead lists the
// events of the item the user picked.

#include <gtest/gtest.h>

#include "tests/diary/ui_rig.h"

namespace {

using diarytest::Rec;
using uitest::ProgramRig;

TEST(DiaryReportsTest, LookAheadListsThePickedItemOnly) {
    ProgramRig rig({});
    rig.write("NORVAN.FIL", Rec(2026, 12, 28, "00:00", "Ann", "Birthday", "J") +
                                Rec(2026, 12, 29, "00:00", "Dentist", "Diary", "E") +
                                Rec(2026, 12, 30, "00:00", "Bob", "BIRTHDAY", "E"));
    uitest::WatchingBackend& b = *rig.backend;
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

}  // namespace
