// The menu reports' list window on screen: heading on the top frame line,
// fourteen lines a page, the paging prompt and its two answers.

#include <gtest/gtest.h>

#include "diary/report_scan.h"
#include "tests/diary/ui_rig.h"

namespace {

using diarytest::Pad;
using diarytest::Rec;
using uitest::UiRig;

// Fifteen birthdays after Sunday 27 December 2026, one a day from 2 January.
std::string FifteenBirthdays() {
    std::string diary;
    for (int d = 2; d <= 16; ++d)
        diary += Rec(2027, 1, d, "00:00", "Guest " + std::to_string(d), "Birthday", "J");
    return diary;
}

// The window's interior row r is screen row r + 3, its column 1 screen column 6.
std::string ListLine(const UiRig& rig, int row) { return rig.Text(row + 3, 6, 71); }

TEST(ReportWindowTest, LookAheadPagesWithThePagingPrompt) {
    struct Case {
        const char* answer;  // to "Press < OK > for more.."
        bool secondPage;
        bool readyBox;
    } cases[] = {{"Enter", true, true}, {"Tab Enter", false, false}};
    for (const Case& c : cases) {
        UiRig rig;
        rig.write("NORVAN.FIL", FifteenBirthdays());
        std::string heading, first, fourteenth, afterOk, rowBelow;
        bool ready = false;
        rig.backend->When("Press < OK > for more..", [&] {
            heading = rig.Text(3, 8, 48);
            first = ListLine(rig, 2);
            fourteenth = ListLine(rig, 15);
            rig.backend->keys(c.answer);
        });
        if (c.readyBox) {
            rig.backend->When("Press OK when ready", [&] {
                ready = true;
                afterOk = ListLine(rig, 2);
                rowBelow = ListLine(rig, 3);
                rig.backend->keys("Enter");
            });
        }
        diary::ReportRequest req;
        req.OptionsText = "ZS";
        req.DiaryFilePath = "NORVAN.FIL";
        req.FrqFilePath = "NORVAN.FRQ";
        req.AlarmFilePath = "C:\\~~~1.ALM";
        req.ReportItemFilter = "BIRTHDAY";
        req.SelectedMenu = 2;
        req.SelectedMenuItem = 3;
        diary::ReportScanState st;
        const std::string before = rig.Dump();
        EXPECT_EQ(diary::ScanDiaryForReport(*rig.services, req, st),
                  diary::ReportOutcome::BackToDispatcher);

        EXPECT_EQ(heading, "Future BIRTHDAY after:  Sunday December 27, 2026");
        EXPECT_EQ(first, Pad(Pad("Guest 2", 30) + "       01/02/2027 sa-1 year  Future", 71));
        EXPECT_EQ(fourteenth.substr(0, 8), "Guest 15");
        EXPECT_EQ(ready, c.readyBox);
        if (c.secondPage) {
            // OK cleared the window; the fifteenth line opens the next page.
            EXPECT_EQ(afterOk.substr(0, 8), "Guest 16");
            EXPECT_EQ(rowBelow, Pad("", 71));
        }
        // Below the desktop clock's row the screen is as it was.
        EXPECT_EQ(rig.Dump().substr(81), before.substr(81)) << "the list window is closed";
        EXPECT_FALSE(rig.exists("NORVAN.FRQ"));
    }
}

}  // namespace
