// Frames, saved areas, scrolling, the shift-flag test, the Alt-key table and
// the ordinary text output at the cursor that the frames are drawn with.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/support/table_cases.h"
#include "tests/toolkit/screen_fixture.h"

using platform::Cell;
using platform::Screen;
using platform::ScreenAttr;
using platform::ScreenDump;
using platform::ScreenText;
using testsupport::TestCase;

namespace {

using Rig = screentest::ScreenRig;

const std::string kFrame = toolkit::kDefaultFrame;

// Box-drawing characters lie above 127 in the PC character set, so they are given as numbers and
// narrowed to single bytes. Code 46 is the dot that stands for an untouched cell in these tests.
std::string Glyphs(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}

// Each box breaks one rule, and the whole screen is compared before and after, so that even a
// partly drawn frame would show.
TEST(DrawFrame, RefusedBoxesDrawNothing) {
    const toolkit::Rect cases[] = {
        {1, 10, 5, 20},   // never on row 1
        {5, 10, 6, 19},   // 2 x 10 cells
        {5, 10, 9, 11},   // 5 x 2 cells
        {5, 0, 9, 20},    // left of column 1
        {5, 70, 9, 81},   // past column 80
        {20, 10, 26, 20}, // past row 25
    };
    for (const toolkit::Rect& c : cases) {
        // A new screen for each box keeps a wrongly drawn one from hiding in the next comparison.
        Rig r;
        const std::string before = ScreenDump(r.screen());
        r.tk.general.DrawFrame(c, {15, 1}, kFrame, true);
        EXPECT_EQ(ScreenDump(r.screen()), before) << c.top << "," << c.left << "," << c.bottom
                                                  << "," << c.right;
    }
}

// Rows are read from column 4 over 8 cells, one more than the box on either side, so drawing
// outside columns 5 to 10 would replace a dot.
TEST(DrawFrame, FilledFrameInColoursWithCursorInsideTheTopLeftCorner) {
    Rig r;
    // A frame string of 8 characters is too short: the single-line default is used.
    r.tk.general.DrawFrame({3, 5, 6, 10}, {14, 1}, "########", true);
    EXPECT_EQ(ScreenText(r.screen(), 2, 4, 8), "........");
    EXPECT_EQ(ScreenText(r.screen(), 3, 4, 8), Glyphs({46, 218, 196, 196, 196, 196, 191, 46}));
    EXPECT_EQ(ScreenText(r.screen(), 4, 4, 8), Glyphs({46, 179, 32, 32, 32, 32, 179, 46}));
    EXPECT_EQ(ScreenText(r.screen(), 5, 4, 8), Glyphs({46, 179, 32, 32, 32, 32, 179, 46}));
    EXPECT_EQ(ScreenText(r.screen(), 6, 4, 8), Glyphs({46, 192, 196, 196, 196, 196, 217, 46}));
    EXPECT_EQ(ScreenText(r.screen(), 7, 4, 8), "........");
    // Yellow 14 on blue 1 gives 1 * 16 + 14 = 0x1E, for the edges and the filled inside alike.
    for (int row = 3; row <= 6; ++row)
        for (int col = 5; col <= 10; ++col) EXPECT_EQ(ScreenAttr(r.screen(), row, col), 0x1E);
    EXPECT_EQ(r.tk.console.CursorRow(), 4);
    EXPECT_EQ(r.tk.console.CursorColumn(), 6);
}

// The nine characters are the top left corner, top edge, top right corner, left side, inside,
// right side and the three of the bottom. The e for the inside does not appear, because nothing is
// filled.
TEST(DrawFrame, WithoutFillOnlyTheEdgesAreDrawnAndACustomFrameIsUsed) {
    Rig r;
    r.tk.general.DrawFrame({10, 20, 12, 24}, {7, 0}, "abcdefghi", false);
    EXPECT_EQ(ScreenText(r.screen(), 10, 20, 5), "abbbc");
    EXPECT_EQ(ScreenText(r.screen(), 11, 20, 5), "d...f");
    EXPECT_EQ(ScreenText(r.screen(), 12, 20, 5), "ghhhi");
    EXPECT_EQ(ScreenAttr(r.screen(), 11, 22), 0x07);
}

// Writing the cell at row 25, column 80 could push the screen up. The corner 218 would then stand
// on row 21 and the dots of row 1 would be lost.
TEST(DrawFrame, AFrameInTheLastCellOfTheScreenDoesNotScrollIt) {
    Rig r;
    r.tk.general.DrawFrame({22, 70, 25, 80}, {7, 0}, kFrame, true);
    EXPECT_EQ(ScreenText(r.screen(), 1, 1, 80), std::string(80, '.'));
    EXPECT_EQ(ScreenText(r.screen(), 22, 70, 1), Glyphs({218}));
    EXPECT_EQ(ScreenText(r.screen(), 25, 80, 1), Glyphs({217}));
}

// The driver's counter is -1 after a reset and 0 once the pointer is shown. Finding 0 again means
// that any hiding during the drawing was matched by a showing.
TEST(DrawFrame, LeavesTheMousePointerAsItWas) {
    Rig r;
    r.tk.mouse.ResetMouse();
    r.tk.mouse.ShowMousePointer();
    r.tk.general.DrawFrame({3, 5, 6, 10}, {14, 1}, kFrame, true);
    EXPECT_EQ(r.rig.machine->mouseDriver().pointerCounter(), 0);
}

TEST(SaveScreenArea, RefusedAreasLeaveTheBufferAndAnAreaComesBackWhereAsked) {
    // Row 0, row 26, column 0, column 81, and a bottom above its top.
    const toolkit::Rect refused[] = {
        {0, 1, 3, 4}, {23, 1, 26, 4}, {1, 0, 3, 4}, {1, 78, 3, 81}, {5, 1, 3, 4}};
    for (const toolkit::Rect& c : refused) {
        Rig r;
        std::string buffer = "kept";
        r.tk.general.SaveScreenArea(c, buffer);
        EXPECT_EQ(buffer, "kept") << c.top << "," << c.left << "," << c.bottom << "," << c.right;
    }

    Rig r;
    r.tk.screen.WriteScreenText(2, 3, "wxyz", 0x30);
    std::string buffer;
    r.tk.general.SaveScreenArea({2, 3, 4, 6}, buffer);  // 3 rows x 4 columns
    // 3 rows x 4 columns x 2 bytes for character and attribute are 24, and 4 leading bytes make
    // 28.
    EXPECT_EQ(buffer.size(), 28u);
    EXPECT_EQ(buffer[0], 3);
    EXPECT_EQ(buffer[1], 2);
    // The corner is all that is given here; the size of the area comes out of the buffer.
    r.tk.general.RestoreScreenArea({15, 40}, buffer);
    EXPECT_EQ(ScreenText(r.screen(), 15, 40, 4), "wxyz");
    // Column 43 is the fourth cell, the z, so the colours have travelled as far as the text.
    EXPECT_EQ(ScreenAttr(r.screen(), 15, 43), 0x30);

    const std::string before = ScreenDump(r.screen());
    // A corner off the screen is refused, first by its row and then by its column.
    r.tk.general.RestoreScreenArea({0, 40}, buffer);
    r.tk.general.RestoreScreenArea({15, 81}, buffer);
    EXPECT_EQ(ScreenDump(r.screen()), before);
}

TEST(ScrollArea, ScrollsOrClearsInBlackOnTheColour) {
    Rig r;
    r.tk.screen.WriteScreenText(5, 1, "line5", 0x07);
    r.tk.screen.WriteScreenText(6, 1, "line6", 0x07);
    // The rectangle is passed by reference and its corners come back sorted, so it has to be a
    // variable and the caller sees the change.
    toolkit::Rect area{6, 10, 5, 1};  // corners given the wrong way round
    r.tk.general.ScrollArea(area, 1, 9);
    EXPECT_EQ(area.top, 5);
    EXPECT_EQ(area.bottom, 6);
    EXPECT_EQ(area.left, 1);
    EXPECT_EQ(area.right, 10);
    // Eleven cells are read although the area is ten wide; the last dot shows that column 11 did
    // not move.
    EXPECT_EQ(ScreenText(r.screen(), 5, 1, 11), "line6......");
    EXPECT_EQ(ScreenText(r.screen(), 6, 1, 11), "          .");
    EXPECT_EQ(ScreenAttr(r.screen(), 6, 1), 0x10);  // 9 MOD 8 = 1: black on blue

    area = {2, 1, 25, 80};
    // A count of 0 clears the whole area instead of scrolling it. Colour 4 becomes the background,
    // 4 * 16 = 0x40.
    r.tk.general.ScrollArea(area, 0, 4);
    EXPECT_EQ(ScreenText(r.screen(), 1, 1, 80), std::string(80, '.'));
    for (int row = 2; row <= 25; ++row) {
        EXPECT_EQ(ScreenText(r.screen(), row, 1, 80), std::string(80, ' '));
        EXPECT_EQ(ScreenAttr(r.screen(), row, 80), 0x40);
    }

    Rig refused;
    const std::string before = ScreenDump(refused.screen());
    // Row 1 is as much out of bounds here as column 81.
    area = {1, 1, 5, 80};
    refused.tk.general.ScrollArea(area, 0, 4);
    area = {2, 1, 5, 81};
    refused.tk.general.ScrollArea(area, 0, 4);
    EXPECT_EQ(ScreenDump(refused.screen()), before);
}

// The value 0xF7 has all bits set but bit 3, so a test of the wrong bit would answer true. Bits
// -1, 8 and 16 must give false although all eight flags are set; shifting by a negative count
// would be undefined.
TEST(IsShiftFlagSet, AnswersForBitsZeroToSevenOnly) {
    // The shift flags and a bit: whether it is set.
    const TestCase<std::tuple<uint8_t, int>, bool> cases[] = {
        {{0x08, 3}, true},  {{0xF7, 3}, false},  {{0x80, 7}, true},  {{0x01, 0}, true},
        {{0xFF, 8}, false}, {{0xFF, -1}, false}, {{0xFF, 16}, false}};
    // The tuple is spread over the two parameters, and each case sets its flags on a machine of
    // its own.
    testsupport::ExpectEach(cases, [](uint8_t flags, int bit) {
        Rig r;
        r.rig.machine->setShiftFlags(flags);
        return r.tk.general.IsShiftFlagSet(bit);
    });
}

// The cases take both ends of each run of keys, Q to P, A to L, Z to M and 1 to =, and codes just
// past them, such as 0x27 after L, 0x33 after M and 0x84 after =. Those have no plain key and give
// an empty string.
TEST(MapAltKeyToChar, GivesThePlainKeyOfAnAltCombination) {
    // Built from a list of characters, because a string made from a literal would end at the
    // leading zero byte.
    auto ext = [](int scan) { return std::string{'\0', static_cast<char>(scan)}; };
    // An extended key (a zero byte and its scan code) and its plain key.
    const TestCase<std::string, std::string> cases[] = {
        {ext(0x1E), "A"}, {ext(0x83), "="}, {ext(0x82), "-"}, {ext(0x3B), ""},
        {ext(0x78), "1"}, {ext(0x81), "0"}, {ext(0x10), "Q"}, {ext(0x19), "P"},
        {ext(0x26), "L"}, {ext(0x27), ""},  {ext(0x2C), "Z"}, {ext(0x32), "M"},
        {ext(0x33), ""},  {ext(0x84), ""},  {"", ""},
    };
    Rig r;
    testsupport::ExpectEach(cases, [&](const std::string& key) {
        return r.tk.general.MapAltKeyToChar(key);
    });
}

TEST(Console, PrintRunsOnAcrossRowsAndScrollsOnlyPastTheLastCell) {
    Rig r;
    toolkit::Console& con = r.tk.console;
    con.Color(14, 1);
    // Two cells are left on the row, so a and b fill them and c goes to row 4, column 1, with the
    // cursor behind it.
    con.Locate(3, 79);
    con.Print("abc");
    EXPECT_EQ(ScreenText(r.screen(), 3, 79, 2), "ab");
    EXPECT_EQ(ScreenText(r.screen(), 4, 1, 2), "c.");
    EXPECT_EQ(ScreenAttr(r.screen(), 4, 1), 0x1E);
    EXPECT_EQ(con.CursorRow(), 4);
    EXPECT_EQ(con.CursorColumn(), 2);

    con.Locate(25, 80);
    // Filling the last cell leaves the scroll pending. It happens when one more character needs
    // room, which lets a frame or a full row end in the corner.
    con.Print("X");
    EXPECT_EQ(ScreenText(r.screen(), 25, 80, 1), "X");
    EXPECT_EQ(ScreenText(r.screen(), 4, 1, 2), "c.");  // not scrolled yet
    con.Print("Y");
    EXPECT_EQ(ScreenText(r.screen(), 3, 1, 2), "c.");  // everything one row up
    EXPECT_EQ(ScreenText(r.screen(), 24, 80, 1), "X");
    // The row that came in is blank beyond the Y and has the current colours, not those of the row
    // above.
    EXPECT_EQ(ScreenText(r.screen(), 25, 1, 2), "Y ");
    EXPECT_EQ(ScreenAttr(r.screen(), 25, 2), 0x1E);
}

TEST(Console, LocateIgnoresValuesOffTheScreenAndColourBitFourBlinks) {
    Rig r;
    toolkit::Console& con = r.tk.console;
    con.Locate(10, 20);
    // Row and column are judged separately: row 0 is ignored while column 30 is taken. The call
    // below is the reverse, with row 12 taken and column 81 ignored.
    con.Locate(0, 30);
    EXPECT_EQ(con.CursorRow(), 10);
    EXPECT_EQ(con.CursorColumn(), 30);
    con.Locate(12, 81);
    EXPECT_EQ(con.CursorRow(), 12);
    EXPECT_EQ(con.CursorColumn(), 30);
    con.Color(20, 7);
    // 20 is 16 + 4: the 4 is the colour and the 16 turns into the blink bit 0x80. With background
    // 7 that is 0x80 + 0x70 + 0x04 = 0xF4.
    EXPECT_EQ(con.attribute(), 0xF4);
}

}  // namespace
