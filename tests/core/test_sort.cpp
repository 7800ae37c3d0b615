// The comb sort, its gap rule, the core's sorts, padding and the cyclist picture.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "core/progress_picture.h"
#include "core/sort.h"
#include "platform/headless.h"
#include "platform/screen.h"
#include "tests/support/table_cases.h"

namespace {

using testsupport::TestCase;

// A 63-byte diary-like record: a 12-byte key drawn from few values (so there
// are many duplicates, bytes above 127 among them) and a unique tail.
std::string RandomRecord(std::mt19937& rng, int serial) {
    // Nine characters, three of them above 127, which a comparison of signed chars would sort in
    // front of the digits.
    static const std::string alphabet = std::string("09Aaz ") + '\x80' + '\xE1' + '\xFF';
    std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
    std::string key;
    // The first ten places take the pick modulo 2, so they are "0" or "9"; the last two can be any
    // of the nine characters. Keys thus share long beginnings, and blanks and high bytes turn up
    // only at the end.
    for (int k = 0; k < 12; ++k) key += alphabet[pick(rng) % (k < 10 ? 2 : alphabet.size())];
    key += '#';
    // The serial number makes each record of a run different, so a record lost, doubled or mixed
    // with another shows up even where keys are equal.
    key += std::to_string(serial);
    return core::PadRight(key, 63);
}

std::vector<std::string> SortedKeys(const std::vector<std::string>& records) {
    std::vector<std::string> keys;
    for (const auto& r : records) keys.push_back(r.substr(0, 12));
    // Compares bytes as unsigned. Where char is signed, 0xE1 would count as -31 and come before
    // "0", and the expected order would be wrong.
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) {
                                                return static_cast<unsigned char>(x) <
                                                       static_cast<unsigned char>(y);
                                            });
    });
    return keys;
}

// The seed is fixed, so a failure can be repeated. The sizes include 0, 1 and 2, where there is
// little or nothing to compare.
TEST(CombSort, SortsLikeTheStandardSortOnRandomData) {
    std::mt19937 rng(4711);
    for (int n : {0, 1, 2, 3, 7, 10, 13, 100, 1000, 1800}) {
        std::vector<std::string> records;
        for (int i = 0; i < n; ++i) records.push_back(RandomRecord(rng, i));
        std::vector<std::string> before = records;

        core::CombSortByKey(std::span(records), n,
                            [](const std::string& r) { return core::KeyText(r, 1, 12); });

        // Only the keys are held against the standard sort, because a comb sort does not keep the
        // order of records with equal keys. Sorting both sets in full afterwards shows that the
        // records themselves are still the same ones.
        std::vector<std::string> keys;
        for (const auto& r : records) keys.push_back(r.substr(0, 12));
        EXPECT_EQ(keys, SortedKeys(before)) << "n=" << n;
        // The same records, each moved whole.
        std::sort(before.begin(), before.end());
        std::vector<std::string> after = records;
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << "n=" << n;
    }
}

TEST(CombSort, GapsShrinkByTheRuleAndEndOnACleanPassAtGapOne) {
    std::mt19937 rng(99);
    for (int n : {0, 1, 2, 10, 57, 1000}) {
        std::vector<int> values(static_cast<size_t>(n));
        // Only 50 different values, so the larger tables hold many equal ones. If the sort
        // exchanged equal elements, the passes at gap 1 would never come out clean.
        for (int& v : values) v = static_cast<int>(rng() % 50);
        struct Pass {
            int gap, swaps;
        };
        std::vector<Pass> passes;
        core::CombSort(
            n, [&](int i, int j) { return values[i] > values[j]; },
            [&](int i, int j) { std::swap(values[i], values[j]); },
            [&](int gap, int swaps) { passes.push_back({gap, swaps}); });

        // One pass is reported even for n = 0, where the gap rule gives max(1, 0) = 1.
        ASSERT_FALSE(passes.empty());
        int expected = n;
        size_t p = 0;
        // The shrinking gaps, worked out in whole numbers.
        do {
            // For n = 10 this gives 100/13 = 7, then 70/13 = 5, 50/13 = 3, 30/13 = 2 and 20/13 =
            // 1. The gap shrinks before the first pass, so a gap of n itself does not occur.
            expected = std::max(1, expected * 10 / 13);
            ASSERT_LT(p, passes.size());
            EXPECT_EQ(passes[p].gap, expected) << "n=" << n << " pass " << p;
            ++p;
        } while (expected > 1);
        // Then gap 1 until a pass exchanges nothing, and no pass after that.
        for (; p < passes.size(); ++p) EXPECT_EQ(passes[p].gap, 1);
        EXPECT_EQ(passes.back().swaps, 0);
        // An earlier pass at gap 1 must have exchanged something, or the sort should have ended
        // there. A pass without exchanges at a wider gap does not end it, so those are left out.
        for (size_t q = 0; q + 1 < passes.size(); ++q) {
            if (passes[q].gap == 1) {
                EXPECT_GT(passes[q].swaps, 0) << "n=" << n;
            }
        }
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
    }
}

TEST(CombSort, TenElementsPassAtGaps7532ThenOne) {
    std::vector<int> gaps;
    // The comparison says that nothing is out of order, so the first pass at gap 1 is already
    // clean and each gap appears once.
    core::CombSort(10, [](int, int) { return false; }, [](int, int) {},
                   [&](int gap, int) { gaps.push_back(gap); });
    EXPECT_EQ(gaps, (std::vector<int>{7, 5, 3, 2, 1}));
}

TEST(CombSort, GapRuleInSinglePrecision) {
    // A gap and the next one.
    const TestCase<int, int> cases[] = {{0, 1},   {1, 1},   {2, 1},   {3, 2},
                                        {10, 7},  {13, 10}, {26, 20}, {1800, 1384}};
    testsupport::ExpectEach(cases, core::ShrinkCombGap);
    // Starts at 2 because 0 and 1 would give 0 in whole numbers, while the rule never goes below
    // 1. Multiples of 13 are the delicate ones: 13 must give 10, and a division by 1.3 that came
    // out a little low would be cut to 9.
    for (int g = 2; g <= 100000; ++g) ASSERT_EQ(core::ShrinkCombGap(g), g * 10 / 13) << g;
}

TEST(CombSort, EqualKeysAreNeverExchanged) {
    std::vector<std::string> records = {"0000005abc", "0000005xyz", "0000005mno", "0000005aaa"};
    const auto before = records;
    int exchanges = 0;
    // Only the first 7 characters are compared, and they are the same in all four records. The
    // tails are out of order, so a comparison that reached them would cause exchanges.
    core::CombSort(
        4, [&](int i, int j) { return records[i].substr(0, 7) > records[j].substr(0, 7); },
        [&](int i, int j) {
            ++exchanges;
            std::swap(records[i], records[j]);
        });
    EXPECT_EQ(exchanges, 0);
    EXPECT_EQ(records, before);
}

TEST(CombSort, ByteOrderWithoutCaseFolding) {
    // The literal with \x81 is split because "b" and "e" are hex digits too and would be read as
    // part of the escape.
    std::vector<std::string> items = {"apple", "Zebra", "\x81" "ber", "Apple", "zoo", "Birthday"};
    core::CombSortKeys20(items, 6, 1, 20);
    EXPECT_EQ(items,
              (std::vector<std::string>{"Apple", "Birthday", "Zebra", "apple", "zoo", "\x81" "ber"}));
}

TEST(CombSort, Keys20SortsOnlyTheFirstNOnThePartGiven) {
    // Key = characters 3 to 4; elements past n stay where they are.
    std::vector<std::string> items = {"zz20", "aa10", "mm30", "bb05", "xx00"};
    // The keys of the first four are 20, 10, 30 and 05. "xx00" has the lowest key of all but stays
    // last, because it lies past n.
    core::CombSortKeys20(items, 4, 3, 2);
    EXPECT_EQ(items, (std::vector<std::string>{"bb05", "aa10", "zz20", "mm30", "xx00"}));
    // n beyond the table is cut to it.
    core::CombSortKeys20(items, 99, 3, 2);
    // 99 is cut to the 5 elements there are, so now "xx00" takes part and comes first.
    EXPECT_EQ(items.front(), "xx00");
}

TEST(CombSort, AlarmEntriesByTimeWithTheirNames) {
    std::vector<std::string> entries = {
        core::PadRight("18:00Dentist", 35), core::PadRight("09:30Train", 35),
        core::PadRight("12:15Lunch", 35), core::PadRight("07:00Alarm", 35)};
    // The time stands first as two digits, a colon and two digits, so text order is time order.
    // The fourth entry is the earliest and still stays last, which shows that the count of 3 is
    // kept.
    core::CombSortAlarmEntries(3, entries);
    EXPECT_EQ(entries[0], core::PadRight("09:30Train", 35));
    EXPECT_EQ(entries[1], core::PadRight("12:15Lunch", 35));
    EXPECT_EQ(entries[2], core::PadRight("18:00Dentist", 35));
    EXPECT_EQ(entries[3], core::PadRight("07:00Alarm", 35));  // past n

    // An entry type of the caller's, sorted through its text given by value.
    struct Entry {
        std::string text;
    };
    std::vector<Entry> table = {{core::PadRight("23:59Late", 35)}, {core::PadRight("00:01Early", 35)},
                                {core::PadRight("12:00Noon", 35)}};
    core::CombSortAlarmEntries(3, std::span(table), [](const Entry& e) { return e.text; });
    EXPECT_EQ(table[0].text.substr(0, 10), "00:01Early");
    EXPECT_EQ(table[2].text.substr(0, 9), "23:59Late");
}

TEST(CombSort, DiarySortMovesTheCyclistOncePerPassAndKeepsTheRows) {
    platform::Screen screen;
    // The letter changes with row and column, so a row put back in the wrong place or shifted
    // sideways would differ from the copy taken below.
    for (int r = 0; r < platform::Screen::kRows; ++r)
        for (int c = 0; c < platform::Screen::kCols; ++c)
            screen.setCell(r, c, platform::Cell{static_cast<uint8_t>('a' + (r + c) % 26), 0x1F});
    const auto original = screen.cells();

    // Appended out of order: a 1995 event after 1996 ones, three on one day.
    std::vector<std::string> records = {
        core::PadRight("245014818:00Dentist", 63), core::PadRight("245014800:00Birthday", 63),
        core::PadRight("244981200:00Old event", 63), core::PadRight("245014809:30Train", 63)};
    int passes = 0;
    {
        // Count the passes of the same data separately.
        auto copy = records;
        // The same data and key give the same passes, so the count from this copy tells how many
        // steps the cyclist must take in the sort that follows.
        core::CombSortByKey(std::span(copy), 4,
                            [](const std::string& r) { return core::KeyText(r, 1, 12); },
                            [&](int, int) { ++passes; });
    }
    core::ProgressPicture picture(screen);
    core::CombSortDiary(records, 4, 1, 12, picture);
    // The key is a 7-digit day number followed by the time. 2449812 comes before 2450148 although
    // its record was third, and the three records of one day follow by time.
    EXPECT_EQ(records[0].substr(0, 7), "2449812");
    EXPECT_EQ(records[1].substr(7, 5), "00:00");
    EXPECT_EQ(records[2].substr(7, 5), "09:30");
    EXPECT_EQ(records[3].substr(7, 5), "18:00");

    // One step per pass from column 0, so the column equals the number of passes as long as that
    // stays within 70.
    EXPECT_EQ(picture.column(), passes);
    EXPECT_EQ(platform::ScreenText(screen, 24, passes, 11), "   (_)>(_) ");
    EXPECT_EQ(platform::ScreenAttr(screen, 24, passes + 3), 14);
    picture.RestoreRows();
    EXPECT_EQ(screen.cells(), original);
}

TEST(Cyclist, StepsAndWrapsAtColumn70) {
    struct Case {
        int16_t from, to;
    };
    for (const Case& c : std::vector<Case>{{0, 1}, {1, 2}, {69, 70}, {70, 1}}) {
        platform::Screen screen;
        screen.clear(0x07);
        // What the step before left on screen.
        int16_t col = c.from == 0 ? int16_t{0} : static_cast<int16_t>(c.from - 1);
        if (c.from > 0) core::AnimateCyclist(screen, col);
        ASSERT_EQ(col, c.from);

        core::AnimateCyclist(screen, col);
        EXPECT_EQ(col, c.to) << "from " << c.from;
        for (int r = 0; r < 3; ++r) {
            std::string expected(80, ' ');
            // Screen columns count from 1 and string positions from 0. The picture is 11 wide, so
            // at column 70 it fills 70 to 80, the last it can reach. Comparing the whole row also
            // shows that the old picture is gone.
            expected.replace(static_cast<size_t>(c.to - 1), 11, core::CYCLIST_PICTURE[r]);
            EXPECT_EQ(platform::ScreenRow(screen, 22 + r), expected) << "from " << c.from;
            for (int k = 0; k < 11; ++k) {
                EXPECT_EQ(platform::ScreenAttr(screen, 22 + r, c.to + k), 14);
            }
        }
        if (c.from == 70) {
            // Columns 70 to 80 were wiped in yellow on black.
            for (int r = 22; r <= 24; ++r) EXPECT_EQ(platform::ScreenAttr(screen, r, 80), 14);
        }
        // Rows above and below are never touched.
        EXPECT_EQ(platform::ScreenRow(screen, 21), std::string(80, ' '));
        EXPECT_EQ(platform::ScreenAttr(screen, 21, 1), 0x07);
    }
}

TEST(Cyclist, RidesAcrossWithoutATrail) {
    platform::Screen screen;
    screen.clear(0x07);
    int16_t col = 0;
    // Steps 1 to 70 reach column 70, step 71 goes back to 1, and step 75 stands at 5. The picture
    // then starts at string position 4.
    for (int step = 0; step < 75; ++step) core::AnimateCyclist(screen, col);
    EXPECT_EQ(col, 5);
    std::string expected(80, ' ');
    expected.replace(4, 11, core::CYCLIST_PICTURE[1]);
    EXPECT_EQ(platform::ScreenRow(screen, 23), expected);
}

// The width is a minimum: 25 characters stay 25 at width 20, and a width of 0 or below changes
// nothing.
TEST(PadRight, PadsWithBlanksAndNeverCuts) {
    const std::string long25 = "abcdefghijklmnopqrstuvwxy";
    const TestCase<std::tuple<std::string, int>, std::string> cases[] = {
        {{"Diary", 20}, "Diary" + std::string(15, ' ')},
        {{long25, 20}, long25},
        {{"", 3}, "   "},
        {{"abc", 3}, "abc"},
        {{"abc", 0}, "abc"},
        {{"abc", -4}, "abc"},
    };
    testsupport::ExpectEach(cases, core::PadRight);
}

}  // namespace
