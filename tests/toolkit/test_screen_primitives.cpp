// Direct screen writes, attribute rectangles, screen blocks and the probed
// video state, held against a screen filled with a known pattern.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/table_cases.h"
#include "tests/toolkit/screen_fixture.h"

using platform::Cell;
using platform::Screen;
using testsupport::TestCase;

namespace {

using Rig = screentest::ScreenRig;

// The cells from (row, col) on, running on row by row, count of them.
std::vector<std::pair<int, int>> CellRun(int row, int col, int count) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < count; ++i) {
        int at = (row - 1) * 80 + (col - 1) + i;
        out.push_back({at / 80 + 1, at % 80 + 1});
    }
    return out;
}

TEST(WriteScreenText, PlacesTextWithClampedStartAndRunsOnAcrossRows) {
    struct Case {
        int row, col;
        std::string text;
        int startRow, startCol, written;
    } cases[] = {
        {0, 5, "AB", 1, 5, 2},               // row 0 writes on row 1
        {3, 0, "AB", 3, 1, 2},               // column 0 writes from column 1
        {30, 1, "AB", 25, 1, 2},             // past the last row: the last row
        {-4, 200, "AB", 1, 80, 2},           // column past 80: column 80, then on
        {5, 75, "0123456789", 5, 75, 10},    // columns 75 to 80, then row 6 from column 1
        {25, 78, "ABCDE", 25, 78, 3},        // nothing past the last cell of the screen
    };
    for (const Case& c : cases) {
        Rig r;
        EXPECT_EQ(r.tk.screen.WriteScreenText(c.row, c.col, c.text, 0x1E), 0);
        auto cells = CellRun(c.startRow, c.startCol, c.written);
        EXPECT_EQ(r.changed(), cells) << c.row << "," << c.col;
        for (int i = 0; i < c.written; ++i) {
            auto [row, col] = cells[size_t(i)];
            EXPECT_EQ(r.screen().cell(row - 1, col - 1), (Cell{uint8_t(c.text[size_t(i)]), 0x1E}))
                << c.row << "," << c.col << " char " << i;
        }
    }
}

TEST(WriteScreenText, EmptyTextWritesNothing) {
    Rig r;
    const uint64_t before = r.screen().generation();
    EXPECT_EQ(r.tk.screen.WriteScreenText(10, 10, "", 0x70), 0);
    EXPECT_EQ(r.screen().generation(), before);
}

TEST(ProbeVideoState, ReportsTheFixedMonochromeValuesAndTheColourSegment) {
    Rig r;
    r.screen().setVideoMode(7);
    r.tk.screen.ProbeVideoState();
    EXPECT_EQ(r.tk.screen.videoMode, 7);
    EXPECT_EQ(r.tk.screen.columns, 80);
    EXPECT_EQ(r.tk.screen.rows, 25);
    EXPECT_EQ(r.tk.screen.activePage, 0);
    EXPECT_EQ(r.tk.screen.videoSegment, 0xB000);
    EXPECT_EQ(r.tk.screen.statusPort, 0x3BA);
    EXPECT_FALSE(r.tk.screen.retraceWait);

    r.screen().setVideoMode(3);
    r.tk.screen.ProbeVideoState();
    EXPECT_EQ(r.tk.screen.videoSegment, 0xB800);
    EXPECT_EQ(r.tk.screen.statusPort, 0x3DA);
    EXPECT_EQ(r.tk.screen.rows, 25);
    EXPECT_FALSE(r.tk.screen.retraceWait);  // answers as an EGA or VGA
}

TEST(DetectDisplayAdapter, GivesTheModeOrTheMonochromeKind) {
    // The video mode and the adapter: what the probe finds.
    const TestCase<std::tuple<int, int>, int> cases[] = {{{3, 3}, 3}, {{7, 7}, 7}, {{7, 8}, 8}};
    testsupport::ExpectEach(cases, [](int mode, int kind) {
        Rig r;
        r.screen().setVideoMode(mode);
        r.screen().setAdapterKind(kind);
        return r.tk.screen.DetectDisplayAdapter();
    });
}

TEST(ScreenBlock, ReadAtOnePlaceAndWrittenAtAnotherKeepsItsShape) {
    Rig r;
    r.tk.screen.WriteScreenText(3, 10, "abcd", 0x1F);
    r.tk.screen.WriteScreenText(4, 10, "efgh", 0x2F);
    std::string block(2 * 4 * 2 + 4, '\0');
    r.tk.screen.ReadScreenBlock({3, 10, 4, 13}, block);
    EXPECT_EQ(block[0], 3);  // width - 1
    EXPECT_EQ(block[1], 1);  // height - 1
    EXPECT_EQ(block.size(), 20u);

    r.tk.screen.WriteScreenBlock({20, 70}, block);
    EXPECT_EQ(platform::ScreenText(r.screen(), 20, 69, 6), ".abcd.");
    EXPECT_EQ(platform::ScreenText(r.screen(), 21, 69, 6), ".efgh.");
    EXPECT_EQ(platform::ScreenText(r.screen(), 22, 70, 4), "....");
    EXPECT_EQ(platform::ScreenAttr(r.screen(), 21, 73), 0x2F);

    std::string one;
    r.tk.screen.ReadScreenBlock({25, 80, 25, 80}, one);
    ASSERT_GE(one.size(), 4u);
    EXPECT_EQ(one[0], 0);
    EXPECT_EQ(one[1], 0);
    EXPECT_EQ(one[2], '.');
}

TEST(ScreenBlock, WritingNearTheEdgesDropsWhatFallsOffAndNeverWraps) {
    Rig r;
    std::string block = {2, 2};  // 3 x 3
    for (int i = 0; i < 9; ++i) block += {char('1' + i), 0x4E};
    // Where the block is written: the cells it changes.
    const TestCase<std::tuple<int, int>, std::vector<std::pair<int, int>>> cases[] = {
        {{24, 79}, {{24, 79}, {24, 80}, {25, 79}, {25, 80}}},
        {{0, 0}, {{1, 1}, {1, 2}, {2, 1}, {2, 2}}},
    };
    testsupport::ExpectEach(cases, [&](int top, int left) {
        Rig rr;
        rr.tk.screen.WriteScreenBlock({top, left}, block);
        return rr.changed();
    });
    // A buffer shorter than its header says gives only the cells it holds.
    r.tk.screen.WriteScreenBlock({5, 5}, block.substr(0, 2 + 2 * 2));
    EXPECT_EQ(r.changed(), (std::vector<std::pair<int, int>>{{5, 5}, {5, 6}}));
}

TEST(SetAreaAttribute, ClipsTheRectangleToTheScreen) {
    // Row, column, height and width asked for: the top, left, bottom and
    // right of the cells changed (0 bottom: nothing changes).
    const TestCase<std::tuple<int, int, int, int>, std::tuple<int, int, int, int>> cases[] = {
        {{20, 5, 10, 2}, {20, 5, 25, 6}},  // height 10 at row 20: rows 20 to 25
        {{1, 78, 1, 10}, {1, 78, 1, 80}},  // past the right edge: cut, no run-on
        {{0, 0, 0, 0}, {1, 1, 1, 1}},      // below 1 counts as 1, size 0 as 1
        {{26, 1, 1, 1}, {0, 0, 0, 0}},     // first row off the screen
        {{1, 81, 1, 1}, {0, 0, 0, 0}},     // first column off the screen
    };
    testsupport::ForEachCase(cases, [](const auto& asked, const auto& changed) {
        const auto& [row, col, height, width] = asked;
        const auto& [top, left, bottom, right] = changed;
        Rig r;
        // The corners of height rows and width columns from (row, col).
        const toolkit::Rect area{row, col, row + height - 1, col + width - 1};
        EXPECT_EQ(r.tk.screen.SetAreaAttribute(area, 0x5A), 0);
        std::vector<std::pair<int, int>> expected;
        for (int y = top; bottom && y <= bottom; ++y)
            for (int x = left; x <= right; ++x) expected.push_back({y, x});
        EXPECT_EQ(r.changed(), expected);
        for (auto [y, x] : expected) {
            EXPECT_EQ(r.screen().cell(y - 1, x - 1).ch, '.');
            EXPECT_EQ(r.screen().cell(y - 1, x - 1).attr, 0x5A);
        }
    });
}

TEST(PaintScreenAttribute, RecoloursOnlyTheRectangleOnTheScreen) {
    Rig r;
    r.tk.screen.PaintScreenAttribute({24, 79, 30, 90}, 0x08);
    const std::vector<std::pair<int, int>> corner = {{24, 79}, {24, 80}, {25, 79}, {25, 80}};
    EXPECT_EQ(r.changed(), corner);
    EXPECT_EQ(r.screen().cell(24, 79), (Cell{'.', 0x08}));
}

}  // namespace
