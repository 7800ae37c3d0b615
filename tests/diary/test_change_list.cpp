// The change list: the one write when it is left (in list order, sorted, or
// none), and another user's change meanwhile.

#include <gtest/gtest.h>

#include <functional>

#include "diary/change_list.h"
#include "diary/diary_rewrite.h"
#include "tests/diary/diary_rig.h"
#include "tests/diary/ui_rig.h"

namespace {

using namespace diary;
using diarytest::Rec;
using diarytest::Rig;

// Tests how changes made in the list reach the diary, first by calling the save directly and then
// by driving the whole list on a headless screen. The save goes by the change marks: no mark
// writes nothing, a name keeps the list order and an alarm time sorts. In the screen tests a
// script of watches is set up first, each waiting for a certain screen and then sending keys, and
// the list is run afterwards. At the end the file's bytes are compared, and no watch may be left
// pending, which shows that each expected screen came up.
const std::string kEarly = Rec(1995, 5, 1, "10:00", "Meeting", "Diary", "E");
// Same day as kEarly, so the alarm time alone decides which of the two sorts first.
const std::string kLate = Rec(1995, 5, 1, "18:00", "Dinner", "Diary", "E");
const std::string kNext = Rec(1995, 5, 2, "00:00", "Dentist", "Health", "E");

// The marks decide, not a comparison of the rows: the name is edited in each case, yet without a
// mark the file stays as it was and no box appears.
TEST(SaveChangeListTest, WritesOnceInTheOrderTheChangeAsks) {
    struct Case {
        const char* name;
        ChangeMarks marks;
        std::string expected;
        std::vector<std::string> calls;
    } cases[] = {
        {"nothing changed", {}, kLate + kEarly + kNext, {}},
        {"a name: list order", {.NameChanged = true},
         Rec(1995, 5, 1, "18:00", "Dinner", "Diary", "E") + kEarly +
             Rec(1995, 5, 2, "00:00", "Dentist Smith", "Health", "E"),
         {"notice:Done reorganizing file"}},
        {"an alarm: sorted", {.AlarmTimeChanged = true},
         kEarly + kLate + Rec(1995, 5, 2, "00:00", "Dentist Smith", "Health", "E"),
         {"status:Sorting and reorganizing file", "notice:Done reorganizing file",
          "close status"}},
    };
    for (const Case& c : cases) {
        Rig rig;
        // Written out of order, as another program might have left it.
        const std::string file = kLate + kEarly + kNext;
        rig.write("NORVAN.FIL", file);
        // Equal to the file on disk, so the save finds no change by another user and goes ahead.
        std::string loaded = file;
        std::vector<DiaryRow> rows = RowsOfDiaryBytes(file, 0);
        rows[2].Name = "Dentist Smith";
        SaveChangeList(*rig.services, rows, c.marks, "NORVAN.FIL", loaded);
        EXPECT_EQ(rig.read("NORVAN.FIL"), c.expected) << c.name;
        EXPECT_EQ(rig.ui->calls, c.calls) << c.name;
    }
}

// The file has grown by one record since the rows were made. Writing the rows would drop that
// record, so the save gives up the user's own rename, leaves the file alone and shows the box.
TEST(SaveChangeListTest, AnotherUsersAppendIsNotThrownAway) {
    Rig rig;
    rig.write("NORVAN.FIL", kEarly + kLate);
    std::string loaded = kEarly + kLate;
    std::vector<DiaryRow> rows = RowsOfDiaryBytes(loaded, 0);
    rows[0].Name = "Meeting moved";
    // Another user appends while the list is open.
    rig.write("NORVAN.FIL", kEarly + kLate + kNext);

    SaveChangeList(*rig.services, rows, {.NameChanged = true}, "NORVAN.FIL", loaded);

    EXPECT_EQ(rig.read("NORVAN.FIL"), kEarly + kLate + kNext);
    EXPECT_EQ(rig.ui->messageBoxes, (std::vector<BoxRequest>{DiaryChangedBox()}));
    EXPECT_TRUE(rig.ui->noticeBoxes.empty());
}

// ---- The list on the headless screen ----

struct ChangeRig : uitest::UiRig {
    explicit ChangeRig(const std::string& diary) {
        // Day first, which the tests rely on when they type dates such as 31051995 and look for
        // 31/05/1995.
        shared.DateFormat = -1;
        write("NORVAN.FIL", diary);
    }
    // The watches must be set before this call, since it returns only when the list has been left.
    // The status starts at 7 so that a 0 afterwards must have been set by the run.
    int16_t Run(bool readOnly = false) {
        int16_t status = 7;
        ChangeDiaryEvents(*tk, *services, status, "NORVAN.FIL", readOnly);
        return status;
    }
    void On(const std::string& text, std::function<void()> then) {
        backend->When(text, std::move(then));
    }
    void OnKeys(const std::string& text, const std::string& keys) {
        // The keys are captured by value because the watch fires long after this method has
        // returned and its argument is gone.
        backend->When(text, [this, keys] { backend->keys(keys); });
    }
    // Select (or CarryThrough) from the list's first page, then the number.
    void Pick(const std::string& listKeys, int number) {
        OnKeys("Number   Date", listKeys);
        // Matches on words that the number dialogs of Select and CarryThrough share, so one helper
        // serves both.
        backend->When(
            [](const platform::Screen& s) {
                return platform::ScreenDump(s).find("record") != std::string::npos &&
                       platform::ScreenDump(s).find("and press OK") != std::string::npos;
            },
            [this, number] {
                backend->text(std::to_string(number));
                backend->keys("Enter");
            });
    }
    int Beeps() const {
        // Counts plain beeps and leaves out other tones such as the chime.
        int n = 0;
        for (const platform::ToneRecord& t : machine->toneLog())
            n += t.kind == platform::ToneRecord::Kind::Beep;
        return n;
    }
};

// These key strings depend on the order of the controls on the list's first page. Adding or moving
// a button there means adjusting them, or the tests will press the wrong one.
const char* kSelect = "Tab Tab Enter";
const char* kCarryThrough = "Down Tab Tab Tab Enter";

// The diary starts with 18:00 before 10:00 on the same day. A sort would swap the two, so finding
// them unswapped proves that the rename was written in list order.
TEST(ChangeListTest, ANameChangedInTheListIsWrittenOnceWhenItIsLeft) {
    ChangeRig rig(kLate + kEarly + kNext);
    rig.Pick(kSelect, 3);
    rig.OnKeys("You wish to change:", "Tab Tab Enter");  // Name
    rig.On("Please change the name", [&] {
        // Moves behind the existing name, so that the typed text is added to it and does not
        // replace it.
        rig.backend->keys("End");
        rig.backend->text(" Smith");
        rig.backend->keys("Enter");
    });
    // Record 1 stands on screen row 7, so record 3 is on row 9. Waiting for the new name there
    // makes sure the dialog has handed its value back before Esc leaves the list.
    rig.backend->When(
        [](const platform::Screen& s) {
            return platform::ScreenText(s, 9, 27, 13) == "Dentist Smith";
        },
        [&] { rig.backend->keys("Esc"); });
    rig.OnKeys("Done reorganizing file", "Enter");
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
    // In list order: no sort for a name.
    EXPECT_EQ(rig.read("NORVAN.FIL"),
              kLate + kEarly + Rec(1995, 5, 2, "00:00", "Dentist Smith", "Health", "E"));
}

TEST(ChangeListTest, AnotherUsersAppendMeanwhileIsKeptAndTheUserTold) {
    ChangeRig rig(kEarly + kLate);
    rig.Pick(kSelect, 1);
    rig.OnKeys("You wish to change:", "Tab Enter");  // Time
    rig.On("Please change the Alarm-time", [&] {
        // Done while the dialog is open, after the list has read the diary and before it saves,
        // which is the moment a clash can happen.
        rig.write("NORVAN.FIL", kEarly + kLate + kNext);  // another user's entry form
        rig.backend->text("1130");
        rig.backend->keys("Enter");
    });
    // The list takes the new time as usual; the clash is found only when Esc leaves the list and
    // the save compares the file.
    rig.backend->When(
        [](const platform::Screen& s) { return platform::ScreenText(s, 7, 21, 5) == "11:30"; },
        [&] { rig.backend->keys("Esc"); });
    rig.OnKeys("was changed by another user", "Enter");
    // A refused save is told to the user in a box and is not returned as an error status.
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
    EXPECT_EQ(rig.read("NORVAN.FIL"), kEarly + kLate + kNext);
}

// The three records are a yearly event, an event without a year (stored under 1900) and a pinboard
// entry (stored under 31 December 2099). The last two get the same refusal for a carry-through, as
// neither has a day to start from.
TEST(ChangeListTest, RefusalsOfTheRecordChosen) {
    const std::string diary = Rec(1995, 5, 1, "00:00", "Yearly", "Diary", "J") +
                              Rec(1900, 12, 25, "00:00", "Once without a year", "Diary", "E") +
                              Rec(2099, 12, 31, "00:00", "Once on the pinboard", "Pinboard", "E");
    struct Case {
        const char* listKeys;
        int number;
        const char* choice;  // keys in the field choice; nullptr for a carry-through
        const char* refusal;
    } cases[] = {
        {kCarryThrough, 1, nullptr, "You may only CarryThrough one-time events."},
        {kCarryThrough, 2, nullptr, "You may only CarryThrough events with a"},
        {kCarryThrough, 3, nullptr, "You may only CarryThrough events with a"},
        {kSelect, 3, "Tab Tab Tab Enter", "Pinboard-entries should be indicated as such"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refusal);
        ChangeRig rig(diary);
        rig.Pick(c.listKeys, c.number);
        if (c.choice) rig.OnKeys("You wish to change:", c.choice);
        rig.OnKeys(c.refusal, "Enter");
        // Carry-through: the number dialog waits for another; the field
        // choice offers its five buttons again, Date focused.
        if (c.choice) {
            // Waits for the refusal to disappear as well as for the buttons, so that the keys go
            // to the field choice and not to the box.
            rig.backend->When(
                [](const platform::Screen& s) {
                    return platform::ScreenDump(s).find("Pinboard-entries") == std::string::npos &&
                           platform::ScreenDump(s).find("< Frequency >") != std::string::npos;
                },
                [&] { rig.backend->keys("Left Enter Esc Esc"); });  // Frequency, then Esc and Esc
        } else {
            // This condition already holds on the first screen, so the test depends on watches
            // being taken in the order they were set.
            rig.backend->When(
                [](const platform::Screen& s) {
                    return platform::ScreenDump(s).find("You may only") == std::string::npos;
                },
                [&] { rig.backend->keys("Esc Esc"); });
        }
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_EQ(rig.backend->PendingWatches(), 0u);
        EXPECT_EQ(rig.read("NORVAN.FIL"), diary);
    }
}

// The carry-through dialog refuses what it cannot use, then books the
// series; the list then shows the diary with the copies.
TEST(ChangeListTest, CarryThroughChecksItsEntriesAndBooksTheSeries) {
    const std::string meeting = Rec(1995, 5, 1, "10:00", "Meeting", "Diary", "E");
    ChangeRig rig(meeting + kNext);
    rig.Pick(kCarryThrough, 1);
    rig.On("Until date", [&] {
        platform::HeadlessBackend& b = *rig.backend;
        // From Week, Enter goes to the interval field; from there twice to
        // OK and once more to test. A refused interval keeps the focus.
        b.keys("Enter");
        for (const char* interval : {"0", "-5", "ab", ""}) {
            // Clears what the previous round left, so each interval is tested on its own and the
            // last round really tests an empty field.
            b.keys("Ctrl-End");
            b.text(interval);
            b.keys("Enter Enter Enter");
        }
        b.keys("Ctrl-End");
        b.text("1");
        b.keys("Enter");
        b.text("31021995");  // no such day
        b.keys("Enter Enter");
        // The until date has to be later than the start; the same day gets the box about lying
        // before it.
        b.text("01051995");  // the start itself
        b.keys("Enter Enter");
    });
    rig.OnKeys("lies BEFORE the", "Enter");
    rig.backend->When(
        [](const platform::Screen& s) {
            return platform::ScreenDump(s).find("BEFORE") == std::string::npos &&
                   platform::ScreenDump(s).find("Enter period:") != std::string::npos;
        },
        [&] {
            rig.backend->text("31051995");
            rig.backend->keys("Enter Enter");
        });
    rig.OnKeys("Finish date : 31/05/1995", "Tab Enter");  // NOT OK: back to the period
    // Four Enters and no typing are enough, because week, interval 1 and the until date are still
    // filled in after NOT OK.
    rig.backend->When(
        [](const platform::Screen& s) {
            return platform::ScreenDump(s).find("Please confirm") == std::string::npos &&
                   platform::ScreenDump(s).find("Enter period:") != std::string::npos;
        },
        [&] { rig.backend->keys("Enter Enter Enter Enter"); });
    rig.On("Period      : Week", [&] {
        EXPECT_NE(rig.Dump().find("Finish date : 31/05/1995"), std::string::npos);
        rig.backend->keys("Esc");  // Esc confirms too
    });
    rig.OnKeys("Done reorganizing file", "Enter");
    // Record 5 belongs on row 11 and exists only once the copies have been added to the two old
    // records. Seeing it proves that the list was loaded again after the booking.
    rig.backend->When(
        [](const platform::Screen& s) {
            return platform::ScreenText(s, 11, 4, 3) == "  5" &&
                   platform::ScreenDump(s).find("Done reorganizing") == std::string::npos;
        },
        [&] { rig.backend->keys("Esc"); });
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
    // Four intervals, the impossible date and the until date equal to the start make six refusals.
    EXPECT_EQ(rig.Beeps(), 6);
    auto copy = [](int day) { return Rec(1995, 5, day, "10:00", "Meeting", "Diary", "E"); };
    // Weekly from 1 May up to and including 31 May gives four copies; 5 June would be too late.
    // The event of 2 May sorts ahead of them.
    EXPECT_EQ(rig.read("NORVAN.FIL"),
              meeting + kNext + copy(8) + copy(15) + copy(22) + copy(29));
}

// Stopping the dialog writes nothing; a change made in the list before stays
// pending and is written when the list is left.
TEST(ChangeListTest, StoppedCarryThroughKeepsTheListsChanges) {
    ChangeRig rig(kEarly + kNext);
    rig.Pick(kSelect, 2);
    rig.OnKeys("You wish to change:", "Left Enter");  // Frequency
    rig.OnKeys(" Choose frequency", "Up Enter");      // Yearly
    // The focus is still on Select after the change, so fewer Tabs are needed than from a freshly
    // opened list.
    rig.backend->When(
        [](const platform::Screen& s) {
            return platform::ScreenDump(s).find("Choose frequency") == std::string::npos &&
                   platform::ScreenDump(s).find("Number   Date") != std::string::npos;
        },
        [&] { rig.backend->keys("Down Tab Enter"); });  // from Select to CarryThrough
    rig.backend->When(
        [](const platform::Screen& s) {
            // Record 1 is still a one-time event and so may start a series; record 2 has just
            // become yearly and would be refused.
            return platform::ScreenDump(s).find("Enter the CarryThrough record") != std::string::npos;
        },
        [&] { rig.backend->keys("1 Enter"); });
    rig.OnKeys("Enter period:", "Esc");
    // Stopping at the period leads straight back to the list, so a single Esc then leaves it.
    rig.backend->When(
        [](const platform::Screen& s) {
            return platform::ScreenDump(s).find("Enter period:") == std::string::npos;
        },
        [&] { rig.backend->keys("Esc"); });
    // This notice comes after the list is left, which shows that the frequency change was still
    // pending and was not lost with the stopped dialog.
    rig.OnKeys("Done reorganizing file", "Enter");
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
    EXPECT_EQ(rig.read("NORVAN.FIL"), kEarly + Rec(1995, 5, 2, "00:00", "Dentist", "Health", "J"));
}

}  // namespace
