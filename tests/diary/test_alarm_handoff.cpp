// The alarm hand-off file ~~~1.ALM: what is collected, the file's bytes, the
// boxes after the exit writer, and files that cannot be written.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "diary/alarm_handoff.h"
#include "platform/dos_test_seam.h"
#include "platform/runtime_failure.h"
#include "tests/diary/diary_rig.h"
#include "tests/support/table_cases.h"

namespace {

using namespace diary;
using diarytest::Pad;
using diarytest::Rec;
using diarytest::Rig;
using testsupport::TestCase;

// The rig's clock stands at 27 December 2026, 10:00.
std::string Today(const std::string& alarm, const std::string& name) {
    return Rec(2026, 12, 27, alarm, name, "Diary", "E");
}
// One entry of the hand-off file: a time of 5 characters and a name padded to 30, 35 bytes with
// nothing between entries, so expected files are plain concatenations.
std::string Entry(const std::string& alarm, const std::string& name) {
    return alarm + Pad(name, 30);
}

// Only 10:01 and 18:00 are left at 10:00: an alarm of the current minute counts as passed, and a
// yearly record dated last year is not carried over to today. The diary holds 18:00 before 10:01,
// so the expected file also proves the sorting by time.
TEST(AlarmHandOffTest, CollectsTodaysAlarmsStillToCome) {
    Rig rig;
    rig.shared.AlarmListChanged = true;
    rig.write("NORVAN.FIL",
              Rec(2025, 12, 27, "11:00", "Yearly of last year", "Birthday", "J") +
                  Today("00:00", "No alarm") + Today("09:59", "Passed") +
                  Today("10:00", "This minute") + Today("18:00", "Evening") +
                  Today("10:01", "Next minute") + Rec(2026, 12, 28, "11:00", "Tomorrow", "Diary", "E"));
    HandOffAlarms(*rig.services, "NORVAN.FIL", "ALARMS.ALM", false);
    EXPECT_EQ(rig.read("ALARMS.ALM"), Entry("10:01", "Next minute") + Entry("18:00", "Evening"));
}

// Nine alarms keep their slots and each later one lands in the tenth, so 10:10 and 10:11 are
// overwritten and 10:12 remains. The file then holds 10 entries, 350 bytes.
TEST(AlarmHandOffTest, TwelveAlarmsLeaveTenWithTheLastInSlotTen) {
    Rig rig;
    rig.shared.AlarmListChanged = true;
    std::string diaryBytes, expected;
    for (int i = 1; i <= 12; ++i) {
        // The added zero keeps the time at five characters: 5 gives "10:05" and 12 gives "10:12".
        const std::string alarm = "10:" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        diaryBytes += Today(alarm, "Alarm " + std::to_string(i));
        if (i <= 9 || i == 12) expected += Entry(alarm, "Alarm " + std::to_string(i));
    }
    rig.write("NORVAN.FIL", diaryBytes);
    HandOffAlarms(*rig.services, "NORVAN.FIL", "C:\\~~~1.ALM", false);
    EXPECT_EQ(rig.read("~~~1.ALM"), expected);
}

// The third flag matters only when no resident program is present: it then drops the box for
// written alarms. With the resident program there is a box in every row, and the count only picks
// between the removed and the changed wording.
TEST(AlarmHandOffTest, BoxByAlarmsResidentProgramAndReporter) {
    // The alarms written, the resident program and the reporter's F3: the
    // box's first line ("" for no box).
    const TestCase<std::tuple<int16_t, bool, bool>, std::string> cases[] = {
        {{0, false, false}, ""},
        {{0, false, true}, ""},
        {{0, true, false}, "You have removed all current alarm-events for"},
        {{0, true, true}, "You have removed all current alarm-events for"},
        {{1, false, false}, "You have set one or more Alarm-events for this"},
        {{3, false, true}, ""},
        {{1, true, false}, "You have changed or added one or more"},
        {{2, true, true}, "You have changed or added one or more"},
    };
    testsupport::ForEachCase(cases, [](const auto& input, const std::string& firstLine) {
        const auto& [written, resident, continued] = input;
        const auto box = HandOffBox(written, resident, continued);
        // A case without a box ends here, before the optional is dereferenced.
        if (firstLine.empty()) {
            EXPECT_FALSE(box.has_value());
            return;
        }
        ASSERT_TRUE(box.has_value());
        // The bar separates the lines of a box text, so the part before the first one is the first
        // line.
        EXPECT_EQ(box->Text.substr(0, box->Text.find('|')), firstLine);
        EXPECT_EQ(box->Colours, BoxColours::WhiteOnLightGreen);
        EXPECT_EQ(box->Area, (toolkit::Rect{8, 12, 16, 65}));
    });
    EXPECT_EQ(HandOffBox(1, false, false)->Text,
              "You have set one or more Alarm-events for this|particular day.|"
              "Norvane currently has written all events|to the interface-file. Make sure you do not|"
              "forget to envoke Chimetta by 'CHIMETTA'.");
}

// The old file must survive when today's alarms did not change or the diary is missing, and must
// go when the diary was read but gave no alarm. An empty diary removes the file without a box even
// with the resident program, while a diary whose records carry no alarm does bring one.
TEST(AlarmHandOffTest, WhenNothingIsToBeDone) {
    struct Case {
        const char* label;
        bool changed;
        bool diary;
        std::string diaryBytes;
        bool resident;
        bool fileAfter;
        size_t boxes;
    } cases[] = {
        {"no change of today's alarms", false, true, Today("18:00", "Evening"), false, true, 0},
        {"diary missing", true, false, "", true, true, 0},
        {"empty diary", true, true, "", true, false, 0},
        {"all removed, resident", true, true, Today("00:00", "No alarm"), true, false, 1},
        {"all removed, not resident", true, true, Today("00:00", "No alarm"), false, false, 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.shared.AlarmListChanged = c.changed;
        rig.shared.ResidentAlarmPresent = c.resident;
        // An old collection is put there first, so that a file left alone and a file deleted can
        // be told apart afterwards.
        rig.write("~~~1.ALM", Entry("12:00", "Old alarm"));
        // Skipping the write leaves the diary missing, which is a different case from a diary of
        // no bytes.
        if (c.diary) rig.write("NORVAN.FIL", c.diaryBytes);
        HandOffAlarms(*rig.services, "NORVAN.FIL", "C:\\~~~1.ALM", false);
        EXPECT_EQ(rig.exists("~~~1.ALM"), c.fileAfter) << c.label;
        if (c.fileAfter) {
            EXPECT_EQ(rig.read("~~~1.ALM"), Entry("12:00", "Old alarm")) << c.label;
        }
        EXPECT_EQ(rig.ui->messageBoxes.size(), c.boxes) << c.label;
    }
}

// Two obstacles, two codes: a lock held by another user gives permission denied, a read-only
// attribute gives a path access failure. Either way the diary and the old collection keep their
// bytes.
TEST(AlarmHandOffTest, HandOffFileThatCannotBeReplaced) {
    for (bool locked : {false, true}) {
        Rig rig;
        rig.shared.AlarmListChanged = true;
        const std::string diaryBytes = Today("18:00", "Evening");
        rig.write("NORVAN.FIL", diaryBytes);
        rig.write("~~~1.ALM", Entry("12:00", "Old alarm"));
        if (locked) {
            ASSERT_EQ(platform::DosTestSeam(rig.dos()).holdLockAsOtherUser("C:\\~~~1.ALM"), 0);
        } else {
            ASSERT_EQ(rig.dos().setAttributes("C:\\~~~1.ALM", platform::fileattr::ReadOnly), 0);
        }
        // A run that throws nothing leaves 0 here, so the comparison below then fails too.
        int code = 0;
        try {
            HandOffAlarms(*rig.services, "NORVAN.FIL", "C:\\~~~1.ALM", false);
        } catch (const platform::RuntimeFailure& f) {
            code = f.code();
        }
        EXPECT_EQ(code, locked ? platform::FAIL_PERMISSION_DENIED : platform::FAIL_PATH_ACCESS);
        // The lock is released before the files are read back.
        platform::DosTestSeam(rig.dos()).releaseOtherUserLocks();
        EXPECT_EQ(rig.read("NORVAN.FIL"), diaryBytes);
        EXPECT_EQ(rig.read("~~~1.ALM"), Entry("12:00", "Old alarm"));
    }
}

TEST(AlarmHandOffTest, RunCutShortBeforeTheNewCollectionLeavesTheOldFile) {
    // The diary another user holds locked fails the exit writer's reading:
    // the hand-off file still holds the last collection, not nothing.
    Rig rig;
    rig.shared.AlarmListChanged = true;
    rig.write("NORVAN.FIL", Today("18:00", "Evening"));
    rig.write("~~~1.ALM", Entry("12:00", "Old alarm"));
    ASSERT_EQ(platform::DosTestSeam(rig.dos()).holdLockAsOtherUser("C:\\NORVAN.FIL"), 0);
    EXPECT_THROW(HandOffAlarms(*rig.services, "NORVAN.FIL", "C:\\~~~1.ALM", false),
                 platform::RuntimeFailure);
    platform::DosTestSeam(rig.dos()).releaseOtherUserLocks();
    EXPECT_EQ(rig.read("~~~1.ALM"), Entry("12:00", "Old alarm"));
    // The second run shows that the failed one left AlarmListChanged set: with the flag cleared,
    // the old file would have stayed.
    HandOffAlarms(*rig.services, "NORVAN.FIL", "C:\\~~~1.ALM", false);
    EXPECT_EQ(rig.read("~~~1.ALM"), Entry("18:00", "Evening"));
}

}  // namespace
