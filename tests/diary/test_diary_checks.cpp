// The date, alarm-time and duplicate-alarm checks and the diary-full box.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "diary/diary_checks.h"
#include "platform/file.h"
#include "tests/diary/diary_rig.h"
#include "tests/support/table_cases.h"

namespace {

using namespace diary;
using diarytest::Rec;
using diarytest::Rig;
using testsupport::TestCase;

// Checks the tests an entry must pass before it is stored: its date, its alarm time and whether
// another event already holds the same alarm. The date and time checks are plain functions run
// over tables of input. The duplicate check reads real records through an open file and reports a
// clash both by its result and by a box. The last test covers the message for a full diary, whose
// chime comes before its box.
TEST(DateCheckTest, TypedDatesAsTheFormTestsThem) {
    // Day, month and the year typed: the year the check tries, and its
    // result (0 a date DOS takes).
    const TestCase<std::tuple<int16_t, int16_t, int16_t>, std::tuple<int16_t, int16_t>> cases[] = {
        {{25, 12, 0}, {1980, 0}},     // no year
        {{29, 2, 0}, {1980, 0}},      // 1980 is a leap year
        {{1, 1, 1801}, {2001, 0}},    {{15, 6, 1850}, {2050, 0}},  {{31, 12, 1898}, {2098, 0}},
        {{1, 1, 1899}, {1899, 255}},  {{1, 1, 1800}, {1800, 255}},
        {{1, 1, 1900}, {2000, 0}},    {{1, 1, 1950}, {2050, 0}},   {{31, 12, 1979}, {2079, 0}},
        {{1, 1, 1980}, {1980, 0}},    {{31, 12, 2099}, {2099, 0}}, {{1, 1, 2100}, {2100, 255}},
        {{1, 1, 85}, {85, 255}},      // a two-digit year is no year DOS takes
        {{30, 2, 1995}, {1995, 255}}, {{29, 2, 1996}, {1996, 0}},  {{29, 2, 1997}, {1997, 255}},
        {{31, 4, 1995}, {1995, 255}}, {{0, 1, 1995}, {1995, 255}}, {{1, 13, 1995}, {1995, 255}},
    };
    Rig rig;
    // Taken before the checks so that the end of the test can prove the clock still shows the same
    // date.
    const platform::DosDate before = rig.machine->clock().getDate();
    testsupport::ForEachCase(cases, [](const auto& typed, const auto& expected) {
        const auto& [day, month, typedYear] = typed;
        const auto& [expectedYear, result] = expected;
        // The year is first moved into a range DOS can take. No year becomes 1980, 1801 to 1898
        // gain 200 and 1900 to 1979 gain 100, so 1850 is tried as 2050 and 1950 also as 2050.
        // Others, such as 1899 or 85, pass unchanged and are then refused.
        const int16_t testYear = DateCheckYear(typedYear);
        EXPECT_EQ(testYear, expectedYear);
        // The day is judged in the moved year, not the typed one: 29 February without a year
        // passes because 1980 is a leap year. 255 stands for a refused date.
        EXPECT_EQ(ValidateDateViaDos(day, month, testYear), result);
    });
    // Nothing was set on trial.
    const platform::DosDate after = rig.machine->clock().getDate();
    EXPECT_EQ(after.year, before.year);
    EXPECT_EQ(after.month, before.month);
    EXPECT_EQ(after.day, before.day);
    // The offset would show a clock that had been set and put back, which comparing the dates
    // alone could miss.
    EXPECT_EQ(rig.machine->clock().offsetSeconds(), 0);
}

TEST(AlarmTimeTest, HourAndMinuteFlags) {
    // An alarm text: whether its hour and its minute are good.
    const TestCase<std::string, std::tuple<bool, bool>> cases[] = {
        {"00:00", {true, true}},  {"23:59", {true, true}},
        {"12.30", {true, true}},  // the middle is not looked at
        {"24:00", {false, true}}, {"12:60", {true, false}}, {"9:30 ", {false, true}},
        {"99:99", {false, true}}, {"ab:cd", {false, true}}, {"12:ab", {true, false}},
        {"", {false, true}},      {"1", {false, true}},
    };
    // At most one flag is lowered. When the hour is bad the minute is reported as good, even for
    // 99:99, so a caller learns about the minute only once the hour is right.
    testsupport::ForEachCase(cases, [](const std::string& text, const auto& expected) {
        const auto& [hourOk, minuteOk] = expected;
        // Each flag starts as the other answer, so that one left alone shows.
        bool hour = !hourOk, minute = !minuteOk;
        ValidateAlarmTime(text, hour, minute);
        EXPECT_EQ(hour, hourOk);
        EXPECT_EQ(minute, minuteOk);
    });
}

// A yearly event clashes from its first year on, so the one of 1960 counts in 1995 and the one of
// 1996 does not. A one-time event clashes on its own day alone. 00:00 means no alarm and never
// clashes with 08:00. The scan must not stop at a later day, because an appended record can stand
// behind it.
TEST(DuplicateAlarmTest, AgainstTheDiaryFile) {
    const int32_t may12 = core::DateToDayNumber(1995, 5, 12);
    struct Case {
        const char* label;
        std::string records;
        const char* clash;  // the clashing name, or "" for none
    } cases[] = {
        {"yearly birthday of 1960", Rec(1960, 5, 12, "08:00", "Birthday Anna", "Birthday", "J"),
         "Birthday Anna"},
        {"one-time of the year before", Rec(1994, 5, 12, "08:00", "Old meeting", "Diary", "E"), ""},
        {"same day without alarm", Rec(1995, 5, 12, "00:00", "No alarm", "Diary", "E"), ""},
        {"same day, other alarm", Rec(1995, 5, 12, "08:01", "Other", "Diary", "E"), ""},
        {"same day, same alarm", Rec(1995, 5, 12, "00:00", "First", "Diary", "E") +
                                     Rec(1995, 5, 12, "08:00", "Second", "Diary", "E"),
         "Second"},
        {"appended behind a later day", Rec(1995, 5, 13, "08:00", "Later", "Diary", "E") +
                                            Rec(1995, 5, 12, "08:00", "Appended", "Diary", "E"),
         "Appended"},
        {"yearly of a later year", Rec(1996, 5, 12, "08:00", "Not yet", "Birthday", "J"), ""},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.write("NORVAN.FIL", c.records);
        platform::File f = platform::File::Open(rig.dos(), "NORVAN.FIL", platform::Access::ReadWrite,
                                                platform::Share::DenyWrite);
        // The check is told how many records to read; it is given the count and the open file
        // separately.
        const int64_t count = f.recordCount(DIARY_RECORD_LENGTH);
        // True means that the alarm is free, false that the box has already been shown.
        const bool result = CheckDuplicateAlarmInFile(*rig.services, f, count, may12, "08:00");
        if (*c.clash == '\0') {
            EXPECT_TRUE(result) << c.label;
            EXPECT_TRUE(rig.ui->calls.empty()) << c.label;
        } else {
            EXPECT_FALSE(result) << c.label;
            ASSERT_EQ(rig.ui->messageBoxes.size(), 1u) << c.label;
            // The tones come before the box, so the user hears the clash before having to answer
            // it.
            EXPECT_EQ(rig.ui->calls.front(), "error tones");
            // The name is looked for with its padding, as the box shows the full 30-character
            // field from the record.
            EXPECT_NE(rig.ui->messageBoxes[0].Text.find(diarytest::Pad(c.clash, 30)),
                      std::string::npos)
                << c.label;
        }
        // A record count of 0 reads nothing.
        EXPECT_TRUE(CheckDuplicateAlarmInFile(*rig.services, f, 0, may12, "08:00"));
    }
}

TEST(DuplicateAlarmTest, ClashBoxText) {
    Rig rig;
    // Day first, so the box must read 12/05/1995.
    rig.shared.DateFormat = -1;
    rig.write("NORVAN.FIL", Rec(1960, 5, 12, "08:00", "Birthday Anna", "Birthday", "J"));
    platform::File f = platform::File::Open(rig.dos(), "NORVAN.FIL", platform::Access::Read,
                                            platform::Share::DenyWrite);
    // Asks about 1995 while the stored birthday is of 1960; the box has to name the day asked for,
    // not the record's own date.
    CheckDuplicateAlarmInFile(*rig.services, f, 1, core::DateToDayNumber(1995, 5, 12), "08:00");
    ASSERT_EQ(rig.ui->messageBoxes.size(), 1u);
    const BoxRequest& box = rig.ui->messageBoxes[0];
    // The bars separate the lines of the box. The last line is the alarm time, a blank and the
    // name padded to 30 characters.
    EXPECT_EQ(box.Text, "For date 12/05/1995 you have already set|the same alarm-time as follows:||"
                        "08:00 Birthday Anna                 ");
    EXPECT_EQ(box.Area, (toolkit::Rect{17, 18, 22, 62}));
    EXPECT_EQ(box.Colours, BoxColours::WhiteOnRed);
}

TEST(DiaryFullTest, ChimeThenBox) {
    Rig rig;
    rig.shared.SoundOn = 0;  // the chime sounds all the same
    ShowDiaryFullMessage(*rig.services);
    ASSERT_FALSE(rig.machine->toneLog().empty());
    EXPECT_EQ(rig.machine->toneLog().front().kind, platform::ToneRecord::Kind::Chime);
    ASSERT_EQ(rig.ui->messageBoxes.size(), 1u);
    const std::string& text = rig.ui->messageBoxes[0].Text;
    // Searching backwards from position 0 can match only at the very start, so this checks how the
    // text begins.
    EXPECT_EQ(text.rfind("                      ATTENTION!||The maximum number", 0), 0u);
    EXPECT_NE(text.find("on disk in ASCII-format (NORVAN.HIS).||Procedure is aborted...."),
              std::string::npos);
}

}  // namespace
