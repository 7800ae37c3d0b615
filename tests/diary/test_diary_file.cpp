// The diary record layout, day keys, record counts, display dates and the
// layout check.

#include <gtest/gtest.h>

#include "diary/diary_file.h"
#include "tests/diary/diary_rig.h"

namespace {

using namespace diary;
using diarytest::Rec;
using diarytest::Rig;

TEST(DiaryRecordTest, RecordIsByteExact) {
    EXPECT_EQ(Rec(1994, 12, 24, "00:00", "Christmas shopping", "Diary", "E"),
              "244971100:00Christmas shopping            Diary               E");

    // A text longer than its field is cut, so no record grows.
    DiaryRecord r = DiaryRecord::FromBytes(Rec(1994, 12, 24, "08:15", "n", "i", "J"));
    r.Name = std::string(45, 'N');
    r.Item = "A very long item name indeed";
    r.AlarmTime = "08:15:30";
    const std::string bytes = r.ToBytes();
    ASSERT_EQ(bytes.size(), DIARY_RECORD_LENGTH);
    EXPECT_EQ(bytes, "244971108:15" + std::string(30, 'N') + "A very long item nam" + "J");
}

TEST(DiaryRecordTest, DayKeysOfEntries) {
    struct Case {
        int y, m, d;
        const char* key;
    } cases[] = {
        {1994, 12, 24, "2449711"}, {1800, 1, 1, "2378497"}, {1900, 12, 25, "2415379"},
        {2000, 1, 1, "2451545"},   {2099, 12, 31, "2488069"},
    };
    for (const Case& c : cases) {
        const std::string rec = Rec(c.y, c.m, c.d, "00:00", "x", "Diary", "E");
        EXPECT_EQ(rec.substr(0, 7), c.key) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(DiaryRecord::FromBytes(rec).DayNumber(), std::stoi(c.key));
    }
}

TEST(DiaryRecordTest, RecordCounts) {
    struct Case {
        int64_t length, counted, whole;
    } cases[] = {{0, 0, 0}, {31, 0, 0}, {32, 1, 0}, {63, 1, 1}, {94, 1, 1}, {125, 2, 1}, {126, 2, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(DiaryRecordCount(c.length), c.counted) << c.length;
        EXPECT_EQ(WholeRecordCount(static_cast<size_t>(c.length)), c.whole) << c.length;
    }
}

TEST(DiaryRecordTest, TextValueReadsNumbersAsTheFileHoldsThem) {
    struct Case {
        const char* text;
        double value;
        int32_t rounded;
    } cases[] = {
        {"2449711", 2449711, 2449711}, {"  12", 12, 12}, {"1 2", 12, 12}, {"-5", -5, -5},
        {"12.5", 12.5, 12},            {"13.5", 13.5, 14}, {"12:30", 12, 12}, {"abc", 0, 0},
        {"", 0, 0},                    {"7x9", 7, 7},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TextValue(c.text), c.value) << c.text;
        EXPECT_EQ(RoundedValue(c.text), c.rounded) << c.text;
    }
}

TEST(DisplayDateTest, TextOfADayAndBack) {
    const std::string marker(PINBOARD_MARKER);
    struct Case {
        int32_t day;
        int16_t format;
        std::string text;
    } cases[] = {
        {2449711, -1, "24/12/1994"}, {2449711, 0, "12/24/1994"},
        {2415379, -1, "25/12     "}, {2415379, 0, "12/25     "},
        {2488069, -1, marker},       {2487870, 0, marker},  // 15 June 2099
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisplayDateText(c.day, c.format), c.text) << c.day;
        if (c.text != marker) {
            EXPECT_EQ(DisplayDateToDayNumber(c.text, c.format), c.day) << c.text;
        }
    }
    EXPECT_EQ(DisplayDateToDayNumber("31/02/1995", -1), 2449780);  // runs on into March
    EXPECT_EQ(DisplayDateToDayNumber("xx/yy/zzzz", -1), -1);
}

TEST(DisplayDateTest, ConvertRowDatesToKeys) {
    struct Case {
        std::string text;
        int16_t format;
        const char* key;
    } cases[] = {
        {"12/25/1994", 0, " 2449712"},
        {std::string(PINBOARD_MARKER), 0, " 2488069"},
        {std::string(PINBOARD_MARKER), -1, " 2488069"},
        {"12/25     ", 0, " 2415379"},  // no year: 1900
        {"25/12/0000", -1, " 2444599"},  // a year that reads 0 is 1980
        {"25/13/1994", -1, "-1"},
    };
    for (const Case& c : cases) {
        DiaryRow row;
        row.DateText = c.text;
        ConvertRowDatesToKeys(std::span<DiaryRow>(&row, 1), c.format);
        EXPECT_EQ(row.DateText, c.key) << c.text;
    }
}

TEST(DiaryFileTest, LoadsWholeRecordsAsRows) {
    Rig rig;
    rig.write("NORVAN.FIL", Rec(1994, 12, 24, "00:00", "Christmas shopping", "Diary", "E") +
                                Rec(2099, 12, 31, "00:00", "Stamps", "Pinboard", "J") +
                                std::string(40, '7'));
    const std::vector<DiaryRow> rows = LoadDiaryRows(rig.dos(), "NORVAN.FIL", -1);
    ASSERT_EQ(rows.size(), 2u);  // the trailing fragment is no row
    EXPECT_EQ(rows[0].RecordNo, 1);
    EXPECT_EQ(rows[0].DateText, "24/12/1994");
    EXPECT_EQ(rows[0].Name, diarytest::Pad("Christmas shopping", 30));
    EXPECT_EQ(rows[0].Frequency, "E");
    EXPECT_EQ(rows[1].RecordNo, 2);
    EXPECT_EQ(rows[1].DateText, std::string(PINBOARD_MARKER));
}

TEST(DiaryFileTest, CheckDiaryLayout) {
    struct Case {
        const char* label;
        std::string bytes;  // empty label "missing": no file
        int16_t status;
    } cases[] = {
        {"missing", "", 7},
        {"five bytes", "24497", 7},
        {"current", Rec(1994, 12, 24, "08:00", "x", "Diary", "E"), 0},
        {"no colon at byte 10", "2449711Christmas", core::STATUS_OLD_DIARY_LAYOUT},
        {"six bytes", "244971", core::STATUS_OLD_DIARY_LAYOUT},
    };
    for (const Case& c : cases) {
        Rig rig;
        if (std::string(c.label) != "missing") rig.write("NORVAN.FIL", c.bytes);
        int16_t status = 7;
        CheckDiaryLayout(rig.dos(), "NORVAN.FIL", status);
        EXPECT_EQ(status, c.status) << c.label;
    }
}

}  // namespace
