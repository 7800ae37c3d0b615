// Window stack, frames, shadows and text output, checked cell for cell on
// the headless screen.

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/golden_screen.h"
#include "tests/support/table_cases.h"
#include "tests/toolkit/window_fixture.h"

namespace {

using windowtest::Chars;
using windowtest::kFrameAttr;
using windowtest::kTextAttr;
using windowtest::kTitleAttr;
using windowtest::Rig;
using testsupport::ScreenShows;
using testsupport::TestCase;

// Frame, title and shadow.
const testsupport::AttrLegend kLegend = {
    {'F', kFrameAttr}, {'N', kTitleAttr}, {'S', toolkit::kShadowAttribute}};

// ---- Frames, titles, shadows ----

TEST(WindowStack, FrameTitleAndShadow) {
    Rig r;
    const auto before = r.screen().cells();
    // The rectangle given to Open is the interior. The frame lies one cell outside it, here on
    // rows 3 and 9 and columns 9 and 41, so positions on the screen differ by one from those asked
    // for.
    r.Open(1, 4, 10, 8, 40, toolkit::FrameKind::Single, "Entry");

    EXPECT_EQ(r.tk.window.GetTopWindowHandle(), 1);
    // Interior rows 4 to 8, columns 10 to 40; the title at 9 + floor(31 / 2 - 5 / 2).
    // The shadow darkens the two columns to the right and the row below; their
    // characters stay.
    EXPECT_TRUE(ScreenShows(r.screen(), 3, 9,
                            {
                                "┌──────────── Entry ────────────┐vwx",
                                "│                               │yza",
                                "│                               │bcd",
                                "│                               │efg",
                                "│                               │hij",
                                "│                               │klm",
                                "└───────────────────────────────┘nop",
                                "jklmnopqrstuvwxyzabcdefghijklmnopqrs",
                            },
                            {
                                "FFFFFFFFFFFFFNNNNNNNFFFFFFFFFFFFF???",
                                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSS?",
                                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSS?",
                                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSS?",
                                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSS?",
                                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSS?",
                                "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFSS?",
                                "??SSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSSS?",
                            },
                            kLegend));
    // A shadowed cell has the shadow attribute and still the character it had before the window
    // opened. Rows and columns count from 1 here, while cell() and the saved array count from 0,
    // with 80 cells to a row.
    auto shadowed = [&](int row, int col) {
        const platform::Cell c = r.screen().cell(row - 1, col - 1);
        return c.attr == toolkit::kShadowAttribute && c.ch == before[(row - 1) * 80 + col - 1].ch;
    };
    // These three cells border the shadow: right of the frame's top row, left of where the bottom
    // strip starts at column 11, and one past the two columns 42 and 43.
    EXPECT_FALSE(shadowed(3, 42));
    EXPECT_FALSE(shadowed(10, 10));
    EXPECT_FALSE(shadowed(4, 44));
}

// An interior rectangle and the shadow strips expected for it. Without clipping, the right strip
// takes columns right + 2 and right + 3, and the bottom strip takes row bottom + 2 from column
// left + 1 to right + 3.
struct ShadowCase {
    const char* name;
    int top, left, bottom, right;
    int rightFirstCol, rightLastCol;  // 0: no right strip
    bool bottomStrip;
    int bottomLastCol;
};

TEST(WindowStack, ShadowAtTheScreenEdges) {
    // With the interior ending at column 78 the frame is on 79, so only column 80 is left for the
    // shadow; ending at 79 leaves none. A bottom of 24 puts the frame on row 25 and leaves no row
    // for the bottom strip.
    const ShadowCase cases[] = {
        {"right 78: one column", 3, 2, 10, 78, 80, 80, true, 80},
        {"right 79: bottom strip only", 3, 2, 10, 79, 0, 0, true, 80},
        {"bottom 24: right strip only", 5, 2, 24, 50, 52, 53, false, 0},
        {"bottom right corner: none", 3, 2, 24, 79, 0, 0, false, 0},
    };
    for (const ShadowCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        const auto before = r.screen().cells();
        const std::string snapshot = r.Snapshot();
        r.Open(1, c.top, c.left, c.bottom, c.right);

        // The right strip starts at the interior's first row, one below the frame's top, and runs
        // to the frame's bottom row. The corner below it belongs to the bottom strip, so that case
        // also needs bottomLastCol cut to 80.
        std::set<std::pair<int, int>> shadow;
        if (c.rightFirstCol)
            for (int row = c.top; row <= c.bottom + 1; ++row)
                for (int col = c.rightFirstCol; col <= c.rightLastCol; ++col)
                    shadow.insert({row, col});
        if (c.bottomStrip)
            for (int col = c.left + 1; col <= c.bottomLastCol; ++col)
                shadow.insert({c.bottom + 2, col});
        for (int row = 1; row <= 25; ++row)
            for (int col = 1; col <= 80; ++col) {
                const bool inFrame = row >= c.top - 1 && row <= c.bottom + 1 &&
                                     col >= c.left - 1 && col <= c.right + 1;
                // Only cells outside the frame are compared. They must equal the old picture
                // except for the attribute of the shadowed ones, which also proves that nothing is
                // drawn elsewhere on the screen.
                if (inFrame) continue;
                platform::Cell want = before[(row - 1) * 80 + col - 1];
                if (shadow.count({row, col})) want.attr = toolkit::kShadowAttribute;
                ASSERT_EQ(r.screen().cell(row - 1, col - 1), want) << row << "," << col;
            }
        // Closing has to give back the shadowed cells too, not just those under the frame, or the
        // snapshots would differ.
        r.tk.window.PopWindow(1);
        EXPECT_EQ(r.Snapshot(), snapshot);
    }
}

// A style string holds twelve drawing characters and two letters. The twelve are three each for
// the top line, an interior line, the bottom line and a divider, in the order left, middle, right.
TEST(WindowStack, FrameStyleStrings) {
    const std::string blanks(12, ' ');
    const std::string single = Chars({218, 196, 191, 179, 32, 179, 192, 196, 217, 195, 196, 180});
    const std::string dbl = Chars({201, 205, 187, 186, 32, 186, 200, 205, 188, 204, 205, 185});
    // The marks replace frame characters in place: the move bar is the top edge at index 1, the
    // close mark the top left corner at index 0, the size mark the bottom right corner at index 8.
    auto marked = [](std::string s, bool move, bool close, bool size) {
        if (move) s[1] = static_cast<char>(176);
        if (close) s[0] = '=';
        if (size) s[8] = '+';
        return s;
    };
    // A code is a base of 0 (blank), 8 (single) or 16 (double), plus 1 for move, 2 for close and 4
    // for size. So 12 is 8 + 4, single with the size mark, and -15 is 8 + 7 with all three; the
    // sign does not alter the string. Codes 24 and 25 are special frames with their own last
    // letters, and 26, 99 and -99 give blanks.
    const std::pair<int, std::string> cases[] = {
        {0, blanks + "ST"},
        {99, blanks + "ST"},
        {-99, blanks + "ST"},
        {26, blanks + "ST"},
        {7, marked(blanks, true, true, true) + "ST"},
        {2, marked(blanks, false, true, false) + "ST"},
        {8, single + "ST"},
        {-15, marked(single, true, true, true) + "ST"},
        {12, marked(single, false, false, true) + "ST"},
        {17, marked(dbl, true, false, false) + "ST"},
        {24, single + " T"},
        {25, marked(dbl, false, true, false) + " T"},
    };
    for (const auto& [code, want] : cases)
        EXPECT_EQ(toolkit::Window::GetFrameStyle(code), want) << code;
}

TEST(WindowStack, StyleCodeFromTheSettings) {
    using toolkit::FrameKind;
    struct Case {
        toolkit::WindowOptions options;
        FrameKind frame;
        int style;
    };
    // The first three options add 1, 2 and 4 to the frame's base, so a double frame with all three
    // is 16 + 7 = 23. The fourth makes the code negative: single and movable is 8 + 1, stored as
    // -9. No frame and no marks gives 99 instead of 0, which could carry no sign. SinglePlain and
    // DoubleClose stay 24 and 25 whatever the options are.
    const Case cases[] = {
        {{false, false, false, false}, FrameKind::None, 99},
        {{false, false, false, true}, FrameKind::None, -99},
        {{true, true, true, false}, FrameKind::Double, 23},
        {{true, false, false, true}, FrameKind::Single, -9},
        {{true, true, true, true}, FrameKind::SinglePlain, 24},
        {{false, false, false, true}, FrameKind::DoubleClose, 25},
    };
    for (const Case& c : cases) {
        Rig r;
        // Handle 3 is opened while 1 and 2 are free: the handle is the index into WindowTable and
        // need not follow on from the others.
        r.Open(3, 5, 5, 10, 30, c.frame, "", c.options);
        EXPECT_EQ(r.tk.window.WindowTable[3].Style, c.style)
            << static_cast<int>(c.frame) << " " << c.options.modal;
    }
}

TEST(WindowStack, RefusedRectanglesAndHandlesChangeNothing) {
    struct Case {
        const char* name;
        int handle, top, left, bottom, right;
    };
    // The frame needs a cell on each side and row 1 stays free, so an interior may span rows 3 to
    // 24 and columns 2 to 79. Handles run from 1 to 10. A rectangle outside these limits is
    // refused whole, not clipped to fit.
    const Case cases[] = {
        {"top on row 2", 1, 2, 5, 10, 30},      {"right on column 80", 1, 5, 5, 10, 80},
        {"left on column 1", 1, 5, 1, 10, 30},  {"bottom on row 25", 1, 5, 5, 25, 30},
        {"far off the screen", 1, -40, -9, 300, 900},
        {"handle 0", 0, 5, 5, 10, 30},          {"handle 11", 11, 5, 5, 10, 30},
        {"handle -1", -1, 5, 5, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        const std::string snapshot = r.Snapshot();
        r.Open(c.handle, c.top, c.left, c.bottom, c.right);
        EXPECT_EQ(r.Snapshot(), snapshot);
        // The top handle is -1 as long as no window has been opened. After the last one is closed
        // it is 0 instead, so code that asks whether a window is open must treat both as no.
        EXPECT_EQ(r.tk.window.GetTopWindowHandle(), -1);
        EXPECT_EQ(r.tk.window.WindowDepth, 0);
        EXPECT_EQ(r.tk.window.FindFreeWindowHandle(), 1);
    }
}

TEST(WindowStack, CornersInReverseOrderAreExchanged) {
    Rig r;
    r.Open(2, 10, 40, 4, 10);
    const toolkit::WindowRecord& w = r.tk.window.WindowTable[2];
    EXPECT_EQ(w.Handle, 2);
    const std::array<int, 4> rect{w.Top, w.Left, w.Bottom, w.Right};
    EXPECT_EQ(rect, (std::array<int, 4>{4, 10, 10, 40}));
    // Both ends count: 40 - 10 + 1 is 31 columns and 10 - 4 + 1 is 7 rows. A handle that is not
    // open or not in the table gives 0.
    EXPECT_EQ(r.tk.window.GetInteriorWidth(2), 31);
    EXPECT_EQ(r.tk.window.GetInteriorHeight(2), 7);
    EXPECT_EQ(r.tk.window.GetInteriorWidth(3), 0);
    EXPECT_EQ(r.tk.window.GetInteriorHeight(0), 0);
    EXPECT_EQ(r.tk.window.GetInteriorHeight(11), 0);
}

// Ten overlapping windows, each a little lower and further right.
void OpenNumbered(Rig& r, int h) {
    // The interior is always 9 rows by 31 columns. Window 1 has rows 3 to 11 and columns 2 to 32,
    // right at the top and left limits; window 10 has rows 12 to 20 and columns 20 to 50.
    // Neighbours overlap, so a wrong stacking order shows on the screen.
    r.Open(h, 2 + h, 2 * h, 10 + h, 30 + 2 * h,
           h % 2 ? toolkit::FrameKind::Single : toolkit::FrameKind::Double,
           "Window " + std::to_string(h));
    // The cursor and the write take no handle and act on the top window, so the text must be
    // written before the next window opens.
    r.tk.window.SetWindowCursor(2, 2);
    r.tk.window.WriteInWindow(toolkit::TextMode::PlainLine, "text of " + std::to_string(h));
}

// The screen of a fresh rig on which the windows were opened in this order.
std::string Replay(const std::vector<int>& order) {
    Rig r;
    // Since each window is finished while it is on top, this screen depends only on the order of
    // the handles. That lets a stack reached by raising and closing be compared with one built
    // directly.
    for (int h : order) OpenNumbered(r, h);
    return r.Snapshot();
}

std::vector<int> Stack(const Rig& r) {
    std::vector<int> s;
    // WindowStack is filled from index 1, the lowest window first, and WindowDepth is the index of
    // the top one.
    for (int i = 1; i <= r.tk.window.WindowDepth; ++i) s.push_back(r.tk.window.WindowStack[i]);
    return s;
}

TEST(WindowStack, RaisingTheMiddleOfThreeAndClosingRestoreTheScreen) {
    Rig r;
    const std::string original = r.Snapshot();
    for (int h : {1, 2, 3}) OpenNumbered(r, h);

    // The raised window moves to the end and the others keep their order. The screen must then
    // match a replay in full, shadows included, so the windows that were above it have to be drawn
    // again underneath.
    r.tk.window.RaiseWindow(2);
    EXPECT_EQ(Stack(r), (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(r.tk.window.GetTopWindowHandle(), 2);
    EXPECT_EQ(r.Snapshot(), Replay({1, 3, 2}));

    r.tk.window.RaiseWindow(2);  // already on top: nothing changes
    EXPECT_EQ(r.Snapshot(), Replay({1, 3, 2}));

    // Window 3 now lies under window 2, so this closes a buried window: its own area has to be
    // uncovered without damage to the one above.
    r.tk.window.PopWindow(3);
    EXPECT_EQ(Stack(r), (std::vector<int>{1, 2}));
    EXPECT_EQ(r.Snapshot(), Replay({1, 2}));

    r.tk.window.PopWindow(1);
    r.tk.window.PopWindow(2);
    EXPECT_EQ(r.tk.window.GetTopWindowHandle(), 0);
    EXPECT_EQ(r.Snapshot(), original);
}

TEST(WindowStack, TenWindowsOpenComeToTheTopAndClose) {
    Rig r;
    const std::string original = r.Snapshot();
    std::vector<int> order;
    for (int h = 1; h <= 10; ++h) {
        OpenNumbered(r, h);
        order.push_back(h);
    }
    // With all ten handles taken the search gives 0, which is no valid handle.
    EXPECT_EQ(r.tk.window.FindFreeWindowHandle(), 0);
    EXPECT_EQ(r.tk.window.WindowDepth, 10);
    // The frame belongs to the window: (2, 1) is the top left corner of window 1's frame. At (12,
    // 30) several windows overlap and the topmost, 10, is found. Where no window lies the answer
    // is 0.
    EXPECT_EQ(r.tk.window.LocateWindowAt(2, 1), 1);
    EXPECT_EQ(r.tk.window.LocateWindowAt(12, 30), 10);
    EXPECT_EQ(r.tk.window.LocateWindowAt(22, 5), 0);
    EXPECT_EQ(r.tk.window.LocateWindowAt(1, 1), 0);

    // The vector order is the model: a raised handle is taken out and put at the end. After these
    // five it reads 4, 6, 7, 8, 9, 1, 5, 3, 10, 2. The asserts stop the test at the first
    // difference, since later steps build on this state.
    for (int h : {1, 5, 3, 10, 2}) {
        r.tk.window.RaiseWindow(h);
        std::erase(order, h);
        order.push_back(h);
        ASSERT_EQ(Stack(r), order) << "raise " << h;
        ASSERT_EQ(r.Snapshot(), Replay(order)) << "raise " << h;
    }
    for (int h : {7, 2, 1}) {  // a buried one, the top one, one in the middle
        r.tk.window.PopWindow(h);
        std::erase(order, h);
        ASSERT_EQ(Stack(r), order) << "close " << h;
        ASSERT_EQ(r.Snapshot(), Replay(order)) << "close " << h;
    }
    // Handles 1, 2 and 7 are free by now, and the lowest is given.
    EXPECT_EQ(r.tk.window.FindFreeWindowHandle(), 1);

    // Handle 0 closes all windows at once, here the seven that are left.
    r.tk.window.PopWindow(0);
    EXPECT_EQ(r.Snapshot(), original);
    EXPECT_EQ(r.tk.window.WindowDepth, 0);
    EXPECT_EQ(r.tk.window.GetTopWindowHandle(), 0);
}

TEST(WindowStack, PopOfAllAndOfHandlesNotOpen) {
    Rig r;
    const std::string original = r.Snapshot();
    r.tk.window.PopWindow(0);  // nothing open
    EXPECT_EQ(r.Snapshot(), original);
    for (int h : {4, 8, 6}) OpenNumbered(r, h);
    const std::string three = r.Snapshot();
    // Handle 1 is in range but not open, the others are outside the table. Both kinds are ignored,
    // as they are by RaiseWindow below.
    for (int h : {1, 11, -3, 99}) r.tk.window.PopWindow(h);
    r.tk.window.RaiseWindow(5);
    r.tk.window.RaiseWindow(-1);
    r.tk.window.RaiseWindow(12);
    EXPECT_EQ(r.Snapshot(), three);
    EXPECT_EQ(Stack(r), (std::vector<int>{4, 8, 6}));

    r.tk.window.PopWindow(0);
    EXPECT_EQ(r.Snapshot(), original);
    // A handle of -1 marks a free slot, and closing all must leave it in each of the ten.
    for (int h = 1; h <= 10; ++h) EXPECT_EQ(r.tk.window.WindowTable[h].Handle, -1);
}

TEST(WindowStack, ReopeningAHandleReplacesTheWindow) {
    Rig r;
    OpenNumbered(r, 1);
    OpenNumbered(r, 2);
    // Window 1 is open and buried under window 2 here. Opening it again closes the old one first
    // and puts the new one on top, with no trace of the old rectangle left on the screen.
    r.Open(1, 14, 50, 20, 70, toolkit::FrameKind::Single, "Window 1");
    r.tk.window.SetWindowCursor(2, 2);
    r.tk.window.WriteInWindow(toolkit::TextMode::PlainLine, "text of 1");

    Rig fresh;
    OpenNumbered(fresh, 2);
    fresh.Open(1, 14, 50, 20, 70, toolkit::FrameKind::Single, "Window 1");
    fresh.tk.window.SetWindowCursor(2, 2);
    fresh.tk.window.WriteInWindow(toolkit::TextMode::PlainLine, "text of 1");
    EXPECT_EQ(r.Snapshot(), fresh.Snapshot());
    EXPECT_EQ(Stack(r), (std::vector<int>{2, 1}));
}

TEST(WindowStack, TitleLongerThanTheInteriorIsCut) {
    Rig r;
    // The two cuts differ. The record keeps 15 of the 17 letters; the frame shows the title with a
    // blank in front, cut to the interior's 10 columns, so the blank and 9 letters remain.
    r.Open(1, 4, 10, 8, 19, toolkit::FrameKind::Single, "ABCDEFGHIJKLMNOPQ");
    EXPECT_EQ(r.tk.window.WindowTable[1].Title, "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(ScreenShows(r.screen(), 3, 9, {"┌ ABCDEFGHI┐"}));

    r.Open(2, 12, 10, 14, 19, toolkit::FrameKind::Single, "   ");  // blank: no title drawn
    EXPECT_TRUE(ScreenShows(r.screen(), 11, 9, {"┌──────────┐"}));
}

TEST(WindowStack, StandardColours) {
    const std::pair<int16_t, std::array<int, 4>> cases[] = {{-1, {15, 9, 15, 9}},
                                                            {0, {0, 7, 0, 7}}};
    for (const auto& [colour, want] : cases) {
        Rig r;
        // The setting is read when the colours are asked for, so it can be changed after the rig
        // is built. The four numbers compared are text foreground and background, then frame
        // foreground and background.
        r.values.ColourScreen = colour;
        const toolkit::ColourSet c = r.tk.window.StandardColours();
        const std::array<int, 4> got{c.textFore, c.textBack, c.frameFore, c.frameBack};
        EXPECT_EQ(got, want);
    }
}

TEST(WindowStack, ResetFreesWindowsButtonsAndFields) {
    Rig r;
    OpenNumbered(r, 3);
    r.tk.controls.AddButton(1, 1, "OK", toolkit::Rect{3, 2, 3, 7}, toolkit::ButtonKind::Command);
    r.tk.controls.AddEditField(5, "abc", toolkit::FieldPlace{4, 2, 10, 10});
    // The reset reaches into the controls' tables as well. Free slots are marked differently
    // there: a button by Id -1, an edit field by Id 0 with a text of 255 blanks. The top handle
    // goes back to -1, as before the first window, not to the 0 that closing leaves.
    r.tk.window.ResetWindowTables();
    EXPECT_EQ(r.tk.window.GetTopWindowHandle(), -1);
    EXPECT_EQ(r.tk.window.WindowDepth, 0);
    EXPECT_EQ(r.tk.window.WindowTable[3].Handle, -1);
    EXPECT_EQ(r.tk.window.WindowTable[3].Top, 0);
    EXPECT_EQ(r.tk.window.WindowStack[1], -1);
    EXPECT_EQ(r.tk.controls.ButtonCount, 0);
    EXPECT_EQ(r.tk.controls.ButtonTable[1].Id, -1);
    EXPECT_EQ(r.tk.controls.EditFieldCount, 0);
    EXPECT_EQ(r.tk.controls.EditFieldTable[1].Id, 0);
    EXPECT_EQ(r.tk.controls.EditFieldTable[1].Text, std::string(255, ' '));
}

TEST(WindowStack, BorrowedSlotOfWindowTenKeepsItsArea) {
    Rig r;
    // Window 10's buffer is lent out as storage for a screen area while that window is not open.
    // Opening, raising and closing other windows must therefore leave the buffer alone; opening
    // window 10 would claim it for itself.
    std::string& borrowed = r.tk.window.ScreenBuffers[10][1];
    const std::string rows = r.Text(22, 1, 80) + r.Text(23, 1, 80) + r.Text(24, 1, 80);
    r.tk.general.SaveScreenArea({22, 1, 24, 80}, borrowed);
    for (int h : {1, 2, 3}) OpenNumbered(r, h);
    r.tk.window.RaiseWindow(1);
    r.tk.window.PopWindow(0);
    // This call counts from 0, so 21 to 23 are the rows 22 to 24 saved above. They are changed
    // first so that only the restored buffer can bring the text back.
    r.screen().scrollUp(21, 0, 23, 79, 0, 0x07);
    r.tk.general.RestoreScreenArea({22, 1}, borrowed);
    EXPECT_EQ(r.Text(22, 1, 80) + r.Text(23, 1, 80) + r.Text(24, 1, 80), rows);
}

// The saved image and the saved area under a window are what the event
// loop moves a window with: the window shows up at its new place and the
// old place gets its screen back.
TEST(WindowStack, WindowImageMovesToANewPlace) {
    Rig r;
    OpenNumbered(r, 1);
    OpenNumbered(r, 2);
    toolkit::Window& win = r.tk.window;
    // The order matters. The shadow lies outside the window's image, so it goes first; then the
    // image is saved and the old place restored. Only after the record has moved is the area under
    // the new place saved, and that must come before the image is drawn, or the window would be
    // saved as its own background.
    win.EraseShadow();
    win.SaveWindowImage(2);
    win.RestoreUnderWindow(2);
    toolkit::WindowRecord& w = win.WindowTable[2];
    // Window 2 goes from (4, 4, 12, 34) to (12, 34, 20, 64), all four edges shifted alike so that
    // the saved image still fits.
    w.Top += 8, w.Bottom += 8, w.Left += 30, w.Right += 30;
    win.SaveUnderWindow(2);
    win.RestoreWindowImage(2);
    win.CastShadow();

    Rig fresh;
    OpenNumbered(fresh, 1);
    fresh.Open(2, 12, 34, 20, 64, toolkit::FrameKind::Double, "Window 2");
    fresh.tk.window.SetWindowCursor(2, 2);
    fresh.tk.window.WriteInWindow(toolkit::TextMode::PlainLine, "text of 2");
    EXPECT_EQ(r.Snapshot(), fresh.Snapshot());

    // Closing proves that the area saved under the new place is the one put back.
    win.PopWindow(0);
    EXPECT_EQ(r.Snapshot(), Rig().Snapshot());
}

// Moving with the move bar and resizing with the corner through the event
// loop: the pointer is held inside the limits, so the frame stays on rows 2
// to 25 and columns 1 to 80 and the interior keeps 3 rows and 6 columns.
TEST(WindowStack, MovingAndResizingWithTheMouseStayWithinTheLimits) {
    struct Case {
        const char* name;
        int pressRow, pressCol, dragRow, dragCol;
        int code;  // 15 moved, 5 resized
        int top, left, bottom, right;
    };
    // Interior rows 8 to 12, columns 20 to 40; move bar on row 7, corner (13, 41).
    const Case cases[] = {
        {"moved within the screen", 7, 30, 10, 40, 15, 11, 30, 15, 50},
        {"moved to the bottom right", 7, 30, 25, 80, 15, 20, 59, 24, 79},
        {"moved to the top left", 7, 30, 1, 1, 15, 3, 2, 7, 22},
        {"resized larger", 13, 41, 18, 60, 5, 8, 20, 17, 59},
        {"resized past the screen", 13, 41, 25, 80, 5, 8, 20, 24, 79},
        {"resized below the least size", 13, 41, 2, 2, 5, 8, 20, 10, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.values.ClockSuppressed = true;  // the clock on row 1 is not part of this
        // The first and third options allow moving and resizing, so one window serves all the
        // cases.
        r.Open(1, 8, 20, 12, 40, toolkit::FrameKind::Single, "Move", {true, false, true, true});
        r.rig.backend->setPollBudget(5000);
        // Press, drag and release are given to the backend before the event loop starts. The
        // button stays down in the second step, which is what makes it a drag.
        r.rig.backend->mouse(c.pressRow, c.pressCol, true);
        r.rig.backend->mouse(c.dragRow, c.dragCol, true);
        r.rig.backend->mouse(c.dragRow, c.dragCol, false);
        int cursor = 0, mode = 0;
        r.tk.events.RunWindowEvents(0, 0, cursor, mode);
        EXPECT_EQ(r.tk.events.TakeDialogEvent(0), c.code);

        const toolkit::WindowRecord& w = r.tk.window.WindowTable[1];
        const std::array<int, 4> rect{w.Top, w.Left, w.Bottom, w.Right};
        EXPECT_EQ(rect, (std::array<int, 4>{c.top, c.left, c.bottom, c.right}));
        // Only a move can be held against a newly opened window. A resize is checked by its
        // rectangle and by the screen that closing gives back.
        if (c.code == 15) {  // the same window at the new place, over the old screen
            Rig fresh;
            fresh.Open(1, c.top, c.left, c.bottom, c.right, toolkit::FrameKind::Single, "Move",
                       {true, false, true, true});
            EXPECT_EQ(r.Snapshot(), fresh.Snapshot());
        }
        r.tk.window.PopWindow(1);
        EXPECT_EQ(r.Snapshot(), Rig().Snapshot());
    }
}

// ---- Text output ----

struct WriteCase {
    const char* name;
    // The size of the mode picks plain, broken or word-wrapped text. A positive mode ends by going
    // to column 1 of the next row; a negative one leaves the cursor just after the last character.
    int mode, row, col;
    std::string text;
    std::vector<std::string> rows;  // interior rows 1 to 5, trailing blanks left off
    int endRow, endCol;
};

TEST(WindowText, WriteModesInATenWideWindow) {
    // After a full row the cursor may stand at column 11, one past the edge: "XYZ" from column 9
    // shows two letters and ends there. From that cell plain text shows nothing, while broken text
    // goes on in the next row. Broken text from column 6 has 5 cells, so "ABCDE" fits and "FG"
    // follows below. An empty text in a positive mode still moves down a row; unknown modes leave
    // the cursor where it was.
    const WriteCase cases[] = {
        {"plain, cut at the edge", 1, 1, 1, "ABCDEFGHIJKL", {"ABCDEFGHIJ"}, 2, 1},
        {"plain, staying on the line", -1, 1, 9, "XYZ", {"        XY"}, 1, 11},
        {"plain, short", -1, 2, 3, "ab", {"", "  ab"}, 2, 5},
        {"broken over three rows", 2, 1, 1, "ABCDEFGHIJKLMNOPQRSTUVWXY",
         {"ABCDEFGHIJ", "KLMNOPQRST", "UVWXY"}, 4, 1},
        {"broken, staying on the line", -2, 1, 1, "ABCDEFGHIJKLM", {"ABCDEFGHIJ", "KLM"}, 2, 4},
        {"broken from the middle", 2, 1, 6, "ABCDEFG", {"     ABCDE", "FG"}, 3, 1},
        {"word-wrapped", 3, 1, 1, "the quick brown fox", {"the quick", "brown fox"}, 3, 1},
        {"word-wrapped, staying on the line", -3, 1, 1, "the quick brown fox",
         {"the quick", "brown fox"}, 2, 10},
        {"word longer than the width", 3, 1, 1, "abcdefghijklmno xy", {"abcdefghij", "klmno xy"},
         3, 1},
        {"blanks after the break end the text", -3, 1, 1, "the quick" + std::string(12, ' '),
         {"the quick"}, 2, 1},
        {"several blanks between words", 3, 1, 1, "one   two three", {"one   two", "three"}, 3, 1},
        {"unknown mode 0", 0, 1, 1, "ABC", {}, 1, 1},
        {"unknown mode 5", 5, 1, 1, "ABC", {}, 1, 1},
        {"unknown mode -4", -4, 1, 1, "ABC", {}, 1, 1},
        {"empty text, plain", 1, 3, 4, "", {}, 4, 1},
        {"empty text, broken", -2, 3, 4, "", {}, 3, 4},
        {"at the cell past the last column", -1, 1, 11, "AB", {}, 1, 11},
        {"broken from the cell past the edge", 2, 1, 11, "AB", {"", "AB"}, 3, 1},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        // The interior is screen rows 5 to 9 and columns 11 to 20, so 5 rows of 10.
        r.Open(1, 5, 11, 9, 20);
        r.tk.window.SetWindowCursor(c.row, c.col);
        r.tk.window.WriteInWindow(static_cast<toolkit::TextMode>(c.mode), c.text);
        std::vector<std::string> want = c.rows;
        // Rows not listed are filled up with blanks, so the whole interior is compared and stray
        // characters are found too.
        want.resize(5);
        for (std::string& row : want) row.resize(10, ' ');
        EXPECT_TRUE(ScreenShows(r.screen(), 5, 11, want));
        const toolkit::WindowRecord& w = r.tk.window.WindowTable[1];
        EXPECT_EQ(w.CursorRow, c.endRow);
        EXPECT_EQ(w.CursorCol, c.endCol);
    }
}

TEST(WindowText, TextColoursAndFrameUntouched) {
    Rig r;
    r.Open(1, 5, 11, 9, 20);
    // Sixteen letters into ten columns: the rest is dropped before it reaches the frame at column
    // 21.
    r.tk.window.WriteInWindow(toolkit::TextMode::PlainLine, "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(r.Attr(5, 11), kTextAttr);
    EXPECT_EQ(r.Char(5, 21), 179);  // the frame
    r.tk.window.SetWindowTextColours(4, 7);
    r.tk.window.WriteInWindow(toolkit::TextMode::PlainLine, "x");
    // The attribute is background * 16 + foreground, so 4 on 7 is 0x74. Only the written cell
    // takes it; new text colours do not repaint the interior.
    EXPECT_EQ(r.Attr(6, 11), 0x74);
    EXPECT_EQ(r.Attr(6, 12), kFrameAttr);  // the cleared interior

    // A word-wrapped line keeps the blank it broke after, in the text colours.
    r.tk.window.SetWindowTextColours(15, 1);
    r.tk.window.WriteInWindow(toolkit::TextMode::WrappedLine, "the quick brown fox");
    EXPECT_EQ(r.Text(7, 11, 10), "the quick ");
    EXPECT_EQ(r.Attr(7, 20), kTextAttr);
}

TEST(WindowText, LastRowScrollsForEachFurtherLine) {
    Rig r;
    r.Open(1, 5, 11, 7, 20);  // three rows
    r.tk.window.SetWindowCursor(1, 1);
    r.tk.window.WriteInWindow(toolkit::TextMode::PlainLine, "first");
    r.tk.window.SetWindowCursor(3, 1);
    // Each of the three pieces fills row 3 and then scrolls the interior by one. That pushes out
    // "first" and the row A to J, and the last scroll leaves row 3 blank with the cursor still on
    // it.
    r.tk.window.WriteInWindow(toolkit::TextMode::BrokenLine, "ABCDEFGHIJKLMNOPQRSTUVWXY");
    // The frame did not scroll.
    EXPECT_TRUE(ScreenShows(r.screen(), 4, 10,
                            {
                                "┌──────────┐",
                                "│KLMNOPQRST│",
                                "│UVWXY     │",
                                "│          │",
                                "└──────────┘",
                            }));
    EXPECT_EQ(r.Attr(7, 11), 0x10);  // a new line is blank, black on the background
    EXPECT_EQ(r.tk.window.WindowTable[1].CursorRow, 3);
}

TEST(WindowText, CentredText) {
    // The window's width and the text's length: the interior column the
    // text starts at.
    const TestCase<std::tuple<int, int>, int> cases[] = {
        {{40, 10}, 15},  // floor(20.9) - 5
        {{40, 40}, 1},   // not shorter than the width: from the left edge
        {{40, 45}, 1},
        {{40, 9}, 16},   // 15.5 rounds to 16
        {{40, 11}, 14},  // 14.5 rounds to 14
        {{11, 4}, 4},    // floor(6.4) - 2
        {{10, 9}, 1},    // 0.5 rounds to 0, which would be the frame: kept at column 1
        {{12, 11}, 1},
    };
    // The start is floor(width / 2 + 0.9) - length / 2, with halves rounded to the even number.
    // For width 11 and length 4 that is floor(6.4) - 2 = 4; for 40 and 11 it is 20 - 5.5 = 14.5,
    // so 14.
    testsupport::ForEachCase(cases, [](const auto& sizes, int firstCol) {
        const auto& [width, length] = sizes;
        Rig r;
        // The left edge is 11, so a right edge of 10 + width makes the interior exactly width
        // columns wide.
        r.Open(1, 5, 11, 9, 10 + width);
        // Centring uses the cursor's row only. Column 7 must have no effect on the start, and
        // afterwards the cursor is at column 1 of the next row.
        r.tk.window.SetWindowCursor(2, 7);
        const std::string text(static_cast<size_t>(length), 'm');
        r.tk.window.WriteInWindow(toolkit::TextMode::Centred, text);
        const std::string row = r.Text(6, 11, width);
        // A text longer than the window is cut at the right edge: 45 letters in 40 columns show
        // 40.
        const int shown = std::min(length, width - firstCol + 1);
        std::string want(static_cast<size_t>(width), ' ');
        want.replace(static_cast<size_t>(firstCol - 1), static_cast<size_t>(shown),
                     std::string(static_cast<size_t>(shown), 'm'));
        EXPECT_EQ(row, want);
        EXPECT_EQ(r.Char(6, 10), 179);
        EXPECT_EQ(r.tk.window.WindowTable[1].CursorRow, 3);
        EXPECT_EQ(r.tk.window.WindowTable[1].CursorCol, 1);
    });
}

TEST(WindowText, ClearWindowKeepsThePrintPosition) {
    Rig r;
    r.Open(1, 5, 11, 9, 20);
    r.tk.window.WriteInWindow(toolkit::TextMode::PlainStay, "abc");
    r.tk.window.ClearWindow();
    EXPECT_TRUE(ScreenShows(r.screen(), 5, 10, {"│          │"}));
    // The cursor was left at column 4 after "abc", so "de" lands there although the row was
    // cleared in between.
    r.tk.window.WriteInWindow(toolkit::TextMode::PlainStay, "de");
    EXPECT_TRUE(ScreenShows(r.screen(), 5, 10, {"│   de     │"}));
}

TEST(WindowText, TopLineTextKeepsToTheInteriorsWidth) {
    struct Case {
        const char* name;
        int column;
        std::string text;
        std::string topLine;  // the frame's top row, corners included
    };
    // Columns count from the interior's first, so 10 is the last one and the corners are never
    // written on. From column 8 three cells remain, which gives "Hea"; a start outside 1 to 10
    // writes nothing at all.
    const Case cases[] = {
        {"from column 1, cut at the right edge", 1, "Insert= On ", "┌Insert= On┐"},
        {"from the middle", 8, "Heading", "┌───────Hea┐"},
        {"at the last column", 10, "xy", "┌─────────x┐"},
        {"past the last column", 11, "xy", "┌──────────┐"},
        {"column 0", 0, "xy", "┌──────────┐"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r;
        r.Open(1, 5, 11, 9, 20);
        toolkit::WriteOnTopLine(r.tk, c.column, c.text);
        EXPECT_TRUE(ScreenShows(r.screen(), 4, 10, {c.topLine}));
        // The text in the window's text colours, the frame as it was.
        if (c.column >= 1 && c.column <= 10) {
            EXPECT_EQ(r.Attr(4, 10 + c.column), kTextAttr);
        }
        EXPECT_EQ(r.Attr(4, 21), kFrameAttr);
    }
}

TEST(WindowText, WriteAtTheLastRowDoesNotScroll) {
    Rig r;
    r.Open(1, 5, 11, 7, 20);  // three rows
    toolkit::WriteAt(r.tk, 1, 1, "top");
    // From column 6 five cells remain, so "botto" is shown. "top" staying on row 1 proves that
    // nothing scrolled, unlike a line-ending write on the last row.
    toolkit::WriteAt(r.tk, 3, 6, "bottom line");
    EXPECT_TRUE(ScreenShows(r.screen(), 5, 11, {"top       ", "          ", "     botto"}));
    EXPECT_EQ(r.tk.window.WindowTable[1].CursorRow, 3);
}

TEST(WindowText, DividerRules) {
    struct Case {
        toolkit::FrameKind frame;
        std::string rule;  // from the frame's left column
    };
    const Case cases[] = {
        {toolkit::FrameKind::Single, "├──────────┤"},
        {toolkit::FrameKind::Double, "╠══════════╣"},
        {toolkit::FrameKind::None, "────────────"},
    };
    for (const Case& c : cases) {
        Rig r;
        r.Open(1, 5, 11, 9, 20, c.frame);
        const std::string snapshot = r.Snapshot();
        // Rows outside the interior's 1 to 5 are ignored; row 3 below is screen row 7. A window
        // without a frame still gets its rule, with plain line characters where the others have
        // their joints.
        r.tk.window.DrawWindowRule(0);
        r.tk.window.DrawWindowRule(6);
        r.tk.window.DrawWindowRule(-2);
        EXPECT_EQ(r.Snapshot(), snapshot) << static_cast<int>(c.frame);
        r.tk.window.DrawWindowRule(3);
        EXPECT_TRUE(ScreenShows(r.screen(), 7, 10, {c.rule})) << static_cast<int>(c.frame);
        EXPECT_EQ(r.Attr(7, 10), kFrameAttr);
        EXPECT_EQ(r.Attr(7, 21), kFrameAttr);
    }
}

TEST(WindowText, InnerFrameDoesNotClearItsInside) {
    Rig r;
    r.Open(1, 5, 11, 12, 30);
    r.tk.window.SetWindowCursor(3, 4);
    r.tk.window.WriteInWindow(toolkit::TextMode::PlainLine, "kept");
    // The rectangle is in interior coordinates and is the border itself, not the space inside it
    // as with Open. Rows 2 to 4 and columns 2 to 10 become screen rows 6 to 8 and columns 12 to
    // 20, around the text at (7, 14).
    r.tk.window.DrawInnerFrame({2, 2, 4, 10});
    EXPECT_TRUE(ScreenShows(r.screen(), 6, 12,
                            {
                                "┌───────┐",
                                "│ kept  │",
                                "└───────┘",
                            }));
    EXPECT_EQ(r.Attr(6, 12), kFrameAttr);
}

TEST(WindowText, NothingHappensWithoutAWindow) {
    Rig r;
    const std::string snapshot = r.Snapshot();
    toolkit::Window& w = r.tk.window;
    // Each of these acts on the top window, and with none open it must return without touching the
    // screen or a table slot.
    w.SetWindowCursor(1, 1);
    w.SetWindowTextColours(4, 4);
    for (int mode : {1, -1, 2, -2, 3, -3, 4})
        w.WriteInWindow(static_cast<toolkit::TextMode>(mode), "some text here");
    w.ClearWindow();
    w.ScrollWindowLines(2);
    w.DrawWindowRule(1);
    w.DrawInnerFrame({1, 1, 4, 4});
    w.DrawWindowTitle();
    w.CastShadow();
    w.EraseShadow();
    EXPECT_EQ(r.Snapshot(), snapshot);

    OpenNumbered(r, 1);
    // The top handle is now 0 instead of the -1 of the calls above, so this is a second state that
    // the writes have to recognise.
    w.PopWindow(1);  // the last window closed: still nothing to write into
    for (int mode : {1, 2, 3, 4})
        w.WriteInWindow(static_cast<toolkit::TextMode>(mode), "some text here");
    EXPECT_EQ(r.Snapshot(), snapshot);
}

TEST(WindowText, PrintPositionsOffTheInteriorWriteOnlyInside) {
    const std::pair<int, int> positions[] = {{0, 1}, {-3, 1}, {6, 1}, {40, 1},
                                             {1, 12}, {1, 500}, {2, -5}, {3, 0}};
    for (const auto& [row, col] : positions) {
        SCOPED_TRACE(std::to_string(row) + "," + std::to_string(col));
        // The text is longer than two rows and has a blank to break at, so each mode gets the
        // chance to run past an edge from each position.
        for (int mode : {1, -1, 2, -2, 3, -3, 4}) {
            Rig r;
            r.Open(1, 5, 11, 9, 20);
            std::string outside = r.Snapshot();
            r.tk.window.SetWindowCursor(row, col);
            r.tk.window.WriteInWindow(static_cast<toolkit::TextMode>(mode),
                                      "ABCDEFGHIJ KLMNOPQRSTUVWXYZ");
            // Blank the interior of both screens: what is left must match.
            auto blankInterior = [](Rig& x) {
                // setCell counts from 0, so these loops cover screen rows 5 to 9 and columns 11 to
                // 20, exactly the interior. What was written inside is left open by this test; the
                // frame, the shadow and the rest of the screen must equal a window with no text.
                for (int rr = 4; rr < 9; ++rr)
                    for (int cc = 10; cc < 20; ++cc) x.screen().setCell(rr, cc, platform::Cell{});
                return x.Snapshot();
            };
            Rig before;
            before.Open(1, 5, 11, 9, 20);
            EXPECT_EQ(blankInterior(r), blankInterior(before)) << "mode " << mode;
        }
    }
}

}  // namespace
