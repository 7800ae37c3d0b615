// Diaries that hold no proper records: garbage bytes, records of the wrong
// length, keys that are no numbers and dates out of range. Nothing may
// crash, and nothing may change or lose a record.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "diary/alarm_handoff.h"
#include "diary/diary_checks.h"
#include "diary/diary_rewrite.h"
#include "diary/report_scan.h"
#include "platform/file.h"
#include "tests/diary/diary_rig.h"

namespace {

using namespace diary;
using diarytest::Pad;
using diarytest::Rec;
using diarytest::Rig;

// Builds 34 whole records. The seed is fixed, so a failure repeats with the same library, but the
// standard leaves the distribution's algorithm open and another library may give other bytes. The
// hand-made records with bad keys keep the layout of 7 + 5 + 30 + 20 + 1 = 63 bytes, so only their
// contents are wrong.
std::string BadDiary() {
    std::mt19937 rng(1996);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes;
    for (int i = 0; i < 20 * 63; ++i) bytes += static_cast<char>(byte(rng));
    // Keys that are no numbers or name no date the diary holds.
    for (const char* key : {"abcdefg", "-999999", "0000000", "9999999", "2099999", "  12 3x",
                            "1.5e+99", "\0\0\0\0\0\0\0"})
        bytes += std::string(key, 7) + "25:99" + Pad("Bad key", 30) + Pad("Diary", 20) + "X";
    bytes += Rec(1700, 6, 1, "12:00", "Before 1800", "Diary", "J");
    bytes += Rec(2026, 12, 27, "11:00", "Good today", "Diary", "E");
    // Records of 62 bytes run out of step with the layout.
    for (int i = 0; i < 5; ++i) bytes += Rec(2026, 12, 27, "12:00", "Short", "Diary", "E").substr(1);
    // Rounds down to whole records: 30 full ones and five of 62 bytes make 2200 bytes, which are
    // cut to 34 * 63 = 2142.
    bytes.resize(bytes.size() / 63 * 63, '#');
    return bytes;
}

// Makes two diaries comparable whatever their record order, with duplicates still counted. A tail
// shorter than 63 bytes is left out, so a caller has to compare the sizes as well.
std::vector<std::string> SortedRecords(const std::string& bytes) {
    std::vector<std::string> records;
    for (size_t at = 0; at + 63 <= bytes.size(); at += 63) records.push_back(bytes.substr(at, 63));
    std::sort(records.begin(), records.end());
    return records;
}

// Every mode runs against four dates, among them a new year and both ends of a wide range of
// years. The checks are on shape only: fixed line and row lengths and the limit on alarms, since
// random records have no known right text.
TEST(BadInputTest, ReportScanTakesEveryRecordAsItComes) {
    const std::string bytes = BadDiary();
    for (const ReportMode mode : {ReportMode::Boot, ReportMode::LookBack, ReportMode::LookAhead}) {
        for (const platform::DosDate& today :
             {platform::DosDate{2026, 12, 27, 0}, platform::DosDate{2027, 1, 1, 0},
              platform::DosDate{2099, 12, 31, 0}, platform::DosDate{1980, 1, 1, 0}}) {
            ReportScanState st;
            SetUpReportScan("ZV9", mode, today, st);
            const std::vector<ReportLine> lines =
                SelectReportLines(bytes, mode, "DIARY", -1, today, "10:00", st);
            for (const ReportLine& l : lines) EXPECT_EQ(l.Text.size(), REPORT_LINE_LENGTH);
            std::vector<ReportLine> sorted = lines;
            SortReportLines(sorted, 0);
            for (const std::string& row : BuildReporterRows(sorted))
                EXPECT_EQ(row.size(), REPORTER_ROW_LENGTH);
            EXPECT_LE(st.Alarms.Count, MAX_TODAY_ALARMS);
        }
    }
}

// Of all the records only "Good today" at 11:00 may reach the hand-off file; the keys with the
// time 25:99 and the records out of step must not.
TEST(BadInputTest, BootRunAndHandOffLeaveTheDiary) {
    Rig rig;
    rig.shared.MakeAlarm = -1;
    rig.shared.AlarmListChanged = true;
    const std::string bytes = BadDiary();
    rig.write("NORVAN.FIL", bytes);
    ReportRequest req{"ZV9", "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "", 0, 0, 0};
    ReportScanState st;
    ScanDiaryForReport(*rig.services, req, st);
    EXPECT_EQ(rig.read("~~~1.ALM"), "11:00" + Pad("Good today", 30));
    // The boot scan has already written the file. AlarmListChanged is set, so this collects again
    // and must arrive at the same 35 bytes.
    HandOffAlarms(*rig.services, "NORVAN.FIL", "C:\\~~~1.ALM", 0);
    EXPECT_EQ(rig.read("~~~1.ALM"), "11:00" + Pad("Good today", 30));
    EXPECT_EQ(rig.read("NORVAN.FIL"), bytes);
}

TEST(BadInputTest, SortKeepsEveryRecordByteForByte) {
    Rig rig;
    const std::string bytes = BadDiary();
    rig.write("NORVAN.FIL", bytes);
    SortDiaryFile(*rig.services, "NORVAN.FIL");
    const std::string after = rig.read("NORVAN.FIL");
    // Needed beside the next check, which would not notice a few stray bytes at the end.
    EXPECT_EQ(after.size(), bytes.size());
    EXPECT_EQ(SortedRecords(after), SortedRecords(bytes));
}

// Loading and rewriting without an edit must give back the same bytes in the same order, even for
// records that cannot be understood.
TEST(BadInputTest, ListRewritesKeepEveryRecordByteForByte) {
    Rig rig;
    const std::string bytes = BadDiary();
    rig.write("NORVAN.FIL", bytes);
    std::string loaded = bytes;
    std::vector<DiaryRow> rows = LoadDiaryRows(rig.dos(), "NORVAN.FIL", 0);
    RewriteDiaryFromRows(*rig.services, rows, "NORVAN.FIL", loaded);
    EXPECT_EQ(rig.read("NORVAN.FIL"), bytes);
    rows = LoadDiaryRows(rig.dos(), "NORVAN.FIL", -1);
    // These rows were loaded with -1 and go through the conversion before the rewrite. Keys that
    // name no date must come out of it as the bytes they were.
    ConvertRowDatesToKeys(rows, -1);
    RewriteDiaryAfterChange(*rig.services, rows, "NORVAN.FIL", loaded);
    EXPECT_EQ(rig.read("NORVAN.FIL"), bytes);
}

// The results of the check are not looked at, as garbage has no known answer. What counts is that
// no call throws and that the diary is unchanged.
TEST(BadInputTest, DuplicateCheckOverGarbage) {
    Rig rig;
    const std::string bytes = BadDiary();
    rig.write("NORVAN.FIL", bytes);
    platform::File f = platform::File::Open(rig.dos(), "NORVAN.FIL", platform::Access::Read,
                                            platform::Share::DenyWrite);
    // The count may run past the file: records beyond its end read as empty.
    for (int32_t day : {0, 2461402, 2488069, -1})
        CheckDuplicateAlarmInFile(*rig.services, f, f.recordCount(63) + 3, day, "25:99");
    // The file is closed before the diary is read back through the rig.
    f.close();
    EXPECT_EQ(rig.read("NORVAN.FIL"), bytes);
}

// Whatever the options hold, the scan may look ahead 0 to 9 days and start at most 9 days before
// today, never after it. A length of 0 covers empty options too.
TEST(BadInputTest, OptionsOfAnyCharacters) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> len(0, 12), byte(0, 255);
    for (int i = 0; i < 500; ++i) {
        std::string options;
        // The length is drawn once, in the loop's first part, and then counted down.
        for (int n = len(rng); n > 0; --n) options += static_cast<char>(byte(rng));
        ReportScanState st;
        SetUpReportScan(options, ReportMode::Boot, {2026, 12, 27, 0}, st);
        EXPECT_GE(st.LookAheadDays, 0);
        EXPECT_LE(st.LookAheadDays, 9);
        EXPECT_GE(st.ReportFromDay, st.Today - 9);
        EXPECT_LE(st.ReportFromDay, st.Today);
    }
}

}  // namespace
