// The removal and change lists on the headless screen: the pages the paging
// keys and buttons show, the search, the removal by number with the file
// byte for byte afterwards, and the refusals on a read-only diary.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>

#include "diary/change_list.h"
#include "diary/remove_list.h"
#include "tests/diary/ui_rig.h"
#include "tests/support/golden_screen.h"

namespace {

using diarytest::Pad;
using diarytest::Rec;
using uitest::UiRig;

// Events 1 to n on the days from 1 January 2026, named "Event i"; every
// third one happens once.
std::string Events(int n) {
    // Rec gives records of 63 bytes, so record i starts at byte (i - 1) * 63, which the tests use
    // to cut, replace or erase one. The number is also the January day, so n must stay at 31 or
    // below to name real dates.
    std::string bytes;
    for (int i = 1; i <= n; ++i)
        bytes += Rec(2026, 1, i, "00:00", "Event " + std::to_string(i), "Diary", i % 3 ? "J" : "E");
    return bytes;
}

// Picks which of the two lists Run opens, so that one table of cases can drive both.
enum class List { Remove, Change };

// A rig with one diary file on the headless screen. A test first queues its watches with OnPage,
// OnText or backend->When, in the order the screens should appear, then calls Run, during which
// the watches type the keys.
struct ListRig : UiRig {
    explicit ListRig(const std::string& diary) {
        // With -1 the dates show the day first: 4 March 2026 appears as 04/03/2026.
        shared.DateFormat = -1;
        write("NORVAN.FIL", diary);
    }
    // Returns once the list is closed, so the last watch of a test has to type the key that leaves
    // it, unless the list ends by itself.
    int16_t Run(List list, bool readOnly = false) {
        // No test expects 7, so a call that leaves the status unset does not pass for a success.
        int16_t status = 7;
        if (list == List::Remove)
            diary::RemoveDiaryEvents(*tk, *services, status, "NORVAN.FIL", readOnly);
        else
            diary::ChangeDiaryEvents(*tk, *services, status, "NORVAN.FIL", readOnly);
        return status;
    }
    // The row numbers a page shows, 0 for a blank row (whose text is blank too).
    static std::vector<int> Page(const platform::Screen& s) {
        std::vector<int> numbers;
        // The list has ten rows, on screen rows 7 to 16, so the result holds ten numbers whatever
        // the length of the diary.
        for (int r = 7; r <= 16; ++r) {
            const std::string number = platform::ScreenText(s, r, 4, 4);
            const std::string text = platform::ScreenText(s, r, 10, 68);
            numbers.push_back(number == "    " && text == std::string(68, ' ')
                                  ? 0
                                  : std::atoi(number.c_str()));
        }
        return numbers;
    }
    // Static, like Page, so that a watch condition can call it without holding the rig.
    static bool Shows(const platform::Screen& s, const std::string& text) {
        return platform::ScreenDump(s).find(text) != std::string::npos;
    }
    // Waits for the page first..last (blank rows after it), then types keys.
    void OnPage(int first, int last, const std::string& keys) {
        // A short page is filled up with zeros: first 21 and last 25 give 21, 22, 23, 24, 25 and
        // five zeros. The whole page has to match, so a row too many is noticed as well.
        std::vector<int> want;
        for (int i = 0; i < 10; ++i) want.push_back(first + i <= last ? first + i : 0);
        // The page and the keys are captured by value, because the watch runs during Run, long
        // after this method has returned.
        backend->When(
            [want](const platform::Screen& s) {
                // The same page can still stand behind the end-of-file box. Without this test the
                // keys meant for the list could go to the box.
                return !Shows(s, "End of file..") && Page(s) == want;
            },
            [this, keys] { backend->keys(keys); });
    }
    // Waits for a text, then types keys.
    void OnText(const std::string& text, const std::string& keys) {
        backend->When(text, [this, keys] { backend->keys(keys); });
    }
};

// The list's page after each key, and "End of file.." where the key meets
// the end. Both lists page alike.
TEST(DiaryListTest, PagingKeysAndButtons) {
    // The keys of a step are typed on the page the step before it left, those of the first step on
    // the opening page.
    struct Step {
        const char* keys;
        bool endOfFile;
        int first, last;  // the page afterwards
    };
    // With 25 records the way to the end matters: End shows a full page, 16 to 25, while paging
    // down twice shows the short page 21 to 25. PgUp after End therefore lands on 6 to 15, not on
    // 11 to 20.
    struct Case {
        const char* name;
        int records;
        std::vector<Step> steps;
    } cases[] = {
        {"7: Down at the end", 7, {{"Down Enter", true, 1, 7}}},
        {"7: Bottom at the end", 7, {{"Tab Down Enter", true, 1, 7}}},
        {"25: End, then Up", 25, {{"End", false, 16, 25}, {"PgUp", false, 6, 15}}},
        {"25: Down twice, Up, End, End",
         25,
         {{"PgDn", false, 11, 20},
          {"PgDn", false, 21, 25},
          {"PgUp", false, 11, 20},
          {"Home", false, 1, 10},
          {"End", false, 16, 25},
          {"End", true, 16, 25}}},
        // Space and Shift-Tab do nothing on another page; on the last one
        // they meet its end.
        {"25: other keys", 25,
         {{"Space Shift-Tab End", false, 16, 25}, {"Space", true, 16, 25}, {"Shift-Tab", true, 16, 25}}},
    };
    for (List list : {List::Remove, List::Change}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (list == List::Remove ? " (remove)" : " (change)"));
            ListRig rig(Events(c.records));
            int notices = 0, expected = 0;
            // The opening page stops at row 7 for seven records and at row 10 for 25.
            rig.OnPage(1, std::min(c.records, 10), c.steps[0].keys);
            for (size_t i = 0; i < c.steps.size(); ++i) {
                const Step& s = c.steps[i];
                // The box comes up before the page is free again, so its watch is queued ahead of
                // the watch for the page.
                if (s.endOfFile) {
                    ++expected;
                    rig.backend->When("End of file..", [&] {
                        ++notices;
                        rig.backend->keys("Enter");
                    });
                }
                // Each page types the keys of the next step and the last one types Esc. In "25:
                // End, then Up" page 1 to 10 types End, page 16 to 25 types PgUp and page 6 to 15
                // types Esc.
                rig.OnPage(s.first, s.last, i + 1 < c.steps.size() ? c.steps[i + 1].keys : "Esc");
            }
            EXPECT_EQ(rig.Run(list), 0);
            // A watch still pending means that an expected page or box did not appear.
            EXPECT_EQ(rig.backend->PendingWatches(), 0u);
            EXPECT_EQ(notices, expected);
            EXPECT_EQ(rig.read("NORVAN.FIL"), Events(c.records));  // nothing changed, nothing written
        }
    }
}

TEST(DiaryListTest, ListShowsDatesRowNumbersAndLegend) {
    // Three kinds of date: the one in 1900 shows day and month without a year, the one in 2026
    // shows in full, and the one in 2099 shows the pinboard marker instead of a date.
    ListRig rig(Rec(1900, 12, 25, "00:00", "Christmas", "Birthday", "J") +
                Rec(2026, 3, 4, "08:30", "Dentist", "Health", "E") +
                Rec(2099, 6, 15, "00:00", "Buy stamps", "Pinboard", "J"));
    // The checks run inside the watch because the list has to be on the screen; once Run returns
    // it has been closed.
    rig.backend->When("Dentist", [&] {
        const platform::Screen& screen = rig.machine->screen();
        EXPECT_TRUE(testsupport::ScreenShows(
            screen, 3, 2,
            {"=───────────────────────────────── Remove ──────────────────────────────────┐",
             "│ Number   Date   Alarm  Name                        Item                   │",
             "├───────────────────────────────────────────────────────────────────────────┤",
             "│                                                                           │",
             "│   1   25/12      00:00 Christmas                      Birthday            │",
             "│   2   04/03/2026 08:30 Dentist                        Health              │",
             "│   3    >>>»»»--  00:00 Buy stamps                     Pinboard            │",
             "│                                                                           │"}));
        // A one-time event's number stands out in bright white on black.
        EXPECT_TRUE(testsupport::ScreenColours(screen, 7, 4, {"WWWW", "BBBW", "WWWW"},
                                               {{'W', 31}, {'B', 15}}));
        EXPECT_TRUE(testsupport::ScreenShows(
            screen, 18, 2,
            {"├───────────────────────────────────────────────┬───────────────────────────┤",
             "│ < Up >     < Top >     < Select >  < Search > │ Number          Number    │",
             "│ < Down >   < Bottom >  < Stop >               │ Event Yearly    Event 1x  │",
             "└───────────────────────────────────────────────┴───────────────────────────┘"}));
        // This is the second "Number" of the legend, the one above "Event 1x". It must have the
        // same colours as the number of a one-time event in the rows.
        EXPECT_TRUE(testsupport::ScreenColours(screen, 19, 68, {"BBBBBB"}, {{'B', 15}}));
        rig.backend->keys("Esc");
    });
    EXPECT_EQ(rig.Run(List::Remove), 0);
    // Also guards the checks above: had the watch not fired, none of them would have run.
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
}

TEST(DiaryListTest, StatusesOfADiaryThatCannotBeListed) {
    struct Case {
        const char* name;
        // No value means that there is no file at all, which is a different case from a file of
        // zero bytes.
        std::optional<std::string> bytes;
        // 1 stands for a missing file, 2 for a file without one complete record, 4 for records in
        // another layout. The last sample is 66 bytes long, more than one record, so it is not
        // turned down as a fragment.
        int16_t status;
    } cases[] = {
        {"missing", std::nullopt, 1},
        {"empty", "", 2},
        {"a fragment of a record", Events(1).substr(0, 40), 2},
        {"previous layout", "2461401  Dentist" + std::string(50, ' '), 4},
    };
    for (List list : {List::Remove, List::Change}) {
        for (const Case& c : cases) {
            ListRig rig("");
            if (c.bytes) {
                rig.write("NORVAN.FIL", *c.bytes);
            } else {
                // The rig's constructor has already written an empty file, so the missing case has
                // to delete it again.
                std::remove(rig.host("NORVAN.FIL").c_str());
            }
            // No watch is queued here: the call has to come back with its status without waiting
            // for a key.
            EXPECT_EQ(rig.Run(list), c.status) << c.name;
        }
    }
}

TEST(DiaryListTest, SearchFindsRecordsByDateNameAndItem) {
    std::string diary = Events(25);
    // Record 17 is the dentist; 3 and 20 fall on 25 December.
    diary.replace(16 * 63, 63, Rec(2026, 2, 1, "00:00", "Dentist Smith", "Health", "E"));
    // The replacement is as long as the record it covers, so the others keep their numbers. Record
    // 3 starts at 2 * 63 = 126 and record 20 at 19 * 63 = 1197.
    diary.replace(2 * 63, 63, Rec(1990, 12, 25, "00:00", "Christmas", "Birthday", "J"));
    diary.replace(19 * 63, 63, Rec(2026, 12, 25, "00:00", "Christmas", "Diary", "E"));
    struct Case {
        const char* name;
        const char* condition;  // typed, then Enter; nullptr: Esc
        // One group of keys for each box, parted by a bar. Enter takes the hit and Tab Enter goes
        // on to the next.
        const char* answers;    // keys for the "Found" boxes in turn
        bool endOfFile;
        // A hit that is taken becomes the top row: record 17 gives the page 17 to 25 with one
        // blank row. Without a taken hit the list stays on 1 to 10.
        int first, last;  // the page afterwards
    } cases[] = {
        {"a name, case-blind", "dentist", "Enter", false, 17, 25},
        {"a date, every hit skipped", "25/12", "Tab Enter|Tab Enter", true, 1, 10},
        {"the second hit taken", "25/12", "Tab Enter|Enter", false, 20, 25},
        {"an item", "HEALTH", "Enter", false, 17, 25},
        {"Esc", nullptr, "", false, 1, 10},
        {"nothing typed", "", "", false, 1, 10},
    };
    for (List list : {List::Remove, List::Change}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            ListRig rig(diary);
            // The search button is three Tabs away in the removal list, but one Left away in the
            // change list.
            rig.OnPage(1, 10, list == List::Remove ? "Tab Tab Tab Enter" : "Left Enter");
            rig.backend->When("Enter search-condition", [&] {
                // Leaving the dialog with Esc and confirming an empty field are separate cases,
                // though both must leave the first page as it was.
                if (c.condition) {
                    rig.backend->text(c.condition);
                    rig.backend->keys("Enter");
                } else {
                    rig.backend->keys("Esc");
                }
            });
            std::string answers = c.answers;
            int boxes = 0;
            // Queues one watch for each expected box. "Tab Enter|Enter" becomes "Tab Enter" for
            // record 3 and "Enter" for record 20; an empty string queues none, as no box is
            // expected.
            while (!answers.empty()) {
                const size_t bar = answers.find('|');
                const std::string keys = answers.substr(0, bar);
                answers = bar == std::string::npos ? "" : answers.substr(bar + 1);
                rig.backend->When("Found    :", [&rig, &boxes, keys] {
                    ++boxes;
                    rig.backend->keys(keys);
                });
            }
            // When the last hit is skipped too, the search runs into the end of the diary and says
            // so before the page returns.
            if (c.endOfFile) rig.OnText("End of file..", "Enter");
            rig.OnPage(c.first, c.last, "Esc");
            EXPECT_EQ(rig.Run(list), 0);
            EXPECT_EQ(rig.backend->PendingWatches(), 0u);
        }
    }
}

// Removal by number: the file written anew at once, "Done reorganizing file"
// once, the same page again, or the list left when nothing is left to show.
TEST(RemoveListTest, RemovesTheEventOfTheNumber) {
    struct Case {
        const char* name;
        int records;
        const char* toPage;  // keys from the first page to the page of the removal
        int pageFirst, pageLast;
        int number;
        bool listStays;  // the same page again, one row fewer
    } cases[] = {
        {"record 3 of 10", 10, "", 1, 10, 3, true},
        {"the last of 21, alone on its page", 21, "PgDn PgDn", 21, 21, 21, false},
        {"the only record", 1, "", 1, 1, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListRig rig(Events(c.records));
        // Without keys the removal happens on the first page, which the next watch already waits
        // for; a second watch for it would have nothing to type.
        if (*c.toPage) rig.OnPage(1, std::min(10, c.records), c.toPage);
        rig.OnPage(c.pageFirst, c.pageLast, "Tab Tab Enter");
        rig.backend->When("Enter the record-number", [&] {
            rig.backend->text(std::to_string(c.number));
            rig.backend->keys("Enter");
        });
        // The box names the number, so this also proves that the number typed is the one about to
        // be removed.
        rig.OnText("Please confirm remove of  : " + std::to_string(c.number), "Enter");
        rig.OnText("Done reorganizing file", "Enter");
        // The rows are numbered anew, so 1 to 9 would show whichever record had gone. The name on
        // screen row 9, the third of the list, settles it: Event 4 has moved up into the place of
        // Event 3. In the other cases no Esc is queued, as the list must close by itself.
        if (c.listStays)
            rig.backend->When(
                [](const platform::Screen& s) {
                    return !ListRig::Shows(s, "Done reorganizing") &&
                           ListRig::Page(s) == std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0} &&
                           platform::ScreenText(s, 9, 27, 7) == "Event 4";
                },
                [&] { rig.backend->keys("Esc"); });
        EXPECT_EQ(rig.Run(List::Remove), 0);
        EXPECT_EQ(rig.backend->PendingWatches(), 0u);
        std::string expected = Events(c.records);
        // For number 3 this erases the 63 bytes from 126 on; all other bytes must be the same.
        expected.erase(static_cast<size_t>(c.number - 1) * 63, 63);
        EXPECT_EQ(rig.read("NORVAN.FIL"), expected);
    }
}

// A record cut short at the end of the diary is no row of the list, and the
// rewrite writes no blank record or day 0 in its place.
TEST(RemoveListTest, ATrailingFragmentIsNotWrittenBack) {
    // Three whole records and 40 bytes of a fourth, 229 bytes in all. The page below must end at
    // row 3.
    ListRig rig(Events(3) + Events(1).substr(0, 40));
    rig.OnPage(1, 3, "Tab Tab Enter");
    rig.OnText("Enter the record-number", "1 Enter");
    rig.OnText("Please confirm remove", "Enter");
    rig.OnText("Done reorganizing file", "Enter");
    rig.OnPage(1, 2, "Esc");
    EXPECT_EQ(rig.Run(List::Remove), 0);
    // What remains is records 2 and 3 alone, 126 bytes, without the 40 bytes of the fragment.
    EXPECT_EQ(rig.read("NORVAN.FIL"), Events(3).substr(63));
}

TEST(RemoveListTest, ANumberOutOfRangeOrNotOkRemovesNothing) {
    ListRig rig(Events(10));
    rig.OnPage(1, 10, "Tab Tab Enter");
    rig.backend->When("Enter the record-number", [&] {
        rig.backend->keys("Enter");                 // empty: ignored
        rig.backend->text("0");
        rig.backend->keys("Enter");                 // 0: error tones
        // A refused number stays in the field, so each try is wiped with as many Backspaces as it
        // had characters.
        rig.backend->keys("Backspace");
        rig.backend->text("11");
        rig.backend->keys("Enter");                 // above the count
        rig.backend->keys("Backspace Backspace");
        rig.backend->text("ab");
        rig.backend->keys("Enter");                 // letters read as 0
        rig.backend->keys("Backspace Backspace");
        rig.backend->text("4");
        rig.backend->keys("Enter");
    });
    rig.OnText("Please confirm remove of  : 4", "Tab Enter");  // Not OK
    rig.backend->When(
        [](const platform::Screen& s) {
            // Declining leads back to the number dialog and not to the list, hence the two Esc
            // that follow.
            return !ListRig::Shows(s, "Please confirm") && ListRig::Shows(s, "Enter the record-number");
        },
        [&] { rig.backend->keys("Esc Esc"); });  // the dialog, then the list
    EXPECT_EQ(rig.Run(List::Remove), 0);
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
    EXPECT_EQ(rig.read("NORVAN.FIL"), Events(10));
    int errorTones = 0;
    for (const platform::ToneRecord& t : rig.machine->toneLog()) errorTones += t.frequency == 100;
    // One tone each for 0, 11 and the letters; the empty field makes no sound.
    EXPECT_EQ(errorTones, 3);
}

// The flag must be set just for an alarm of today that is still to come. The cases need the rig's
// clock to stand on 27 December 2026 between 09:00 and 18:00; the time 00:00 means that there is
// no alarm.
TEST(RemoveListTest, RemovingTodaysComingAlarmChangesTodaysAlarms) {
    struct Case {
        std::string record;
        bool changed;
    } cases[] = {
        {Rec(2026, 12, 27, "18:00", "Later today", "Diary", "E"), true},
        {Rec(2026, 12, 27, "09:00", "Passed today", "Diary", "E"), false},
        {Rec(2026, 12, 27, "00:00", "No alarm", "Diary", "E"), false},
        {Rec(2026, 12, 28, "18:00", "Tomorrow", "Diary", "E"), false},
    };
    for (const Case& c : cases) {
        // The second record keeps the list open after the removal, so the page with one row can be
        // awaited.
        ListRig rig(c.record + Events(1));
        rig.OnPage(1, 2, "Tab Tab Enter");
        rig.OnText("Enter the record-number", "1 Enter");
        rig.OnText("Please confirm remove", "Enter");
        rig.OnText("Done reorganizing file", "Enter");
        rig.OnPage(1, 1, "Esc");
        EXPECT_EQ(rig.Run(List::Remove), 0);
        EXPECT_EQ(rig.shared.AlarmListChanged, c.changed) << c.record;
    }
}

// Another user changed the diary while the list was open: the removal is not
// written, the user is told, and the list shows the diary as it is now.
TEST(RemoveListTest, AnotherUsersChangeIsShownNotOverwritten) {
    ListRig rig(Events(3));
    rig.OnPage(1, 3, "Tab Tab Enter");
    rig.backend->When("Enter the record-number", [&] {
        // The file changes after the list has read three records and before the removal is
        // written, which is the moment the rewrite has to notice.
        rig.write("NORVAN.FIL", Events(4));
        rig.backend->keys("1 Enter");
    });
    rig.OnText("Please confirm remove", "Enter");
    rig.OnText("was changed by another user", "Enter");
    // Four rows show that the list was read again from the file and not kept from its old rows.
    rig.OnPage(1, 4, "Esc");
    EXPECT_EQ(rig.Run(List::Remove), 0);
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
    EXPECT_EQ(rig.read("NORVAN.FIL"), Events(4));
}

TEST(DiaryListTest, AReadOnlyDiaryIsPagedButNotChanged) {
    struct Case {
        List list;
        const char* keys;  // from the first page to the refusal
        const char* refusal;
    } cases[] = {
        {List::Remove, "Tab Tab Enter", " The Norvane file has a read-only"},
        {List::Change, "Tab Tab Enter", "read-only status.Nothing can be changed."},
        {List::Change, "Down Tab Tab Tab Enter", "read-only status.Nothing can be changed."},
    };
    for (const Case& c : cases) {
        ListRig rig(Events(12));
        rig.OnPage(1, 10, "PgDn");
        // First proves that paging works on a read-only diary, then goes back to the first page
        // and on to the button that is refused.
        rig.OnPage(11, 12, std::string("Home ") + c.keys);
        rig.OnText(c.refusal, "Enter");
        rig.OnPage(1, 10, "Esc");
        // The read-only state comes from this argument; the rig writes the file in the usual way.
        EXPECT_EQ(rig.Run(c.list, true), 0);
        EXPECT_EQ(rig.backend->PendingWatches(), 0u) << c.refusal;
        EXPECT_EQ(rig.read("NORVAN.FIL"), Events(12));
        int errorTones = 0;
        for (const platform::ToneRecord& t : rig.machine->toneLog()) errorTones += t.frequency == 100;
        // The removal list sounds two error tones for its refusal, the change list one.
        EXPECT_EQ(errorTones, c.list == List::Remove ? 2 : 1) << c.refusal;
    }
}

}  // namespace
