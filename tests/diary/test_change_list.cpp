// The change list: the one write when it is left (in list order, sorted, or
// none), and another user's change meanwhile.

#include <gtest/gtest.h>

#include "diary/change_list.h"
#include "diary/diary_rewrite.h"
#include "tests/diary/diary_rig.h"

namespace {

using namespace diary;
using diarytest::Rec;
using diarytest::Rig;

const std::string kEarly = Rec(1995, 5, 1, "10:00", "Meeting", "Diary", "E");
const std::string kLate = Rec(1995, 5, 1, "18:00", "Dinner", "Diary", "E");
const std::string kNext = Rec(1995, 5, 2, "00:00", "Dentist", "Health", "E");

TEST(SaveChangeListTest, WritesOnceInTheOrderTheChangeAsks) {
    struct Case {
        const char* name;
        ChangeMarks marks;
        std::string expected;
        std::vector<std::string> calls;
    } cases[] = {
        {"nothing changed", {}, kLate + kEarly + kNext, {}},
        {"a name: list order", {.NameChanged = 1},
         Rec(1995, 5, 1, "18:00", "Dinner", "Diary", "E") + kEarly +
             Rec(1995, 5, 2, "00:00", "Dentist Smith", "Health", "E"),
         {"notice:Done reorganizing file"}},
        {"an alarm: sorted", {.AlarmTimeChanged = 1},
         kEarly + kLate + Rec(1995, 5, 2, "00:00", "Dentist Smith", "Health", "E"),
         {"status:Sorting and reorganizing file", "notice:Done reorganizing file",
          "close status"}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Written out of order, as another program might have left it.
        const std::string file = kLate + kEarly + kNext;
        rig.write("NORVAN.FIL", file);
        std::string loaded = file;
        std::vector<DiaryRow> rows = RowsOfDiaryBytes(file, 0);
        rows[2].Name = "Dentist Smith";
        SaveChangeList(*rig.services, rows, c.marks, "NORVAN.FIL", loaded);
        EXPECT_EQ(rig.read("NORVAN.FIL"), c.expected) << c.name;
        EXPECT_EQ(rig.ui->calls, c.calls) << c.name;
    }
}

TEST(SaveChangeListTest, AnotherUsersAppendIsNotThrownAway) {
    Rig rig;
    rig.write("NORVAN.FIL", kEarly + kLate);
    std::string loaded = kEarly + kLate;
    std::vector<DiaryRow> rows = RowsOfDiaryBytes(loaded, 0);
    rows[0].Name = "Meeting moved";
    // Another user appends while the list is open.
    rig.write("NORVAN.FIL", kEarly + kLate + kNext);

    SaveChangeList(*rig.services, rows, {.NameChanged = 1}, "NORVAN.FIL", loaded);

    EXPECT_EQ(rig.read("NORVAN.FIL"), kEarly + kLate + kNext);
    EXPECT_EQ(rig.ui->messageBoxes, (std::vector<BoxRequest>{DiaryChangedBox()}));
    EXPECT_TRUE(rig.ui->noticeBoxes.empty());
}

}  // namespace
