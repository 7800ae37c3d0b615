// Pastsweep: what leaves the diary for NORVAN.HIS, byte for byte, what stays,
// the statuses that sweep nothing, the files it must not write through, and
// the start-up's size warning.

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

#include "diary/pastsweep.h"
#include "platform/dos_test_seam.h"
#include "platform/runtime_failure.h"
#include "tests/diary/diary_rig.h"

namespace {

using namespace diary;
using diarytest::Pad;
using diarytest::Rec;
using diarytest::Rig;

// Today is 27 December 2026.
const std::string kYesterday = Rec(2026, 12, 26, "09:15", "Dentist", "Health", "E");
const std::string kToday = Rec(2026, 12, 27, "00:00", "Today's call", "Diary", "E");
const std::string kLastYearsYearly = Rec(2025, 3, 4, "00:00", "Birthday Ann", "Birthday", "J");
const std::string kPinboard = Rec(2099, 12, 31, "00:00", "Buy stamps", "Pinboard", "J");
const std::string kNoYearOnce = Rec(1900, 12, 25, "00:00", "Christmas", "Diary", "E");
const std::string kHeading = "             ******** Pastsweep on 12-27-2026 ********\r\n";

int16_t Sweep(Rig& rig, const std::string& history = "\\NORVAN.HIS") {
    int16_t status = 7;
    RunPastsweep(*rig.services, "NORVAN.FIL", history, status);
    return status;
}

TEST(PastsweepTest, MovesPastOneTimeEventsIntoTheHistory) {
    Rig rig;
    rig.shared.DateFormat = -1;
    rig.write("NORVAN.FIL", kYesterday + kToday + kLastYearsYearly + kPinboard + kNoYearOnce);

    EXPECT_EQ(Sweep(rig), 0);

    EXPECT_EQ(rig.read("NORVAN.FIL"), kToday + kLastYearsYearly + kPinboard);
    EXPECT_EQ(rig.read("NORVAN.HIS"),
              kHeading + "26/12/2026 09:15 " + Pad("Dentist", 30) + " " + Pad("Health", 20) +
                  "\r\n" + "25/12      00:00 " + Pad("Christmas", 30) + " " + Pad("Diary", 20) +
                  "\r\n");
    EXPECT_FALSE(rig.exists("NORVAN.WRK"));
    EXPECT_EQ(rig.ui->messageBoxes,
              (std::vector<BoxRequest>{PastsweepQuestionBox(), PastsweepResultBox(2)}));
    EXPECT_EQ(rig.ui->messageBoxes[1].Text, " | Pastsweep result :| 2 records freed.");

    // A second run the same day appends under a heading of its own.
    rig.write("NORVAN.FIL", kYesterday + kToday);
    EXPECT_EQ(Sweep(rig), 0);
    const std::string his = rig.read("NORVAN.HIS");
    EXPECT_EQ(his.size(), 2 * kHeading.size() + 3 * 70);
    EXPECT_EQ(his.substr(his.size() - kHeading.size() - 70, kHeading.size()), kHeading);
}

TEST(PastsweepTest, ASweepCutShortAfterItsHistoryLinesWritesThemOnceWhenRunAgain) {
    // A sweep killed between its history lines and the diary's replacement
    // leaves the diary as it was, its work copy, and all or the first part of
    // its block in the history; the sweep run again writes that block once.
    const std::string dentist = "12/26/2026 09:15 " + Pad("Dentist", 30) + " " + Pad("Health", 20) + "\r\n";
    const std::string call = "12/20/2026 00:00 " + Pad("Old call", 30) + " " + Pad("Diary", 20) + "\r\n";
    const std::string block = kHeading + dentist + call;
    const std::string oldHistory = "old history\r\n";
    const std::string otherBlock = kHeading + call;  // a whole sweep of other events before
    struct Case {
        const char* label;
        std::string history;
        bool workCopy;
        std::string after;
    } cases[] = {
        {"whole block", oldHistory + block, true, oldHistory + block},
        {"part of the block", oldHistory + kHeading + dentist, true, oldHistory + block},
        {"part of a line", oldHistory + kHeading + dentist.substr(0, 20), true, oldHistory + block},
        {"heading only", oldHistory + kHeading, true, oldHistory + block},
        {"part of the heading", oldHistory + kHeading.substr(0, 30), true, oldHistory + block},
        {"block alone", block, true, block},
        {"no work copy: a sweep that ended", oldHistory + block, false, oldHistory + block + block},
        {"last block of other events", oldHistory + otherBlock, true, oldHistory + otherBlock + block},
        {"no heading", oldHistory, true, oldHistory + block},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.write("NORVAN.FIL", kYesterday + kToday + Rec(2026, 12, 20, "00:00", "Old call", "Diary", "E"));
        rig.write("NORVAN.HIS", c.history);
        if (c.workCopy) rig.write("NORVAN.WRK", kToday);
        EXPECT_EQ(Sweep(rig), 0) << c.label;
        EXPECT_EQ(rig.read("NORVAN.FIL"), kToday) << c.label;
        EXPECT_EQ(rig.read("NORVAN.HIS"), c.after) << c.label;
        EXPECT_FALSE(rig.exists("NORVAN.WRK")) << c.label;
    }
}

TEST(PastsweepTest, ARunThatFreesNothingLeavesTheHistoryAlone) {
    Rig rig;
    rig.write("NORVAN.FIL", kToday + kPinboard);
    // An old work copy with more records than stay adds nothing.
    rig.write("NORVAN.WRK", kYesterday + kYesterday + kYesterday);
    EXPECT_EQ(Sweep(rig), 0);
    EXPECT_EQ(rig.read("NORVAN.FIL"), kToday + kPinboard);
    EXPECT_FALSE(rig.exists("NORVAN.HIS"));
    EXPECT_FALSE(rig.exists("NORVAN.WRK"));
    EXPECT_EQ(rig.ui->messageBoxes.back(), PastsweepResultBox(0));
}

TEST(PastsweepTest, StopSweepsNothingAndEscSweeps) {
    for (int answer : {2, 0}) {
        Rig rig;
        rig.write("NORVAN.FIL", kYesterday + kToday);
        rig.ui->messageAnswers = {answer};
        EXPECT_EQ(Sweep(rig), 0);
        EXPECT_EQ(rig.read("NORVAN.FIL"), answer == 2 ? kYesterday + kToday : kToday) << answer;
        EXPECT_EQ(rig.exists("NORVAN.HIS"), answer != 2) << answer;
    }
}

TEST(PastsweepTest, StatusesWithoutASweep) {
    struct Case {
        const char* name;
        std::optional<std::string> bytes;  // none: no diary
        int16_t status;
    } cases[] = {
        {"missing", std::nullopt, 1},
        {"empty", "", 2},
        {"a fragment of a record", kToday.substr(0, 40), 2},
        {"previous layout", "2461401  Dentist                        ", 4},
    };
    for (const Case& c : cases) {
        Rig rig;
        if (c.bytes) rig.write("NORVAN.FIL", *c.bytes);
        EXPECT_EQ(Sweep(rig), c.status) << c.name;
        EXPECT_TRUE(rig.ui->messageBoxes.empty()) << c.name;
        if (c.bytes) {
            EXPECT_EQ(rig.read("NORVAN.FIL"), *c.bytes) << c.name;
        }
        EXPECT_FALSE(rig.exists("NORVAN.HIS")) << c.name;
    }
}

// A file that cannot be written stops the sweep through the error handler
// with nothing lost: the diary keeps every record, and the history is only
// ever appended to a file of its own name, never through a link.
TEST(PastsweepTest, FilesThatCannotBeWrittenKeepTheDiary) {
    enum class Fault { LinkInPlaceOfHistory, HistoryLocked, DiaryLocked, WorkCopyLocked, DiaryReadOnly };
    for (Fault fault : {Fault::LinkInPlaceOfHistory, Fault::HistoryLocked, Fault::DiaryLocked,
                        Fault::WorkCopyLocked, Fault::DiaryReadOnly}) {
        SCOPED_TRACE(int(fault));
        Rig rig;
        platform::DosTestSeam seam(rig.dos());
        const std::string diary = kYesterday + kToday;
        rig.write("NORVAN.FIL", diary);
        rig.write("ELSEWHERE.TXT", "not the history\r\n");
        rig.write("NORVAN.HIS", "old history\r\n");
        switch (fault) {
        case Fault::LinkInPlaceOfHistory:
            std::filesystem::remove(rig.host("NORVAN.HIS"));
            std::filesystem::create_symlink(rig.host("ELSEWHERE.TXT"), rig.host("NORVAN.HIS"));
            break;
        case Fault::HistoryLocked: ASSERT_EQ(seam.holdLockAsOtherUser("NORVAN.HIS"), 0); break;
        case Fault::DiaryLocked: ASSERT_EQ(seam.holdLockAsOtherUser("NORVAN.FIL"), 0); break;
        case Fault::WorkCopyLocked:
            rig.write("NORVAN.WRK", "");
            ASSERT_EQ(seam.holdLockAsOtherUser("NORVAN.WRK"), 0);
            break;
        case Fault::DiaryReadOnly:
            ASSERT_EQ(rig.dos().setAttributes("NORVAN.FIL", platform::fileattr::ReadOnly), 0);
            break;
        }
        int code = 0;
        try {
            Sweep(rig);
        } catch (const platform::RuntimeFailure& f) {
            code = f.code();
        }
        seam.releaseOtherUserLocks();
        EXPECT_NE(code, 0);
        EXPECT_EQ(rig.read("NORVAN.FIL"), diary);
        EXPECT_EQ(rig.read("ELSEWHERE.TXT"), "not the history\r\n");
        if (fault != Fault::LinkInPlaceOfHistory) {
            EXPECT_EQ(rig.read("NORVAN.HIS"), "old history\r\n");
        }
    }
}

// A disk that fills part-way, in the work copy, in the history or in the
// diary's replacement, leaves the diary and the history as they were, so
// that the sweep tried again writes each swept event into the history once.
TEST(PastsweepTest, AFullDiskLeavesDiaryAndHistoryAsTheyWere) {
    const std::string diary = kYesterday + kToday;
    const uint64_t kept = kToday.size(), appended = kHeading.size() + 70;
    for (const bool hadHistory : {true, false}) {
        for (uint64_t room : {kept / 2, kept + appended / 2, kept + appended + kept / 2}) {
            SCOPED_TRACE(testing::Message() << hadHistory << " " << room);
            Rig rig;
            rig.write("NORVAN.FIL", diary);
            if (hadHistory) rig.write("NORVAN.HIS", "old history\r\n");
            platform::DosTestSeam(rig.dos()).setCapacity('C', rig.bytesUsed() + room);
            int code = 0;
            try {
                Sweep(rig);
            } catch (const platform::RuntimeFailure& f) {
                code = f.code();
            }
            EXPECT_EQ(code, platform::FAIL_DISK_FULL);
            EXPECT_EQ(rig.read("NORVAN.FIL"), diary);
            if (hadHistory)
                EXPECT_EQ(rig.read("NORVAN.HIS"), "old history\r\n");
            else
                EXPECT_FALSE(rig.exists("NORVAN.HIS"));
            EXPECT_FALSE(rig.exists("NORVAN.WRK"));
        }
    }
}

TEST(PastsweepTest, TheWorkCopyLiesBesideTheHistory) {
    EXPECT_EQ(PastsweepWorkPath("D:\\LOGS\\NORVAN.HIS"), "D:\\LOGS\\NORVAN.WRK");
    EXPECT_EQ(PastsweepWorkPath("\\NORVAN.HIS"), "\\NORVAN.WRK");
    EXPECT_EQ(PastsweepWorkPath("NORVAN.HIS"), "NORVAN.WRK");
    EXPECT_EQ(PastsweepWorkPath("/home/ann/diary/NORVAN.HIS"), "/home/ann/diary/NORVAN.WRK");
}

TEST(DiarySizeWarningTest, WarnsPast950Records) {
    for (int records : {950, 951}) {
        Rig rig;
        std::string bytes;
        for (int i = 0; i < records; ++i) bytes += kToday;
        rig.write("NORVAN.FIL", bytes);
        int64_t count = -1;
        WarnDiarySize(*rig.services, "NORVAN.FIL", count);
        EXPECT_EQ(count, records);
        EXPECT_EQ(rig.ui->messageBoxes.size(), records > 950 ? 1u : 0u) << records;
        EXPECT_EQ(rig.machine->toneLog().empty(), records <= 950) << records;  // the chime first
    }
    Rig rig;
    int64_t count = -1;
    WarnDiarySize(*rig.services, "NORVAN.FIL", count);
    EXPECT_EQ(count, -1);
}

}  // namespace
