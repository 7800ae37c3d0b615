// The address browser on the headless machine: paging and its limits, the
// mode refusals, the memo mark and the memo hooks, the index list with its
// memory rule, the searches, and the removal with its memo, its name guard
// and its failure.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "addressbook/address_browser.h"
#include "addressbook/memo_file.h"
#include "platform/dos_test_seam.h"
#include "platform/runtime_failure.h"
#include "tests/addressbook/address_rig.h"
#include "tests/support/golden_screen.h"

namespace {

using namespace addressbook;
using addresstest::Entry;
using addresstest::Person;

// The window's left edge is column 13, so column 15 is the first cell after the border and one
// blank. The status text owns 50 cells from there, columns 15 to 64, and the checks read all 50,
// so the tail of a longer earlier text would fail them.
constexpr int kStatusRow = 22, kStatusColumn = 15;

struct BrowserRig : addresstest::Rig {
    // With 0 entries this still writes the file, at a length of zero, so a test that wants it
    // missing has to delete it. Otherwise entry i carries its own number in each text ("Name3",
    // "City3"), which lets a check tell which entry is on screen.
    explicit BrowserRig(int entries = 5) {
        std::vector<AddressRecord> records;
        for (int i = 1; i <= entries; ++i)
            records.push_back(Person("First" + std::to_string(i), "Name" + std::to_string(i),
                                     "City" + std::to_string(i)));
        writeEntries(records);
    }
    // Runs until the browser closes, so Play must be called first: its steps are fed from the
    // waits inside this call, and the last one normally has to be the Esc that ends it. The status
    // starts at 7, which no test expects, so a browser that never sets it cannot pass for 0 or 2.
    // Consult mode leaves the status line blank after a plain move, which is why many steps expect
    // "".
    int16_t Browse(int16_t mode = kConsultMode) {
        int16_t status = 7;
        BrowseAddresses(*book, "NRVADRES.FIL", "NRVMEMO.FIL", status, mode);
        return status;
    }
    // The record number and the name the window shows.
    std::string RecNr() const { return Text(16, 62, 5); }
    std::string ShownName() const { return Text(4, 30, 35); }
    std::string Status() const { return Text(kStatusRow, kStatusColumn, 50); }
    // A check that record n is shown with a status text at the start of the line.
    std::function<void()> ShowingNumber(int n, const std::string& status) {
        // FitText pads the number to the five cells of the box, so "1" must be followed by four
        // blanks; a digit left over from a longer number fails here. The closure keeps a pointer
        // to the rig, which therefore must not be moved or copied once steps are made.
        return [this, n, status] {
            EXPECT_EQ(RecNr(), FitText(std::to_string(n), 5));
            EXPECT_EQ(Status(), FitText(status, 50));
        };
    }
    // The same, and that it is the entry made as the n-th.
    std::function<void()> Showing(int n, const std::string& status) {
        // Number and name agree only while the entries stand as the constructor wrote them. Once
        // an entry is removed, those behind it move up a number and keep their names, so checks on
        // them use ShowingNumber instead.
        return [this, n, status] {
            EXPECT_EQ(RecNr(), FitText(std::to_string(n), 5));
            EXPECT_EQ(ShownName(), FitText("Name" + std::to_string(n), 35));
            EXPECT_EQ(Status(), FitText(status, 50));
        };
    }
};

const std::string kTop = "Top of file reached...";
const std::string kBottom = "Bottom of file reached...";

// No steps are queued, so the browser has to return 2 without waiting for a key. The later checks
// make sure that it neither creates the missing file nor draws a window.
TEST(AddressBrowserTest, NoWindowForAMissingOrEmptyFile) {
    BrowserRig empty(0);
    EXPECT_EQ(empty.Browse(), 2);
    BrowserRig missing(0);
    std::filesystem::remove(missing.host("NRVADRES.FIL"));
    EXPECT_EQ(missing.Browse(), 2);
    EXPECT_FALSE(missing.exists("NRVADRES.FIL"));
    EXPECT_EQ(missing.Text(3, 14, 20), std::string(20, ' '));
}

TEST(AddressBrowserTest, TheWindowAsTheUserSeesIt) {
    BrowserRig rig(0);
    // The first entry has a memo link, yet no memo file is written: the mark on the top line comes
    // from the entry's own link alone.
    rig.writeEntries({Entry({{FirstName, "Ann"}, {Name, "Lee"}, {MailCity, "Oslo"}}, -1, 1),
                      Person("Bob", "Cox")});
    // The window's colours, the memo mark and its key, the box lines and the status line.
    const testsupport::AttrLegend legend{{'w', 0x9F}, {'M', 0x1E}, {'F', 0x1F}};
    // The first PgDn brings up record 1, not record 2. A step's check runs once its keys are taken
    // and the program waits again; after the closing Esc there is no further wait, so that step
    // has no check. For the same reason Played() tells only that the last keys were typed, not
    // that a check on them ran.
    rig.Play({{"PgDn", [&] {
                   EXPECT_TRUE(testsupport::ScreenShows(
                       rig.machine->screen(), 2, 13,
                       {
                           "= Memo present  ─────── Remove ──────< CNTRL-N >= Memo┐",
                           "│ FirstName    : Ann                                  │",
                           "│ Name         : Lee                                  │",
                           "│ Attention of :                                      │",
                           "│ MailAddress  :                                      │",
                           "│ ZipCode      :                                      │",
                           "│ City         : Oslo                                 │",
                           "│ MailList     :                                      │",
                           "│ HomeAddress  :                                      │",
                           "│ ZipCode      :                                      │",
                           "│ City         :                                      │",
                           "│ Phone 1      :                                      │",
                           "│ Phone 2      :                                      │",
                           "│ FAX          :                        ┌─────────────┤",
                           "│ TELEX        :                        │ RecNr: 1    │",
                           "├───────────────────────┬───────────────┴─────────────┤",
                           "│ Search on: < Index >  │ Paging:   < Page-Up >       │",
                           "│            < Sound >  │           < Page-Dwn >      │",
                           "│            < String > │           < Home >          │",
                           "│            < Refind > │           < End >           │",
                           "│ Press space-bar to remove                           │",
                           "└─────────────────────────────────────────────────────┘",
                       }));
                   // After the corner come the 15 cells of the memo mark (columns 14 to 28), 21
                   // cells of border and title, and the 17 cells of the key hint (columns 50 to
                   // 66).
                   EXPECT_TRUE(testsupport::ScreenColours(
                       rig.machine->screen(), 2, 13,
                       {"wMMMMMMMMMMMMMMMwwwwwwwwwwwwwwwwwwwwwMMMMMMMMMMMMMMMMMw"}, legend));
                   // The top edge of the record number box is coloured over its full width on row
                   // 15. Below it only single cells differ: its left line at column 53 on rows 16
                   // and 17, and the divider between the two button groups at column 37 on rows 17
                   // and 18.
                   EXPECT_TRUE(testsupport::ScreenColours(
                       rig.machine->screen(), 15, 13,
                       {"wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwFFFFFFFFFFFFFFF",
                        "wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwFwwwwwwwwwwwwww",
                        "wwwwwwwwwwwwwwwwwwwwwwwwFwwwwwwwwwwwwwwwFwwwwwwwwwwwwww",
                        "wwwwwwwwwwwwwwwwwwwwwwwwFwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"},
                       legend));
                   EXPECT_TRUE(testsupport::ScreenColours(
                       rig.machine->screen(), 22, 13,
                       {"wwFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFwww"}, legend));
               }},
              {"Esc", nullptr}});
    // The mode decides the word "Remove" in the title and the prompt on the status line, so the
    // picture above holds for this mode only.
    rig.Browse(kRemoveMode);
    EXPECT_TRUE(rig.Played());
}

TEST(AddressBrowserTest, PagingAndItsLimits) {
    struct Case {
        const char* what;
        std::vector<addresstest::Rig::Step> steps;
    };
    BrowserRig rig;
    // The two ends differ. Moving down onto record 5 reports the bottom at once, while moving up
    // onto record 1 reports nothing until a further PgUp finds no record before it. Home and End
    // report their limit each time.
    rig.Play({
        {"PgDn", rig.Showing(1, "")},  // the first action shows record 1
        {"PgDn", rig.Showing(2, "")},
        {"PgUp", rig.Showing(1, "")},
        {"PgUp", rig.Showing(1, kTop)},
        {"End", rig.Showing(5, kBottom)},
        {"PgUp", rig.Showing(4, "")},
        {"PgDn", rig.Showing(5, kBottom)},
        {"PgDn", rig.Showing(5, kBottom)},
        {"Home", rig.Showing(1, kTop)},
        {"Esc", nullptr},
    });
    EXPECT_EQ(rig.Browse(), 0);
    EXPECT_TRUE(rig.Played());

    // As the very first key PgUp also lands on record 1, but with the top message, where a first
    // PgDn leaves the status blank.
    BrowserRig first;
    first.Play({{"PgUp", first.Showing(1, kTop)}, {"Esc", nullptr}});
    first.Browse();
    EXPECT_TRUE(first.Played());
}

// An address file of n entries made elsewhere: the first and the last
// written, a hole of the file between them.
void WriteLongFile(const addresstest::Rig& rig, int64_t n) {
    // Enlarging the file fills the gap with zero bytes without writing them, so 1,234,567 records
    // of 335 bytes (about 414 MB) are quick to make where the file system supports holes. n must
    // be at least 2, or the last entry overwrites the first.
    rig.writeEntries({Person("First", "Entry")});
    std::filesystem::resize_file(rig.host("NRVADRES.FIL"), uint64_t(n) * ADDRESS_RECORD_LENGTH);
    // Opening for both input and output keeps the existing contents; output alone would truncate
    // the file and lose the first entry. The stream is flushed and closed when the function
    // returns, before the browser opens the file.
    std::fstream f(rig.host("NRVADRES.FIL"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp((n - 1) * int64_t(ADDRESS_RECORD_LENGTH));
    const std::string last = Person("Last", "Entry").ToBytes();
    f.write(last.data(), static_cast<std::streamsize>(last.size()));
}

// A record number of six digits or more shows whole in the box beside the
// fields, and a shorter one after it leaves no digit of it behind.
TEST(AddressBrowserTest, LongRecordNumbersShowWhole) {
    // The box has room for five digits after "RecNr: ". A sixth takes the blank and a seventh the
    // colon as well, so the number ends at the right border each time. Going Home afterwards must
    // bring back both the colon and the blank, not just the shorter number.
    struct Case {
        int64_t count;
        std::string box;  // screen row 16 from column 53
    } cases[] = {
        {99999, "│ RecNr: 99999│"},
        {262044, "│ RecNr:262044│"},
        {1234567, "│ RecNr1234567│"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        BrowserRig rig(0);
        WriteLongFile(rig, c.count);
        const platform::Screen& s = rig.machine->screen();
        rig.Play({{"End", [&] {
                       EXPECT_TRUE(testsupport::ScreenShows(s, 15, 53, {"┌─────────────┤", c.box}));
                       // The first name proves that End read the entry at the far end of the file
                       // and not one of the zero-filled records before it.
                       EXPECT_EQ(rig.Text(3, 30, 4), "Last");
                   }},
                  {"Home", [&] { EXPECT_TRUE(testsupport::ScreenShows(s, 16, 53, {"│ RecNr: 1    │"})); }},
                  {"Esc", nullptr}});
        rig.Browse();
        EXPECT_TRUE(rig.Played());
    }
}

TEST(AddressBrowserTest, FocusMovesOverTheButtons) {
    // Enter presses the focused button; the focus starts on "Index ".
    BrowserRig rig;
    // The focus stays on the button last pressed, also through a cancelled search, so each step's
    // keys start where the step before ended; changing one step shifts all that follow. Tab goes
    // across to the other group, while Up from Index wraps round to End and Down from End comes
    // back.
    rig.Play({
        {"Tab Enter", rig.Showing(1, kTop)},      // Index -> Page-Up
        {"Tab Tab Enter", rig.Showing(2, "")},    // Page-Up -> Sound -> Page-Dwn
        {"Right Enter", [&] { EXPECT_TRUE(rig.Shows("and press OK for search on Sound")); }},
        {"Esc", rig.Showing(2, "")},              // the search cancelled
        {"Up Up Enter", rig.Showing(5, kBottom)}, // Sound -> Index -> End
        {"Down Right Enter", rig.Showing(4, "")}, // End -> Index -> Page-Up
        {"Esc", nullptr},
    });
    rig.Browse();
    EXPECT_TRUE(rig.Played());
}

TEST(AddressBrowserTest, SpaceByMode) {
    // The first case has no record on screen and still gets the consult message, so the refusal by
    // mode comes before the test for a selected record. The other two modes reach that test.
    struct Case {
        int16_t mode;
        const char* keys;
        std::string status;
    } cases[] = {
        {kConsultMode, "Space", "Edit not allowed when consulting..."},
        {kConsultMode, "PgDn Space", "Edit not allowed when consulting..."},
        {kChangeMode, "Space", "First select a record..."},
        {kRemoveMode, "Space", "First select a record..."},
    };
    for (const Case& c : cases) {
        BrowserRig rig;
        rig.Play({{c.keys, [&] { EXPECT_EQ(rig.Status(), FitText(c.status, 50)) << c.keys; }},
                  {"Esc", nullptr}});
        rig.Browse(c.mode);
        EXPECT_TRUE(rig.Played());
        // The error tones came before the text.
        const auto& log = rig.machine->toneLog();
        // This has to be an ASSERT: with fewer than two tones, size() - 2 would wrap round to a
        // huge index on the next line.
        ASSERT_GE(log.size(), 2u) << c.keys;
        EXPECT_EQ(log[log.size() - 2].frequency, 100) << c.keys;
        EXPECT_EQ(rig.read(), addresstest::Bytes(rig.entries())) << c.keys;
    }
    // The prompt of Change mode stands on the status line after each key.
    BrowserRig change;
    change.Play({{"PgDn", [&] { EXPECT_EQ(change.Status(), FitText("Press space-bar to edit", 50)); }},
                 {"Esc", nullptr}});
    change.Browse(kChangeMode);
}

TEST(AddressBrowserTest, MemoMarkAndMemoHooks) {
    BrowserRig rig(0);
    rig.writeEntries({Person("Ann", "Lee"), Entry({{Name, "Memo"}}, -1, 3)});
    std::vector<int32_t> edited;
    // Stands in for the memo editor and leaves behind what the browser must react to: the link
    // cleared on disk and freed set. The browser then has to read the entry again, as its own copy
    // still has the link, and remember that the memo file needs packing.
    rig.book->memo.EditMemo = [&](AddressRecord& entry, int32_t number, const std::string& a,
                                  const std::string& m, bool& freed, bool&) {
        EXPECT_EQ(a, "NRVADRES.FIL");
        EXPECT_EQ(m, "NRVMEMO.FIL");
        // Record numbers count from 1 and the vector from 0. The entry handed over must equal the
        // one in the file, link included.
        EXPECT_EQ(entry, rig.entries()[static_cast<size_t>(number - 1)]);
        edited.push_back(number);
        // The editor freed the memo and cleared the link on disk.
        std::vector<AddressRecord> now = rig.entries();
        now[1] = Entry({{Name, "Memo"}});
        rig.writeEntries(now);
        freed = true;
    };
    int packed = 0;
    rig.book->memo.PackMemoFile = [&](const std::string&, const std::string&) { ++packed; };
    const std::string frame(15, '\xC4');
    rig.Play({
        {"Ctrl-N", [&] {  // nothing shown yet: nothing happens
             // Before an entry is shown the top line is bare border. The key hint appears with the
             // first entry, memo or not, whereas the mark at column 14 depends on the entry having
             // a memo.
             EXPECT_TRUE(edited.empty());
             EXPECT_EQ(rig.Text(2, 50, 17), std::string(17, '\xC4'));
         }},
        {"PgDn", [&] {
             EXPECT_EQ(rig.Text(2, 14, 15), frame);
             EXPECT_EQ(rig.Text(2, 50, 17), "< CNTRL-N >= Memo");
             EXPECT_EQ(rig.Attr(2, 50), 0x1E);
         }},
        {"PgDn", [&] {
             EXPECT_EQ(rig.Text(2, 14, 15), " Memo present  ");
             EXPECT_EQ(rig.Attr(2, 14), 0x1E);
         }},
        {"Ctrl-N", [&] {
             EXPECT_EQ(edited, std::vector<int32_t>{2});
             EXPECT_EQ(rig.Text(2, 14, 15), frame);  // shown again from the file
             EXPECT_EQ(packed, 0);
         }},
        {"Esc", nullptr},
    });
    rig.Browse();
    // Packing waits until the browser closes and then happens once. The count was still 0 right
    // after the edit.
    EXPECT_EQ(packed, 1);
}

TEST(AddressBrowserTest, IndexLineAndList) {
    EXPECT_EQ(IndexLine(12, Person("Ann", "Lee", "Oslo")), FitText(" 12 Ann Lee Oslo", 64));
    // A line is cut at 64 characters: " 3 " takes 3, the first name 35 and a blank 1, which leaves
    // 25 for the name and nothing for the city.
    EXPECT_EQ(IndexLine(3, Person(std::string(35, 'F'), std::string(35, 'N'), "X")),
              " 3 " + std::string(35, 'F') + " " + std::string(25, 'N'));

    BrowserRig rig;
    // The focus starts on Index, so Enter opens the list. Leaving it with Esc before any record
    // was shown falls back to record 1. The list opens on its first line, so two Downs pick record
    // 3.
    rig.Play({
        {"Enter", [&] { EXPECT_TRUE(rig.Shows(" 4 First4 Name4 City4")); }},
        {"Esc", rig.Showing(1, "")},  // cancelled: record 1
        {"Enter Down Down Enter", rig.Showing(3, "")},
        {"Esc", nullptr},
    });
    rig.Browse();
    EXPECT_TRUE(rig.Played());
}

TEST(AddressBrowserTest, TheIndexMemoryRule) {
    // The list holds free bytes / 64, rounded down, less 100 lines in reserve. With 6655 bytes
    // that is 103 - 100 = 3 lines, the odd 63 bytes counting for nothing; with 6400 it is 100 -
    // 100 = 0. The file has five entries in every case, so a short list is due to memory alone.
    struct Case {
        int64_t freeBytes;
        const char* notice;  // nullptr for none
        int32_t picked;      // after End Enter in the list
    } cases[] = {
        {kIndexMemoryBytes, nullptr, 5},
        {(100 + 3) * 64 + 63, "Free memory  is 6655|Only 3 records shown", 3},
        {100 * 64, "Free memory  is 6400|Only 0 records shown", 1},
    };
    for (const Case& c : cases) {
        BrowserRig rig;
        rig.book->IndexMemoryBytes = c.freeBytes;
        // A std::string must not be built from a null pointer, so the case without a notice gets
        // an empty text. The '|' parts the two lines of the notice, which are looked for
        // separately.
        const std::string text = c.notice ? c.notice : "";
        std::vector<addresstest::Rig::Step> steps;
        if (c.notice) {
            steps.push_back({"Enter", [&rig, text] {
                                 EXPECT_TRUE(rig.Shows(text.substr(0, text.find('|'))));
                                 EXPECT_TRUE(rig.Shows(text.substr(text.find('|') + 1)));
                             }});
            steps.push_back({"Enter", nullptr});  // "Ok"
        } else {
            steps.push_back({"Enter", nullptr});
        }
        // With no line to list there is nothing to pick: the "Ok" step queued just above is the
        // last action, so the check is hung on it. Otherwise End goes to the last line listed,
        // which is record 3 when only three fit.
        if (c.picked == 1)
            steps.back().check = rig.Showing(1, "");  // no line to show: record 1
        else
            steps.push_back({"End Enter", rig.Showing(c.picked, "")});
        steps.push_back({"Esc", nullptr});
        rig.Play(steps);
        rig.Browse();
        EXPECT_TRUE(rig.Played()) << c.freeBytes;
    }
    // Every entry of a file of the largest count is listed.
    EXPECT_GE(kIndexMemoryBytes / INDEX_LINE_LENGTH - INDEX_RESERVE_LINES, ADDRESS_ENTRY_LIMIT);
}

TEST(AddressBrowserTest, SearchesAndRefind) {
    BrowserRig rig(0);
    rig.writeEntries({Person("Ann", "Jones"), Person("John", "Smith"), Person("Bob", "Cox"),
                      Person("Jane", "Smyth"), Person("Cy", "Fox")});
    // The names here do not follow the "Name" plus number pattern, so Showing cannot be used and
    // only the number and the status are compared.
    auto shows = [&](int n, const std::string& status) {
        return [&rig, n, status] {
            EXPECT_EQ(rig.Text(16, 62, 5), FitText(std::to_string(n), 5));
            EXPECT_EQ(rig.Text(kStatusRow, kStatusColumn, 50), FitText(status, 50));
        };
    };
    // The search starts at the top of the file, not at the record shown: from record 3 it finds
    // Smith at 2, although Smyth at 4 lies ahead. Refind goes on behind the last hit, so it
    // reaches 4 and then reports no more, without wrapping round, and record 4 stays on screen.
    rig.Play({
        {"PgDn PgDn PgDn", shows(3, "")},
        {"Right Enter", nullptr},                 // Page-Dwn -> Sound: the dialog
        {"Enter 'SMYTH Up Up Enter", shows(2, "")},  // Smith sounds alike
        {"Enter", shows(4, "")},                  // the focus is on Refind now
        {"Enter", shows(4, "Search condition not found...")},
        {"Esc", nullptr},
    });
    rig.Browse();
    EXPECT_TRUE(rig.Played());

    // Refind before any search: an empty kind finds nothing; back to record 1.
    BrowserRig refind;
    refind.Play({{"Down Down Down Enter", refind.Showing(1, "Search condition not found...")},
                 {"Esc", nullptr}});
    refind.Browse();
    EXPECT_TRUE(refind.Played());
}

// ---- Removal ----

// The question of the removal on screen.
std::function<void()> Asks(const addresstest::Rig& rig, int number, bool memo = false) {
    // The memo warning is compared with the flag, so the default of false also demands that the
    // warning is absent. The rig is held by reference and must outlive the steps.
    return [&rig, number, memo] {
        EXPECT_TRUE(rig.Shows("Really remove number " + std::to_string(number) + " ?"));
        EXPECT_EQ(rig.Shows("Memo-text will be lost!"), memo);
    };
}

TEST(AddressRemovalTest, RemovesTheEntryShownAndMovesOn) {
    // After a removal the entry before it is shown, or the new first one when record 1 went:
    // removing 3 shows 2, removing 5 shows 4, and removing 1 shows number 1 again, now named
    // Name2.
    struct Case {
        int shown;  // PgDn presses
        int after;  // the record shown after the removal
        std::string afterName;
    } cases[] = {{3, 2, "Name2"}, {1, 1, "Name2"}, {5, 4, "Name4"}};
    for (const Case& c : cases) {
        BrowserRig rig;
        const std::vector<AddressRecord> before = rig.entries();
        std::string keys;
        // The first PgDn shows record 1, so as many presses as the record's number bring it up.
        for (int i = 0; i < c.shown; ++i) keys += "PgDn ";
        rig.Play({{keys + "Space", Asks(rig, c.shown)},
                  {"Enter", [&] {
                       EXPECT_EQ(rig.RecNr(), FitText(std::to_string(c.after), 5));
                       EXPECT_EQ(rig.ShownName(), FitText(c.afterName, 35));
                       EXPECT_EQ(rig.Status(), FitText("Record removed..", 50));
                   }},
                  {"End", rig.ShowingNumber(4, kBottom)},  // four entries left
                  {"Esc", nullptr}});
        EXPECT_EQ(rig.Browse(kRemoveMode), 0);
        EXPECT_TRUE(rig.Played());
        // The expected file is the old one with a single entry cut out, compared byte for byte, so
        // a change to the order or contents of the others fails too.
        std::vector<AddressRecord> want = before;
        want.erase(want.begin() + (c.shown - 1));
        EXPECT_EQ(rig.read(), addresstest::Bytes(want)) << c.shown;
    }
}

// The question names a record number of six digits whole: the box grows
// to the left by the columns it needs.
TEST(AddressRemovalTest, TheQuestionShowsALongNumberWhole) {
    BrowserRig rig(0);
    WriteLongFile(rig, 262044);
    rig.Play({{"End Space", [&] {
                   // The inside of the box is 27 cells wide, taken up exactly by the 21 characters
                   // of "Really remove number " and the six digits.
                   EXPECT_TRUE(testsupport::ScreenShows(rig.machine->screen(), 6, 48,
                                                        {"┌───────────────────────────┐",
                                                         "│Really remove number 262044│",
                                                         "│                           │",
                                                         "│                           │",
                                                         "├───────────────────────────┤",
                                                         "│    < Yes >    < No >      │",
                                                         "└───────────────────────────┘"}));
               }},
              {"Esc", [&] { EXPECT_EQ(rig.Status(), FitText("Nothing removed...", 50)); }},
              {"Esc", nullptr}});
    rig.Browse(kRemoveMode);
    EXPECT_TRUE(rig.Played());
}

TEST(AddressRemovalTest, DeclinedRemovesNothing) {
    BrowserRig rig;
    const std::string before = rig.read();
    // The question opens with the focus on Yes, so one Tab moves it to No. Declining must not
    // create a memo file either, which is checked at the end.
    rig.Play({{"PgDn PgDn Space", Asks(rig, 2)},
              {"Tab Enter", rig.Showing(2, "Nothing removed...")},
              {"Esc", nullptr}});
    rig.Browse(kRemoveMode);
    EXPECT_TRUE(rig.Played());
    EXPECT_EQ(rig.read(), before);
    EXPECT_FALSE(rig.exists("NRVMEMO.FIL"));
}

TEST(AddressRemovalTest, TheEntrysMemoIsFreedAndPackedAtTheEnd) {
    BrowserRig rig(0);
    const AddressRecord ann = Person("Ann", "Lee"), bob = Entry({{Name, "Bob"}}, -1, 2);
    rig.writeEntries({ann, bob});
    const std::string memo1(958, 'a'), memo2(958, 'b');
    rig.write("NRVMEMO.FIL", memo1 + memo2);
    int packed = 0;
    // Only counts and looks, so the freed memo record is still in the file afterwards and can be
    // examined. When this is called the address file must already be without the removed entry.
    rig.book->memo.PackMemoFile = [&](const std::string& a, const std::string& m) {
        ++packed;
        EXPECT_EQ(a, "NRVADRES.FIL");
        EXPECT_EQ(m, "NRVMEMO.FIL");
        EXPECT_EQ(rig.read(), ann.ToBytes());
    };
    rig.Play({{"End Space", Asks(rig, 2, true)},
              {"Enter", [&] { EXPECT_EQ(packed, 0); }},  // packed only as the browser closes
              {"Esc", nullptr}});
    rig.Browse(kRemoveMode);
    EXPECT_EQ(packed, 1);
    // A freed memo keeps its place and its length of 958 bytes: the first two bytes are a 16-bit
    // -1 and the rest is zero. The other entry's memo must not change by a byte.
    std::string freed(958, '\0');
    freed[0] = freed[1] = '\xFF';
    EXPECT_EQ(rig.read("NRVMEMO.FIL"), memo1 + freed);
}

TEST(AddressRemovalTest, RemovingTheOnlyEntryEndsTheBrowser) {
    BrowserRig rig(1);
    // No Esc is queued: with no entry left the browser has to close by itself, and still with
    // status 0.
    rig.Play({{"PgDn Space", Asks(rig, 1)}, {"Enter", nullptr}});
    EXPECT_EQ(rig.Browse(kRemoveMode), 0);
    EXPECT_TRUE(rig.Played());
    EXPECT_EQ(rig.read(), "");
}

TEST(AddressRemovalTest, AFragmentIsWrittenBackWhole) {
    BrowserRig rig(0);
    const AddressRecord a = Person("Ann", "Lee"), b = Person("Bob", "Cox");
    const std::string c = Person("Cy", "Fox").ToBytes();
    // The last entry is only 200 of its 335 bytes. Removing another entry writes the rest of the
    // file anew, with the fragment filled up by 335 - 200 = 135 blanks, so the file again consists
    // of whole records.
    rig.write("NRVADRES.FIL", addresstest::Bytes({a, b}) + c.substr(0, 200));
    rig.Play({{"PgDn Space", Asks(rig, 1)}, {"Enter", nullptr}, {"Esc", nullptr}});
    rig.Browse(kRemoveMode);
    EXPECT_EQ(rig.read(), b.ToBytes() + c.substr(0, 200) + std::string(135, ' '));
}

TEST(AddressRemovalTest, EntriesOthersAddedMeanwhileStay) {
    BrowserRig rig(3);
    const AddressRecord theirs = Person("New", "Comer");
    rig.Play({{"PgDn PgDn Space",
               [&] {
                   // Runs while the question is on screen, after the browser has read the entry.
                   // The removal must therefore work from the file as it is when Yes is pressed;
                   // writing back an earlier copy would drop the newcomer.
                   std::vector<AddressRecord> now = rig.entries();
                   now.push_back(theirs);
                   rig.writeEntries(now);
               }},
              {"Enter", rig.Showing(1, "Record removed..")},
              {"End", rig.ShowingNumber(3, kBottom)},
              {"Esc", nullptr}});
    rig.Browse(kRemoveMode);
    const std::vector<AddressRecord> left = rig.entries();
    // Stops the test here on a wrong count, as the lines below index the vector.
    ASSERT_EQ(left.size(), 3u);
    EXPECT_EQ(left[0].Text(Name), FitText("Name1", 35));
    EXPECT_EQ(left[1].Text(Name), FitText("Name3", 35));
    EXPECT_EQ(left[2], theirs);
}

// The entry shown is no longer at its number, or no longer as it was shown:
// another process sorted the file (also when two entries bear one name) or
// changed the entry. Neither the change nor the removal writes.
TEST(AddressRemovalTest, AfterAnotherUsersSortOrChangeNothingIsChangedOrRemoved) {
    struct Mode {
        int16_t mode;
        const char* answer;  // the keys in the removal's question or the change form
        const char* notice;
        const char* status;
    } modes[] = {
        {kRemoveMode, "Enter", "a wrong record. Nothing removed.", "Nothing removed..."},
        {kChangeMode, "'Changed Up Enter", "a wrong record. Nothing changed.", "Nothing changed..."},
    };
    // In each case the entry at number 1 is no longer the one shown. The namesake differs from the
    // first entry only in its city, and the phoned entry only in one phone number, so comparing
    // names would let both through; the whole entry has to match.
    const AddressRecord one = Person("First1", "Name1", "City1"), two = Person("First2", "Name2", "City2"),
                        three = Person("First3", "Name3", "City3"),
                        namesake = Person("First1", "Name1", "City3");
    AddressRecord phoned = one;
    phoned.SetText(Phone1, "555 0101");
    struct Other {
        const char* what;
        std::vector<AddressRecord> before, after;
    } others[] = {
        {"a sort", {one, two, three}, {three, two, one}},
        {"a sort of two entries of one name", {one, two, namesake}, {namesake, two, one}},
        {"a change of the entry", {one, two, three}, {phoned, two, three}},
    };
    for (const Other& o : others) {
        for (const Mode& c : modes) {
            SCOPED_TRACE(std::string(o.what) + ", " + c.notice);
            BrowserRig rig(0);
            rig.writeEntries(o.before);
            // The other process writes after the entry was shown and before Space is pressed, so
            // the browser holds an entry that is out of date when it acts.
            rig.Play({{"PgDn", [&] { rig.writeEntries(o.after); }},  // the other process
                      {"Space", nullptr},
                      {c.answer, [&] { EXPECT_TRUE(rig.Shows(c.notice)); }},
                      {"Enter", [&] {
                           EXPECT_EQ(rig.Status(), FitText(c.status, 50));
                           // The entry at that number now is shown.
                           EXPECT_EQ(rig.ShownName(), o.after[0].Text(Name));
                           // In the case of two entries of one name the name is the same before
                           // and after, and only the city, City3 instead of City1, shows that the
                           // entry was read again.
                           EXPECT_EQ(rig.Text(8, 30, 20), o.after[0].Text(MailCity));
                       }},
                      {"Esc", nullptr}});
            rig.Browse(c.mode);
            EXPECT_TRUE(rig.Played());
            EXPECT_EQ(rig.read(), addresstest::Bytes(o.after));
        }
    }
}

// The entry had no memo when it was shown, so the question warned of none;
// another user gave it one meanwhile. That memo is theirs: nothing is
// removed and nothing freed.
TEST(AddressRemovalTest, AMemoAnotherUserGaveTheEntryMeanwhileStopsTheRemoval) {
    BrowserRig rig(3);
    std::vector<AddressRecord> theirs = rig.entries();
    theirs[0].MemoPresent = -1;
    theirs[0].MemoPointer = 1;
    addressbook::MemoRecord memo;
    memo.Link = 1;
    // The file changes while the question is already on screen, so the comparison has to be made
    // after the answer. Only the memo link differs from the entry shown, and that alone must stop
    // the removal.
    rig.Play({{"PgDn Space",
               [&] {
                   rig.writeEntries(theirs);
                   rig.write("NRVMEMO.FIL", memo.ToBytes());
               }},
              {"Enter", [&] { EXPECT_TRUE(rig.Shows("a wrong record. Nothing removed.")); }},
              {"Enter", [&] { EXPECT_EQ(rig.Status(), FitText("Nothing removed...", 50)); }},
              {"Esc", nullptr}});
    rig.Browse(kRemoveMode);
    EXPECT_TRUE(rig.Played());
    EXPECT_EQ(rig.entries(), theirs);
    EXPECT_EQ(rig.read("NRVMEMO.FIL"), memo.ToBytes());
}

TEST(AddressRemovalTest, AFailedWriteLeavesTheFileAndTheMemo) {
    BrowserRig rig(0);
    // Two entries remain after the removal, 670 bytes, which do not fit in the 400 bytes left free
    // on the drive. A single one of 335 bytes would, and the write would succeed.
    const AddressRecord ann = Entry({{Name, "Ann"}}, -1, 1), bob = Person("Bob", "Cox");
    rig.writeEntries({ann, bob, bob});
    const std::string memo(958, 'm');
    rig.write("NRVMEMO.FIL", memo);
    const std::string before = rig.read();
    // Room for a little more than one record.
    platform::DosTestSeam(rig.dos()).setCapacity('C', before.size() + memo.size() + 400);
    // No Esc follows, because the failure leaves Browse as an exception.
    rig.Play({{"PgDn Space", nullptr}, {"Enter", nullptr}});
    try {
        rig.Browse(kRemoveMode);
        FAIL() << "the removal was reported as done";
    } catch (const platform::RuntimeFailure& f) {
        EXPECT_EQ(f.code(), platform::FAIL_DISK_FULL);
    }
    EXPECT_EQ(rig.read(), before);
    // The memo is still whole, so it may be freed only after the address file has been written. In
    // the other order a full disk would leave an entry whose memo is gone.
    EXPECT_EQ(rig.read("NRVMEMO.FIL"), memo);
    // No work file is left behind.
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(rig.dir.path())) ++files;
    // The two are the address file and the memo file.
    EXPECT_EQ(files, 2u);
}

TEST(AddressBrowserTest, ControlBytesAndCodePageCharactersShowAsCells) {
    BrowserRig rig(0);
    // A bell, an escape sequence, a line feed and a carriage return, and
    // code page 437 letters, in the name.
    const std::string name = std::string("\x07\x1b[2J\n\r") + "M\x81ller\xE1";
    rig.writeEntries({Person("Ann", name, "Oslo")});
    rig.Play({{"PgDn", [&] {
                   // Each byte takes one cell, control bytes included: the name is 14 bytes long,
                   // so 14 cells and 21 blanks fill the 35 of the field.
                   EXPECT_EQ(rig.ShownName(), FitText(name, 35));
                   // Nothing moved: the next field stands on its own row.
                   EXPECT_EQ(rig.Text(5, 15, 14), "Attention of :");
                   EXPECT_EQ(rig.Text(8, 30, 4), "Oslo");
               }},
              {"Esc", nullptr}});
    rig.Browse();
    EXPECT_TRUE(rig.Played());
}

TEST(AddressRemovalTest, AReadOnlyFileIsARunTimeFailure) {
    BrowserRig rig(2);
    const std::string before = rig.read();
    ASSERT_EQ(rig.dos().setAttributes("NRVADRES.FIL", platform::fileattr::ReadOnly), 0);
    // Neither step has a check and Played() is not asked, so the test does not fix which key
    // brings the failure, only that it leaves Browse with this code and the file unchanged.
    rig.Play({{"PgDn Space", nullptr}, {"Enter", nullptr}});
    try {
        rig.Browse(kRemoveMode);
        FAIL() << "removed from a read-only file";
    } catch (const platform::RuntimeFailure& f) {
        EXPECT_EQ(f.code(), platform::FAIL_PATH_ACCESS);
    }
    EXPECT_EQ(rig.read(), before);
}

}  // namespace
