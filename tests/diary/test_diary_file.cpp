// The diary record layout, day keys, record counts, display dates and the
// layout check.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "diary/diary_file.h"
#include "tests/diary/diary_rig.h"
#include "tests/support/table_cases.h"

namespace {

using namespace diary;
using testsupport::TestCase;
using diarytest::Rec;
using diarytest::Rig;

TEST(DiaryRecordTest, RecordIsByteExact) {
    // A record is 63 bytes without separators: 7 for the day key, 5 for the alarm, 30 for the
    // name, 20 for the item, 1 for the frequency. Shorter texts are padded with blanks on the
    // right.
    EXPECT_EQ(Rec(1994, 12, 24, "00:00", "Christmas shopping", "Diary", "E"),
              "244971100:00Christmas shopping            Diary               E");

    // A text longer than its field is cut, so no record grows.
    DiaryRecord r = DiaryRecord::FromBytes(Rec(1994, 12, 24, "08:15", "n", "i", "J"));
    // The 45 letters come back as 30, the item stops after 20 characters at "nam", and the alarm
    // loses its ":30" to fit 5.
    r.Name = std::string(45, 'N');
    r.Item = "A very long item name indeed";
    r.AlarmTime = "08:15:30";
    const std::string bytes = r.ToBytes();
    ASSERT_EQ(bytes.size(), DIARY_RECORD_LENGTH);
    EXPECT_EQ(bytes, "244971108:15" + std::string(30, 'N') + "A very long item nam" + "J");
}

TEST(DiaryRecordTest, DayKeysOfEntries) {
    // The date of an entry and the key its record starts with.
    const TestCase<std::tuple<int, int, int>, std::string> cases[] = {
        {{1994, 12, 24}, "2449711"}, {{1800, 1, 1}, "2378497"}, {{1900, 12, 25}, "2415379"},
        {{2000, 1, 1}, "2451545"},   {{2099, 12, 31}, "2488069"},
    };
    testsupport::ForEachCase(cases, [](const auto& date, const std::string& key) {
        const auto& [y, m, d] = date;
        const std::string rec = Rec(y, m, d, "00:00", "x", "Diary", "E");
        EXPECT_EQ(rec.substr(0, 7), key);
        EXPECT_EQ(DiaryRecord::FromBytes(rec).DayNumber(), std::stoi(key));
    });
}

TEST(DiaryRecordTest, RecordCounts) {
    // A length: the records counted (a part of more than half a record
    // among them), and the whole records.
    const TestCase<int64_t, std::tuple<int64_t, int64_t>> cases[] = {
        {0, {0, 0}},  {31, {0, 0}},  {32, {1, 0}},  {63, {1, 1}},
        {94, {1, 1}}, {125, {2, 1}}, {126, {2, 2}},
    };
    testsupport::ExpectEach(cases, [](int64_t length) {
        return std::tuple{DiaryRecordCount(length), WholeRecordCount(static_cast<size_t>(length))};
    });
}

TEST(DiaryRecordTest, ValueSkippingBlanksReadsNumbersAsTheFileHoldsThem) {
    // A text: its value, and the value rounded.
    const TestCase<std::string, std::tuple<double, int32_t>> cases[] = {
        {"2449711", {2449711, 2449711}}, {"  12", {12, 12}},     {"1 2", {12, 12}},
        {"-5", {-5, -5}},                {"12.5", {12.5, 12}},   {"13.5", {13.5, 14}},
        {"12:30", {12, 12}},             {"abc", {0, 0}},        {"", {0, 0}},
        {"7x9", {7, 7}},
    };
    testsupport::ForEachCase(cases, [](const std::string& text, const auto& expected) {
        EXPECT_DOUBLE_EQ(ValueSkippingBlanks(text), std::get<0>(expected));
        EXPECT_EQ(RoundedValue(text), std::get<1>(expected));
    });
}

TEST(DisplayDateTest, TextOfADayAndBack) {
    const std::string marker(PINBOARD_MARKER);
    // A day number and the date format: the date's text, which (but for the
    // pinboard's marker) reads back as the day.
    const TestCase<std::tuple<int32_t, int16_t>, std::string> cases[] = {
        {{2449711, -1}, "24/12/1994"}, {{2449711, 0}, "12/24/1994"},
        {{2415379, -1}, "25/12     "}, {{2415379, 0}, "12/25     "},
        {{2488069, -1}, marker},       {{2487870, 0}, marker},  // 15 June 2099
    };
    testsupport::ForEachCase(cases, [&](const auto& input, const std::string& text) {
        const auto& [day, format] = input;
        EXPECT_EQ(DisplayDateText(day, format), text);
        if (text != marker) {
            EXPECT_EQ(DisplayDateToDayNumber(text, format), day);
        }
    });
    EXPECT_EQ(DisplayDateToDayNumber("31/02/1995", -1), 2449780);  // runs on into March
    EXPECT_EQ(DisplayDateToDayNumber("xx/yy/zzzz", -1), -1);
}

TEST(DisplayDateTest, ConvertRowDatesToKeys) {
    // A row's date text and the date format: the key that takes its place.
    const TestCase<std::tuple<std::string, int16_t>, std::string> cases[] = {
        {{"12/25/1994", 0}, " 2449712"},
        {{std::string(PINBOARD_MARKER), 0}, " 2488069"},
        {{std::string(PINBOARD_MARKER), -1}, " 2488069"},
        {{"12/25     ", 0}, " 2415379"},   // no year: 1900
        {{"25/12/0000", -1}, " 2444599"},  // a year that reads 0 is 1980
        {{"25/13/1994", -1}, "-1"},
    };
    testsupport::ExpectEach(cases, [](const std::string& text, int16_t format) {
        DiaryRow row;
        row.DateText = text;
        ConvertRowDatesToKeys(std::span<DiaryRow>(&row, 1), format);
        return row.DateText;
    });
}

TEST(DiaryFileTest, LoadsWholeRecordsAsRows) {
    Rig rig;
    rig.write("NORVAN.FIL", Rec(1994, 12, 24, "00:00", "Christmas shopping", "Diary", "E") +
                                Rec(2099, 12, 31, "00:00", "Stamps", "Pinboard", "J") +
                                std::string(40, '7'));
    // The 166 bytes would round up to 3 records (2.63), so the loader has to go by whole records.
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
