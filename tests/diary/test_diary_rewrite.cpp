// The diary sort and the rewrites from the lists' rows, and what a failure
// part-way leaves behind.

#include <gtest/gtest.h>

#include <filesystem>

#include "diary/diary_rewrite.h"
#include "platform/dos_test_seam.h"
#include "platform/runtime_failure.h"
#include "tests/diary/diary_rig.h"

namespace {

using namespace diary;
using diarytest::Pad;
using diarytest::Rec;
using diarytest::Rig;

// Sample records named after their place in the sorted file. Evening, Morning and No alarm share
// one day, so their alarm times alone decide their order, and 00:00 comes first.
const std::string kLaterYear = Rec(1996, 3, 1, "00:00", "Later year", "Diary", "E");
const std::string kEvening = Rec(1995, 6, 10, "18:00", "Evening", "Diary", "E");
const std::string kMorning = Rec(1995, 6, 10, "09:30", "Morning", "Diary", "E");
const std::string kNoAlarm = Rec(1995, 6, 10, "00:00", "No alarm", "Diary", "E");
const std::string kEarly = Rec(1995, 1, 5, "12:00", "Early", "Birthday", "J");

// Taken before and after the sort; equal strings mean that these three rows look as they did
// before.
std::string ScreenRows22To24(platform::Machine& m) {
    return platform::ScreenRow(m.screen(), 22) + platform::ScreenRow(m.screen(), 23) +
           platform::ScreenRow(m.screen(), 24);
}

TEST(SortDiaryFileTest, OrdersOnDayKeyAndAlarmTime) {
    Rig rig;
    // Any sound needs this switch: with -1 the sweeps are played, with 0 the tone log stays empty.
    rig.shared.SoundOn = -1;
    // No record stands at its final place except the last sorted ones' neighbours would allow; the
    // file starts with the latest day and ends with the earliest.
    rig.write("NORVAN.FIL", kLaterYear + kEvening + kMorning + kNoAlarm + kEarly);
    const std::string screenBefore = ScreenRows22To24(*rig.machine);

    SortDiaryFile(*rig.services, "NORVAN.FIL");

    EXPECT_EQ(rig.read("NORVAN.FIL"), kEarly + kNoAlarm + kMorning + kEvening + kLaterYear);
    // The order counts: the status stays up while the notice is shown and is closed after it.
    EXPECT_EQ(rig.ui->calls, (std::vector<std::string>{"status:Sorting and reorganizing file",
                                                       "notice:Done reorganizing file",
                                                       "close status"}));
    EXPECT_EQ(rig.ui->noticeBoxes[0], DoneReorganizingBox());
    // The rising sweep before the notice, the falling one after it.
    std::vector<int> tones;
    for (const auto& t : rig.machine->toneLog()) tones.push_back(t.frequency);
    EXPECT_EQ(tones, (std::vector<int>{2000, 2150, 2300, 2450, 2600, 2750, 2900, 3000, 2850, 2700,
                                       2550, 2400, 2250, 2100}));
    // Seven of the fourteen tones, 2000 up to 2900, were logged when the notice came up, so the
    // other seven, 3000 down to 2100, belong after it.
    EXPECT_EQ(rig.ui->tonesAtNotice, 7u);
    EXPECT_EQ(ScreenRows22To24(*rig.machine), screenBefore);
}

TEST(SortDiaryFileTest, SilentWithoutSoundAndEmptyFileStaysEmpty) {
    Rig rig;
    rig.shared.SoundOn = 0;
    rig.write("NORVAN.FIL", "");
    SortDiaryFile(*rig.services, "NORVAN.FIL");
    EXPECT_EQ(rig.read("NORVAN.FIL"), "");
    EXPECT_TRUE(rig.machine->toneLog().empty());
    // An empty diary gets the closing notice as well.
    EXPECT_EQ(rig.ui->noticeBoxes.size(), 1u);
}

TEST(SortDiaryFileTest, TrailingFragmentDoesNotBecomeABlankRecord) {
    Rig rig;
    // 40 bytes of a record cut short: the count rounds them up to a record.
    rig.write("NORVAN.FIL", kEvening + kEarly + kMorning.substr(0, 40));
    // The file has 2 * 63 + 40 = 166 bytes, which count as three records. The third must be
    // dropped and not filled up with blanks.
    SortDiaryFile(*rig.services, "NORVAN.FIL");
    EXPECT_EQ(rig.read("NORVAN.FIL"), kEarly + kEvening);
    // Starts at a value other than 0, so the check has to set it to pass.
    int16_t status = 7;
    CheckDiaryLayout(rig.dos(), "NORVAN.FIL", status);
    EXPECT_EQ(status, 0);
}

TEST(RewriteDiaryTest, FromRowsReadsTheDisplayDatesBack) {
    Rig rig;
    rig.shared.DateFormat = -1;
    rig.write("NORVAN.FIL", "");
    std::vector<DiaryRow> rows(4);
    // The marker holds no date and is stored as day 2488069, which is 31 December 2099.
    rows[0] = {1, std::string(PINBOARD_MARKER), "00:00", "Stamps", "Pinboard", "J", ""};
    // A date without a year is stored in the year 1900: 25/12 becomes day 2415379.
    rows[1] = {2, "25/12     ", "00:00", "Christmas", "Birthday", "J", ""};
    // The name is longer than its field and is cut to 30 characters, so the record keeps its 63
    // bytes.
    rows[2] = {3, "24/12/1994", "08:00", std::string(40, 'N'), "Diary", "E", ""};
    rows[3] = {0, "01/01/1995", "00:00", "Free slot", "Diary", "E", ""};  // not written

    // Holds the bytes of the file as the caller last knew them, here none. After the rewrite it
    // holds the bytes just written, ready for the next one.
    std::string loaded;
    EXPECT_TRUE(RewriteDiaryFromRows(*rig.services, rows, "NORVAN.FIL", loaded));

    EXPECT_EQ(loaded, rig.read("NORVAN.FIL"));
    EXPECT_EQ(rig.read("NORVAN.FIL"),
              "248806900:00" + Pad("Stamps", 30) + Pad("Pinboard", 20) + "J" +
                  "241537900:00" + Pad("Christmas", 30) + Pad("Birthday", 20) + "J" +
                  "244971108:00" + std::string(30, 'N') + Pad("Diary", 20) + "E");
    // The rows must keep their display dates; the day keys belong in the file and may not be left
    // behind in the rows.
    EXPECT_EQ(rows[0].DateText, std::string(PINBOARD_MARKER));
    EXPECT_EQ(rows[1].DateText, "25/12     ");
    EXPECT_EQ(rows[2].DateText, "24/12/1994");
    EXPECT_EQ(rig.ui->calls, (std::vector<std::string>{"notice:Done reorganizing file"}));
    EXPECT_TRUE(rig.machine->toneLog().empty());
}

TEST(RewriteDiaryTest, AfterChangeWritesTheKeysOfTheRows) {
    Rig rig;
    rig.write("NORVAN.FIL", kEarly);
    // Here the rows already carry day keys as text with a leading blank, which is not written.
    // 2449711 is 24 December 1994. The old record is in no row and so disappears from the file.
    std::vector<DiaryRow> rows = {
        {1, " 2449711", "00:00", "Christmas shopping", "Diary", "E", ""},
        {2, " 2488069", "00:00", "Stamps", "Pinboard", "J", ""},
    };
    std::string loaded = kEarly;
    EXPECT_TRUE(RewriteDiaryAfterChange(*rig.services, rows, "NORVAN.FIL", loaded));
    EXPECT_EQ(rig.read("NORVAN.FIL"),
              Rec(1994, 12, 24, "00:00", "Christmas shopping", "Diary", "E") +
                  Rec(2099, 12, 31, "00:00", "Stamps", "Pinboard", "J"));
}

TEST(RewriteDiaryTest, LoadedRowsComeBackUnchanged) {
    // Rows loaded from a file and written back without a change give the
    // same bytes, also for records whose key names no date.
    const std::string file = kEarly + Rec(1900, 12, 25, "07:00", "No year", "Birthday", "J") +
                             "abcdefg00:00" + Pad("Key is no number", 30) + Pad("Diary", 20) + "E" +
                             "0000001" + "12:00" + Pad("Key before 1800", 30) + Pad("Diary", 20) +
                             "J" + "9999999" + "12:00" + Pad("Key after 2099", 30) +
                             Pad("Diary", 20) + "E" + kLaterYear;
    // The date text differs between the two formats, so each has to survive the way to the rows
    // and back.
    for (int16_t format : {int16_t(-1), int16_t(0)}) {
        Rig rig;
        rig.shared.DateFormat = format;
        rig.write("NORVAN.FIL", file);
        std::string loaded = file;
        std::vector<DiaryRow> rows = LoadDiaryRows(rig.dos(), "NORVAN.FIL", format);
        RewriteDiaryFromRows(*rig.services, rows, "NORVAN.FIL", loaded);
        EXPECT_EQ(rig.read("NORVAN.FIL"), file) << "from rows, format " << format;

        // The rewrite after a change expects day keys, not display dates, so the rows are loaded
        // afresh and converted, with the format they were loaded in.
        rows = LoadDiaryRows(rig.dos(), "NORVAN.FIL", format);
        ConvertRowDatesToKeys(rows, format);
        RewriteDiaryAfterChange(*rig.services, rows, "NORVAN.FIL", loaded);
        EXPECT_EQ(rig.read("NORVAN.FIL"), file) << "after change, format " << format;
    }
}

// A rewrite that fails part-way leaves the old diary as it was, with no
// work file beside it.
TEST(RewriteDiaryTest, FailurePartWayLeavesTheOldDiary) {
    // Mornings and evenings of one day alternate, so a finished sort would visibly reorder the
    // file and could not be mistaken for the old one.
    std::string old;
    for (int i = 0; i < 100; ++i) old += (i % 2 ? kEvening : kMorning);
    enum class Fault { DiskFull, LockedByOtherUser };
    enum class Op { Sort, FromRows, AfterChange };
    for (Fault fault : {Fault::DiskFull, Fault::LockedByOtherUser}) {
        for (Op op : {Op::Sort, Op::FromRows, Op::AfterChange}) {
            Rig rig;
            // A directory of its own, so that the count of files at the end sees nothing but the
            // diary and what a rewrite left behind.
            const std::string dataDir = rig.dir.file("data");
            std::filesystem::create_directory(dataDir);
            testsupport::WriteFileBytes(dataDir + "/NORVAN.FIL", old);
            platform::DosTestSeam(rig.dos()).mapDrive('D', dataDir);
            const std::string path = "D:\\NORVAN.FIL";
            // Loaded before the fault is set up, so that the fault meets the rewrite and not the
            // reading.
            std::vector<DiaryRow> rows = LoadDiaryRows(rig.dos(), path, 0);
            if (op == Op::AfterChange) ConvertRowDatesToKeys(rows, 0);
            if (fault == Fault::DiskFull) {
                // The diary takes 100 * 63 = 6300 bytes, which leaves 1000 free: room to begin a
                // second copy, but not to finish it.
                platform::DosTestSeam(rig.dos()).setCapacity('D', old.size() + 1000);
            } else {
                ASSERT_EQ(platform::DosTestSeam(rig.dos()).holdLockAsOtherUser(path), 0);
            }
            // Stays 0 if nothing is thrown, which then fails the comparison with the expected
            // code.
            int code = 0;
            std::string loaded = old;
            try {
                if (op == Op::Sort) SortDiaryFile(*rig.services, path);
                if (op == Op::FromRows) RewriteDiaryFromRows(*rig.services, rows, path, loaded);
                if (op == Op::AfterChange)
                    RewriteDiaryAfterChange(*rig.services, rows, path, loaded);
            } catch (const platform::RuntimeFailure& f) {
                code = f.code();
            }
            const int expected =
                fault == Fault::DiskFull ? platform::FAIL_DISK_FULL : platform::FAIL_PERMISSION_DENIED;
            EXPECT_EQ(code, expected) << int(fault) << "/" << int(op);
            platform::DosTestSeam(rig.dos()).releaseOtherUserLocks();
            EXPECT_EQ(testsupport::ReadFileBytes(dataDir + "/NORVAN.FIL"), old);
            size_t files = 0;
            for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dataDir)) ++files;
            // A work file left behind would make this 2.
            EXPECT_EQ(files, 1u) << int(fault) << "/" << int(op);
            // A failed rewrite must not tell the user that it is done.
            EXPECT_TRUE(rig.ui->noticeBoxes.empty());
        }
    }
}

}  // namespace
