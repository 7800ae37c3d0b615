// Carry-through's series and its single write of the diary: the days a
// series steps to, the file byte for byte afterwards, the record limit, the
// events a series cannot start from, and what another user's change or a
// failure part-way leaves.

#include <gtest/gtest.h>

#include <filesystem>

#include "diary/carry_through.h"
#include "diary/diary_checks.h"
#include "diary/diary_rewrite.h"
#include "platform/dos_test_seam.h"
#include "platform/runtime_failure.h"
#include "tests/diary/diary_rig.h"
#include "tests/support/table_cases.h"

namespace {

using namespace diary;
using diarytest::Rec;
using diarytest::Rig;
using testsupport::TestCase;

// Checks a carry-through in two stages: first the pure calculation that turns a start day, period,
// interval and until day into a list of copy days, then the single write that puts the list's rows
// and those copies on disk. The write tests load a diary into rows, keep the bytes it was loaded
// from, change rows or flags, and compare the resulting file byte for byte. The boxes, status
// texts and changed flags show what the user and the caller are told. The kept bytes matter as
// much as the rows, because the write refuses when the file no longer matches them.
int32_t Day(int year, int month, int day) {
    return core::DateToDayNumber(static_cast<int16_t>(year), static_cast<int16_t>(month),
                                 static_cast<int16_t>(day));
}

struct Date {
    int year, month, day;
};

// Each copy is counted from the start day, not from the copy before. From 31 January, one month on
// is 31 February, which runs over to 3 March, while two months on is 31 March again. Stepping from
// the previous copy would lose the 31st for good. The yearly case asks for an interval of 5 and
// still gets one copy a year, so the interval has no effect there.
TEST(CarryThroughDaysTest, StepsAsTheSeriesAsks) {
    struct Case {
        const char* name;
        CarryPeriod period;
        int interval;
        Date start, until;
        // The start day itself is not listed, since the event already stands in the diary.
        std::vector<Date> copies;
    } cases[] = {
        {"weekly in May", CarryPeriod::Week, 1, {1995, 5, 1}, {1995, 5, 31},
         {{1995, 5, 8}, {1995, 5, 15}, {1995, 5, 22}, {1995, 5, 29}}},
        {"monthly from 31 January", CarryPeriod::Month, 1, {1995, 1, 31}, {1995, 12, 31},
         {{1995, 3, 3}, {1995, 3, 31}, {1995, 5, 1}, {1995, 5, 31}, {1995, 7, 1}, {1995, 7, 31},
          {1995, 8, 31}, {1995, 10, 1}, {1995, 10, 31}, {1995, 12, 1}, {1995, 12, 31}}},
        {"every 14 months", CarryPeriod::Month, 14, {1995, 11, 15}, {1997, 12, 31},
         {{1997, 1, 15}}},
        {"yearly from 29 February", CarryPeriod::Year, 5, {1996, 2, 29}, {2001, 12, 31},
         {{1997, 3, 1}, {1998, 3, 1}, {1999, 3, 1}, {2000, 2, 29}, {2001, 3, 1}}},
        {"every third day, the until day included", CarryPeriod::Day, 3, {1995, 6, 1},
         {1995, 6, 7}, {{1995, 6, 4}, {1995, 6, 7}}},
        {"the first step past the until day", CarryPeriod::Month, 1, {1995, 12, 1},
         {1995, 12, 31}, {}},
        {"stops before the pinboard year", CarryPeriod::Month, 2, {2098, 6, 15}, {2099, 12, 31},
         {{2098, 8, 15}, {2098, 10, 15}, {2098, 12, 15}}},
    };
    for (const Case& c : cases) {
        // The until day is inclusive: from 1 June in steps of 3, 7 June is still booked when it is
        // the until day. The pinboard year 2099 ends a series earlier, so 15 February 2099 is
        // dropped although it lies before the until day.
        const CarrySeries series{c.period, c.interval, Day(c.start.year, c.start.month, c.start.day),
                                 Day(c.until.year, c.until.month, c.until.day)};
        std::vector<int32_t> expected;
        for (const Date& d : c.copies) expected.push_back(Day(d.year, d.month, d.day));
        // Room for 1800 copies is more than these series need, so the dates alone end them.
        EXPECT_EQ(CarryThroughDays(series, 1800), expected) << c.name;
    }
    // At most as many as there is room for.
    EXPECT_EQ(CarryThroughDays({CarryPeriod::Day, 1, Day(1995, 1, 1), Day(1995, 12, 31)}, 2),
              (std::vector<int32_t>{Day(1995, 1, 2), Day(1995, 1, 3)}));
}

// A series needs a real day to count from. An event without a year, a pinboard entry and an
// impossible date all answer -1, and a day typed into 2099 is treated like the pinboard.
TEST(CarryThroughDaysTest, OnlyEventsWithAFullDateStartASeries) {
    const int32_t may = Day(1995, 5, 1);
    // A row's date text and the day a series starts from (-1: none).
    const TestCase<std::string, int32_t> cases[] = {
        {"01/05/1995", may},
        {"25/12     ", -1},                      // no year
        {std::string(PINBOARD_MARKER), -1},      // a pinboard note
        {"15/06/2099", -1},                      // typed into the pinboard year
        {"31/13/1995", -1},                      // no date at all
    };
    testsupport::ExpectEach(cases, [](const std::string& dateText) {
        DiaryRow row;
        row.DateText = dateText;
        return CarryThroughStartDay(row, -1);
    });
}

// Holds what the change list would own between loading and writing: the rows, the bytes they came
// from and the two changed flags. The date format is set to -1, day first, to agree with the
// format the rows are made with.
struct CarryRig : Rig {
    CarryRig() { shared.DateFormat = -1; }
    // Loads the list as the change list does.
    void Load(const std::string& bytes) {
        write("NORVAN.FIL", bytes);
        // Must be the same bytes as the file; otherwise the write takes the difference for another
        // user's change and refuses.
        loaded = bytes;
        rows = RowsOfDiaryBytes(bytes, -1);
    }
    // The chosen event is counted from 1, like the record numbers on screen: with three rows
    // loaded, 2 means the second row.
    bool Carry(size_t chosen, CarrySeries series) {
        return WriteDiaryAndCarryThrough(*services, "NORVAN.FIL", rows, chosen, series, dateChanged,
                                         alarmChanged, loaded);
    }
    std::vector<DiaryRow> rows;
    std::string loaded;
    bool dateChanged = false, alarmChanged = false;
};

const std::string kMeeting = Rec(1995, 5, 1, "10:00", "Meeting", "Diary", "E");
const std::string kDentist = Rec(1995, 5, 20, "08:00", "Dentist", "Health", "E");
const std::string kBirthday = Rec(1960, 5, 10, "00:00", "Birthday Ann", "Birthday", "J");

// The series starts at 1 May and steps a week at a time, giving 8, 15, 22 and 29 May. The dentist
// on the 20th therefore has to land between the second and third copy, and the birthday of 1960
// stays first because rows are ordered by their full date.
TEST(WriteCarryThroughTest, RowsAndCopiesAreWrittenOnceInDayOrder) {
    CarryRig rig;
    rig.Load(kBirthday + kMeeting + kDentist);
    rig.rows[2].Name = "Dentist Smith";  // a change made in the list before
    // Set beforehand so that the check after the write can see it being cleared.
    rig.alarmChanged = true;

    EXPECT_TRUE(rig.Carry(2, {CarryPeriod::Week, 1, Day(1995, 5, 1), Day(1995, 5, 31)}));

    auto meeting = [](int day) { return Rec(1995, 5, day, "10:00", "Meeting", "Diary", "E"); };
    EXPECT_EQ(rig.read("NORVAN.FIL"),
              kBirthday + kMeeting + meeting(8) + meeting(15) +
                  Rec(1995, 5, 20, "08:00", "Dentist Smith", "Health", "E") + meeting(22) +
                  meeting(29));
    EXPECT_FALSE(rig.alarmChanged);
    EXPECT_EQ(rig.ui->noticeBoxes, (std::vector<BoxRequest>{DoneReorganizingBox()}));
    // New records are numbered on from the three loaded rows, so the four copies show as 4 to 7.
    // The copies are announced before the sort, and the sort before the result goes to the file.
    EXPECT_EQ(rig.ui->statusTexts,
              (std::vector<std::string>{
                  "2,2:Writing corrections to disk..", "(cleared)",
                  "2,2:Writing carry-through to disk", "3,2:         ", "4,2:New record :  4",
                  "4,2:New record :  5", "4,2:New record :  6", "4,2:New record :  7", "(cleared)",
                  "2,2:Sorting and reorganizing", "3,2:file in memory       ", "(cleared)",
                  "2,2:Writing result to file  ", "3,2:on disk.."}));
    EXPECT_EQ(rig.ui->calls.back(), "close status");
}

// No copy, but a date moved earlier in the list: the diary is still written
// in day order, so the scans that stop at a later day find every event.
TEST(WriteCarryThroughTest, NoCopyAfterADateChangeStillSorts) {
    CarryRig rig;
    rig.Load(kMeeting + kDentist);
    rig.rows[1].DateText = "02/04/1995";
    rig.dateChanged = true;

    // One month after 1 May is 1 June, past the until day, so the series yields no copy and the
    // write has the changed row alone to deal with.
    EXPECT_TRUE(rig.Carry(1, {CarryPeriod::Month, 1, Day(1995, 5, 1), Day(1995, 5, 31)}));

    EXPECT_EQ(rig.read("NORVAN.FIL"), Rec(1995, 4, 2, "08:00", "Dentist", "Health", "E") + kMeeting);
    // The pending change is now on disk, so the flag must not ask for another write.
    EXPECT_FALSE(rig.dateChanged);
    EXPECT_EQ(rig.ui->noticeBoxes.size(), 1u);
}

// The limit is 1800 records. With 1790 present, a series of 20 is cut to 10 copies. With 1797 and
// a series of 3, all copies fit, yet the message appears because the total reaches 1800.
TEST(WriteCarryThroughTest, TheRecordLimitEndsTheSeries) {
    struct Case {
        size_t records;
        int seriesDays;  // copies the series asks for
        size_t copies;
        bool fullMessage;
    } cases[] = {
        {1790, 3, 3, false},
        {1790, 20, 10, true},
        {1797, 3, 3, true},  // the last copy the series asks for reaches the limit
        {1799, 20, 1, true},
        {1800, 20, 1, true},  // a full diary still takes one
    };
    for (const Case& c : cases) {
        CarryRig rig;
        std::string bytes;
        // Identical records keep the sort out of the result, so the file size alone tells how many
        // copies were made.
        for (size_t i = 0; i < c.records; ++i) bytes += kMeeting;
        rig.Load(bytes);
        // Stepping one day at a time to the start plus seriesDays asks for exactly seriesDays
        // copies. Being cut short by the limit still counts as a successful write.
        EXPECT_TRUE(rig.Carry(1, {CarryPeriod::Day, 1, Day(1995, 5, 1),
                                  Day(1995, 5, 1) + c.seriesDays}));
        EXPECT_EQ(rig.read("NORVAN.FIL").size(), (c.records + c.copies) * DIARY_RECORD_LENGTH)
            << c.records << "/" << c.seriesDays;
        EXPECT_EQ(rig.ui->messageBoxes,
                  c.fullMessage ? std::vector<BoxRequest>{DiaryFullBox()} : std::vector<BoxRequest>{})
            << c.records << "/" << c.seriesDays;
        EXPECT_EQ(rig.machine->toneLog().empty(), !c.fullMessage);  // the chime
    }
}

TEST(WriteCarryThroughTest, AnotherUsersChangeIsKeptAndNothingWritten) {
    CarryRig rig;
    rig.Load(kMeeting + kDentist);
    const std::string theirs = kMeeting + kDentist + kBirthday;
    // Written after Load, so the rig's kept bytes are one record behind the file.
    rig.write("NORVAN.FIL", theirs);

    EXPECT_FALSE(rig.Carry(1, {CarryPeriod::Week, 1, Day(1995, 5, 1), Day(1995, 5, 31)}));

    EXPECT_EQ(rig.read("NORVAN.FIL"), theirs);
    EXPECT_EQ(rig.ui->messageBoxes, (std::vector<BoxRequest>{DiaryChangedBox()}));
    EXPECT_TRUE(rig.ui->noticeBoxes.empty());
}

TEST(WriteCarryThroughTest, AFailurePartWayLeavesTheOldDiary) {
    CarryRig rig;
    const std::string dataDir = rig.dir.file("data");
    std::filesystem::create_directory(dataDir);
    const std::string old = kMeeting + kDentist;
    testsupport::WriteFileBytes(dataDir + "/NORVAN.FIL", old);
    platform::DosTestSeam(rig.dos()).mapDrive('D', dataDir);
    // The rows are filled in directly because Load would write to the rig's own diary instead of
    // the one on drive D.
    rig.rows = RowsOfDiaryBytes(old, -1);
    // The two old records take 126 bytes, leaving 100 spare, while the 30 daily copies need 1890
    // bytes more. The disk must therefore fill up during the write.
    platform::DosTestSeam(rig.dos()).setCapacity('D', old.size() + 100);
    int code = 0;
    try {
        WriteDiaryAndCarryThrough(*rig.services, "D:\\NORVAN.FIL", rig.rows, 1,
                                  {CarryPeriod::Day, 1, Day(1995, 5, 1), Day(1995, 5, 31)},
                                  rig.dateChanged, rig.alarmChanged, old);
    } catch (const platform::RuntimeFailure& f) {
        // A run that throws nothing leaves the code at 0 and fails the check below.
        code = f.code();
    }
    EXPECT_EQ(code, platform::FAIL_DISK_FULL);
    EXPECT_EQ(testsupport::ReadFileBytes(dataDir + "/NORVAN.FIL"), old);
    // One directory entry means that the diary is there and no half-written work file stayed
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dataDir),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
