// The Today page: today's date in both date orders over today's events,
// closed by any event; a missing diary and one of the previous layout open
// no window.

#include <gtest/gtest.h>

#include "core/dates.h"
#include "diary/today_page.h"
#include "tests/diary/ui_rig.h"

namespace {

using diarytest::Rec;
using uitest::UiRig;

// Opens the Today page over a three-event diary and reads the screen while the page waits at its
// prompt, since the window is gone once the call returns. The callback then closes the page with
// Enter, Esc or a mouse click, for which the rig is given a mouse driver. Afterwards the status,
// the picked day and the window depth are checked.
TEST(TodayPageTest, TodaysDateAndEvents) {
    struct Case {
        int16_t dateFormat;
        const char* date;
        const char* closeWith;
    } cases[] = {
        {-1, " 27 December 2026", "Enter"},
        {0, "December  27 , 2026", "Esc"},
        {0, "December  27 , 2026", "click"},
    };
    for (const Case& c : cases) {
        UiRig rig({}, {}, true);
        rig.shared.DateFormat = c.dateFormat;
        rig.write("NORVAN.FIL", Rec(2026, 12, 28, "00:00", "Tomorrow", "Diary", "E") +
                                    Rec(2026, 12, 27, "18:00", "Concert", "Diary", "E") +
                                    Rec(1970, 12, 27, "00:00", "Bob", "Birthday", "J"));
        std::string date, first, second, third;
        rig.backend->When("< ENTER >", [&] {
            // Rows 6 to 20, columns 11 to 69: the date from interior column 23.
            date = rig.Text(7, 33, static_cast<int>(std::string(c.date).size()));
            first = rig.Text(9, 13, 57);
            second = rig.Text(10, 13, 57);
            third = rig.Text(11, 13, 57);
            if (std::string(c.closeWith) == "click")
                rig.backend->click(12, 40);
            else
                rig.backend->keys(c.closeWith);
        });
        // Neither test expects 7, so the call itself has to set the status.
        int16_t status = 7;
        diary::ShowTodayPage(*rig.tk, "NORVAN.FIL", status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(date, c.date);
        // Events stand in diary order, not by time: 18:00 precedes 00:00. A row is 5 + 1 + 20 + 1
        // + 30 = 57 characters.
        EXPECT_EQ(first, "18:00 Diary                Concert                       ");
        EXPECT_EQ(second, "00:00 Birthday             Bob                           ");
        // Tomorrow's event comes first in the diary, so this blank row shows that it was passed
        // over.
        EXPECT_EQ(third, std::string(57, ' '));
        EXPECT_EQ(rig.shared.CalendarPickedDay, core::DateToDayNumber(2026, 12, 27));
        EXPECT_EQ(rig.tk->window.WindowDepth, 0);
    }
}

TEST(TodayPageTest, MissingOrOldDiaryOpensNoWindow) {
    struct Case {
        const char* name;
        const char* bytes;  // nullptr: no file
        int16_t status;
    } cases[] = {
        {"missing", nullptr, 1},
        {"previous layout", "2461400 Dentist of the old layout      ", 4},
    };
    for (const Case& c : cases) {
        UiRig rig;
        if (c.bytes) rig.write("NORVAN.FIL", c.bytes);
        int16_t status = 7;
        diary::ShowTodayPage(*rig.tk, "NORVAN.FIL", status);
        EXPECT_EQ(status, c.status) << c.name;
        // A screen of blanks and line ends alone gives npos, so a stray frame or message would
        // fail here.
        EXPECT_EQ(rig.Dump().find_first_not_of(" \n"), std::string::npos) << c.name;
        EXPECT_EQ(rig.shared.CalendarPickedDay, 0) << c.name;
    }
}

}  // namespace
