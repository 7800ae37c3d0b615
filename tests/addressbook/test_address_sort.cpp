// The field selection (ranks, unmarking, ways out, mouse areas, help box)
// and the address sort (keys, letter case, memo links, the spinner, a
// failure half-way).

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>

#include "addressbook/address_sort.h"
#include "addressbook/field_selection.h"
#include "platform/dos_test_seam.h"
#include "platform/runtime_failure.h"
#include "tests/addressbook/address_rig.h"
#include "tests/support/table_cases.h"

namespace {

using namespace addressbook;
using addresstest::Entry;
using addresstest::Person;
using testsupport::TestCase;

// The selection window's interior starts at screen row 4, column 34; list
// line k stands on screen row 4 + k, from column 41.
constexpr int kListScreenRow = 5, kListScreenColumn = 41;

struct SelectionRig : addresstest::Rig {
    using addresstest::Rig::Rig;
    FieldOrderList order{};
    int16_t count = 7, result = 7;
    void Select(const std::string& title = "Sort") {
        order.fill(9);
        SelectFieldOrder(*tk, order, title, count, result);
    }
    std::string Line(int k) const { return Text(kListScreenRow + k - 1, kListScreenColumn, 20); }
    static FieldOrderList Ranks(std::initializer_list<std::pair<int, int16_t>> ranks) {
        FieldOrderList l{};
        for (const auto& r : ranks) l[static_cast<size_t>(r.first - 1)] = r.second;
        return l;
    }
};

TEST(FieldSelectionTest, RanksFollowTheOrderOfMarking) {
    struct Case {
        const char* keys;  // from the cursor on line 1, focus on "OK"
        FieldOrderList order;
        int16_t count;
    } cases[] = {
        // Name, then FirstName: ranks 1 and 2; unmark Name: FirstName is 1.
        {"Down Space Up Space", SelectionRig::Ranks({{Name, 1}, {FirstName, 2}}), 2},
        {"Down Space Up Space Down Space", SelectionRig::Ranks({{FirstName, 1}}), 1},
        // Name, FirstName, MailCity; unmark FirstName: MailCity moves to 2.
        {"Down Space Up Space End Up Up Up Up Up Up Up Up Space Home Space",
         SelectionRig::Ranks({{Name, 1}, {MailCity, 2}}), 2},
        {"End Space PgUp Space", SelectionRig::Ranks({{Telex, 1}, {FirstName, 2}}), 2},
        // The cursor stays within the fourteen lines.
        {"Up Space Down Down Down Down Down Down Down Down Down Down Down Down Down Down Down Space",
         SelectionRig::Ranks({{FirstName, 1}, {Telex, 2}}), 2},
    };
    for (const Case& c : cases) {
        SelectionRig rig;
        testsupport::Type(*rig.backend, std::string(c.keys) + " Enter");
        rig.Select();
        EXPECT_EQ(rig.order, c.order) << c.keys;
        EXPECT_EQ(rig.count, c.count) << c.keys;
        EXPECT_EQ(rig.result, 0) << c.keys;
    }
}

TEST(FieldSelectionTest, LinesShowTheRanks) {
    SelectionRig rig;
    rig.Play({{"Down Space Up Space",
               [&] {
                   EXPECT_EQ(rig.Line(1), "FirstName     2     ");
                   EXPECT_EQ(rig.Line(2), "Name          1     ");
                   EXPECT_EQ(rig.Line(5), "MailZipCode         ");
                   // The cursor line in the window's colours swapped.
                   EXPECT_EQ(rig.Attr(kListScreenRow, kListScreenColumn),
                             (rig.Attr(kListScreenRow + 1, kListScreenColumn) & 0x0F) << 4 |
                                 rig.Attr(kListScreenRow + 1, kListScreenColumn) >> 4);
                   EXPECT_TRUE(rig.Shows("Indicate with space-bar or"));
                   EXPECT_TRUE(rig.Shows("determines the rank."));
               }},
              {"Down Space", [&] {
                   EXPECT_EQ(rig.Line(1), "FirstName     1     ");
                   EXPECT_EQ(rig.Line(2), "Name                ");
               }},
              {"Enter", nullptr}});
    rig.Select();
    EXPECT_TRUE(rig.Played());
    // Window and help box closed together.
    EXPECT_FALSE(rig.Shows("determines the rank."));
    EXPECT_EQ(rig.tk->window.WindowDepth, 0);
}

TEST(FieldSelectionTest, WaysOut) {
    // The keys: the result and the fields chosen.
    const TestCase<std::string, std::tuple<int16_t, int16_t>> cases[] = {
        {"Space Enter", {0, 1}},             // Enter on OK
        {"Space Tab Tab Enter", {0, 1}},     // OK, Cancel, the list: Enter ends like OK
        {"Space Tab Enter", {-1, 1}},        // Enter on Cancel
        {"Space Left Enter", {0, 1}},        // Left from OK: the list
        {"Space Left Left Enter", {-1, 1}},  // and Cancel
        {"Space Esc", {-1, 1}},
        {"Enter", {-1, 0}},                  // nothing chosen
        {"Space Space Enter", {-1, 0}},
    };
    testsupport::ExpectEach(cases, [](const std::string& keys) {
        SelectionRig rig;
        testsupport::Type(*rig.backend, keys);
        rig.Select();
        return std::tuple{rig.result, rig.count};
    });
}

TEST(FieldSelectionTest, TheDefaultLookFollowsTheFocus) {
    SelectionRig rig;
    // The state of "OK" (2) and "Cancel" (3): 2 is the default look.
    auto looks = [&](int ok, int cancel) {
        return [&rig, ok, cancel] {
            EXPECT_EQ(rig.tk->controls.GetButtonState(2), ok);
            EXPECT_EQ(rig.tk->controls.GetButtonState(3), cancel);
        };
    };
    rig.Play({{"Space", looks(2, 1)},
              {"Tab", looks(1, 2)},        // Cancel
              {"Tab", looks(2, 1)},        // the list: OK shows as the default
              {"Shift-Tab", looks(1, 2)},  // Cancel again
              {"Left", looks(2, 1)},       // OK
              {"Enter", nullptr}});
    rig.Select();
    EXPECT_TRUE(rig.Played());
    EXPECT_EQ(rig.result, 0);
}

TEST(FieldSelectionTest, MouseAreas) {
    SelectionRig rig(true);
    // A click on list line 3 marks it, once. A press above the list moves
    // the cursor up and below it down, one line for each read that sees the
    // button down (a click is seen by two): up to line 1, where Space marks
    // FirstName, then down to line 3 and on to line 4 with Down.
    rig.backend->click(kListScreenRow + 2, 45);
    rig.backend->click(kListScreenRow - 1, 45);
    rig.backend->keys("Space");
    rig.backend->click(kListScreenRow + 14, 45);
    rig.backend->keys("Down Space Enter");
    rig.Select();
    static_assert(platform::MouseDriver::kReadsPerChange == 2);
    EXPECT_EQ(rig.order, SelectionRig::Ranks({{AttentionOf, 1}, {FirstName, 2}, {MailAddress, 3}}));
    EXPECT_EQ(rig.count, 3);
}

// ---- The sort ----

struct SortRig : addresstest::Rig {
    int16_t Sort(const FieldOrderList& order, int16_t count) {
        int16_t status = 7;
        SortAddressFile(*book, "NRVADRES.FIL", order, count, 0, status);
        return status;
    }
};

TEST(AddressSortTest, KeysJoinTheTrimmedFieldsInRankOrderWithoutCase) {
    const FieldOrderList byNameThenFirst = SelectionRig::Ranks({{Name, 1}, {FirstName, 2}});
    EXPECT_EQ(SortKey(Person("John", "Smith"), byNameThenFirst, 2), "SMITHJOHN");
    EXPECT_EQ(SortKey(Person("Ann", "Smithe"), byNameThenFirst, 2), "SMITHEANN");
    EXPECT_EQ(SortKey(Person("\x81rs", "caf\x82"), byNameThenFirst, 2), "CAF\x82\x81RS");
}

TEST(AddressSortTest, SortsOnTwoFieldsWithMemoLinksMovingWithTheirRecords) {
    SortRig rig;
    const AddressRecord smithJohn = Entry({{FirstName, "John"}, {Name, "SMITH"}}, -1, 3);
    const AddressRecord smitheAnn = Entry({{FirstName, "Ann"}, {Name, "Smithe"}});
    const AddressRecord smithAl = Entry({{FirstName, "al"}, {Name, "smith"}}, -1, 1);
    const AddressRecord adams = Entry({{FirstName, "Zed"}, {Name, "Adams"}}, -1, 2);
    const AddressRecord blank = Entry({{MailCity, "Nowhere"}});
    rig.writeEntries({smithJohn, smitheAnn, smithAl, adams, blank});
    rig.book->data.SearchConditions[Name - 1] = "old";
    EXPECT_EQ(rig.Sort(SelectionRig::Ranks({{Name, 1}, {FirstName, 2}}), 2), 0);
    // SMITHE comes before SMITH + JOHN, and the case of letters does not count.
    EXPECT_EQ(rig.read(), addresstest::Bytes({blank, adams, smithAl, smitheAnn, smithJohn}));
    EXPECT_EQ(rig.book->data.SearchConditions[Name - 1], "");
}

TEST(AddressSortTest, FewerThanTwoEntriesAndTheSpinner) {
    for (int entries : {-1, 0, 1}) {
        SortRig rig;
        if (entries >= 0) rig.writeEntries(std::vector<AddressRecord>(static_cast<size_t>(entries), Person("A", "B")));
        EXPECT_EQ(rig.Sort(SelectionRig::Ranks({{Name, 1}}), 1), 2) << entries;
        EXPECT_EQ(rig.exists("NRVADRES.FIL"), entries >= 0);
    }
    // Two entries in the wrong order: one exchange, the spinner and "Ready!".
    SortRig rig;
    const AddressRecord b = Person("", "B"), a = Person("", "A");
    rig.writeEntries({b, a});
    rig.backend->When("Ready!", [&] { EXPECT_TRUE(rig.Shows("Sorting and reorganizing file")); });
    EXPECT_EQ(rig.Sort(SelectionRig::Ranks({{Name, 1}}), 1), 0);
    EXPECT_EQ(rig.read(), addresstest::Bytes({a, b}));
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
    EXPECT_FALSE(rig.Shows("Ready!"));  // the window is closed
    // The spinner turns one step per comparison.
    const char* turns[] = {"\\", "|", "/", "\xC4", "\\", "|"};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(SpinnerText(i), turns[i - 1]) << i;
}

TEST(AddressSortTest, AFailureHalfWayLeavesTheFileAsItWas) {
    SortRig rig;
    std::vector<AddressRecord> records;
    for (int i = 20; i >= 1; --i) records.push_back(Person("", "Name" + std::to_string(100 + i)));
    rig.writeEntries(records);
    const std::string before = rig.read();
    platform::DosTestSeam(rig.dos()).setCapacity('C', before.size() + 3000);
    try {
        rig.Sort(SelectionRig::Ranks({{Name, 1}}), 1);
        FAIL() << "the sort was reported as done";
    } catch (const platform::RuntimeFailure& f) {
        EXPECT_EQ(f.code(), platform::FAIL_DISK_FULL);
    }
    EXPECT_EQ(rig.read(), before);
    size_t files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(rig.dir.path())) ++files;
    EXPECT_EQ(files, 1u);
}

TEST(AddressSortTest, AnotherUserHoldingTheFileStopsTheSort) {
    SortRig rig;
    rig.writeEntries({Person("", "B"), Person("", "A")});
    const std::string before = rig.read();
    ASSERT_EQ(platform::DosTestSeam(rig.dos()).holdLockAsOtherUser("NRVADRES.FIL"), 0);
    try {
        rig.Sort(SelectionRig::Ranks({{Name, 1}}), 1);
        FAIL() << "sorted a file another user holds";
    } catch (const platform::RuntimeFailure& f) {
        EXPECT_EQ(f.code(), platform::FAIL_PERMISSION_DENIED);
    }
    platform::DosTestSeam(rig.dos()).releaseOtherUserLocks();
    EXPECT_EQ(rig.read(), before);
}

}  // namespace
