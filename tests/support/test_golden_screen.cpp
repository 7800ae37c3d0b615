// The golden-screen comparison: what it accepts, what it refuses, and the
// failure message a reader gets.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "platform/screen.h"
#include "tests/support/golden_screen.h"

namespace {

using testsupport::AttrLegend;
using testsupport::ColourLines;
using testsupport::GlyphCodes;
using testsupport::ScreenColours;
using testsupport::ScreenLines;
using testsupport::ScreenShows;

// A framed box "Hi" at rows 2-4, columns 3-8: frame 1Eh, text 1Fh, the rest
// of the screen blanks in 07h.
platform::Screen BoxScreen() {
    // Cells are addressed from 0 here and from 1 in the comparisons, so setCell(1, 2 + c) fills
    // row 2, column 3 + c of the golden rows.
    platform::Screen s;
    const uint8_t top[] = {0xDA, 0xC4, 0xC4, 0xC4, 0xC4, 0xBF};
    const uint8_t mid[] = {0xB3, 'H', 'i', 0xAF, 0x01, 0xB3};
    const uint8_t bot[] = {0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xD9};
    for (int c = 0; c < 6; ++c) {
        s.setCell(1, 2 + c, {top[c], 0x1E});
        // Only the first and last cell of the middle row belong to the frame; the four between
        // them take the text colour.
        s.setCell(2, 2 + c, {mid[c], static_cast<uint8_t>(c == 0 || c == 5 ? 0x1E : 0x1F)});
        s.setCell(3, 2 + c, {bot[c], 0x1E});
    }
    return s;
}

// The '.' entry lets a wanted row name the untouched cells around the box.
const AttrLegend kLegend = {{'F', 0x1E}, {'T', 0x1F}, {'.', 0x07}};

TEST(GoldenScreen, CodePageGlyphsMatchTheirCells) {
    const platform::Screen s = BoxScreen();
    // The golden rows are UTF-8 and the cells hold code page bytes: AFh has to match "»" and 01h
    // "☺".
    EXPECT_TRUE(ScreenShows(s, 2, 3, {
        "┌────┐",
        "│Hi»☺│",
        "└────┘",
    }));
    // A region may take in the blanks around it, and rows of their own length.
    EXPECT_TRUE(ScreenShows(s, 1, 2, {"        ", " ┌", " │Hi"}));
}

TEST(GoldenScreen, AttributesThroughTheLegend) {
    const platform::Screen s = BoxScreen();
    // Two of the box's three rows are given, and only those are compared.
    EXPECT_TRUE(ScreenShows(s, 2, 3, {"┌────┐", "│Hi»☺│"}, {"FFFFFF", "FTTTTF"}, kLegend));
    EXPECT_TRUE(ScreenColours(s, 3, 2, {".FTTTTF."}, kLegend));
    // '?' takes any attribute.
    EXPECT_TRUE(ScreenColours(s, 3, 2, {"??????F?"}, kLegend));
    // The second letter wants 1Eh at column 4, where the "H" stands in 1Fh.
    EXPECT_FALSE(ScreenColours(s, 3, 3, {"FFTTTF"}, kLegend));
}

TEST(GoldenScreen, ADifferentCellFailsWithTheScreenBesideTheWantedRows) {
    const platform::Screen s = BoxScreen();
    // The frame is column 3 and "H" column 4, so the wanted "o" meets the "i" at column 5.
    const testing::AssertionResult r = ScreenShows(s, 2, 3, {"┌────┐", "│Ho»☺│", "└────┘"});
    ASSERT_FALSE(r);
    const std::string message = r.message();
    EXPECT_NE(message.find("text from row 2, column 3: 1 cell(s) differ"), std::string::npos)
        << message;
    // The screen's row stands on the left and the wanted row on the right; a row that matches
    // carries no ">" mark.
    EXPECT_NE(message.find("    2 |┌────┐|  |┌────┐|"), std::string::npos) << message;
    EXPECT_NE(message.find(">   3 |│Hi»☺│|  |│Ho»☺│|"), std::string::npos) << message;
    EXPECT_NE(message.find("row 3, column 5: want 'o' (6Fh), got 'i' (69h)"), std::string::npos)
        << message;
}

TEST(GoldenScreen, ADifferentAttributeNamesBothValues) {
    platform::Screen s = BoxScreen();
    // Row 3, column 5 counted from 1. The character stays, so the failure must speak of colours
    // and leave the text part out.
    s.setAttr(2, 4, 0x4F);
    const testing::AssertionResult r =
        ScreenShows(s, 3, 3, {"│Hi»☺│"}, {"FTTTTF"}, kLegend);
    ASSERT_FALSE(r);
    const std::string message = r.message();
    EXPECT_EQ(message.find("text from"), std::string::npos) << message;
    // An attribute without a letter in the legend is shown as '#'.
    EXPECT_NE(message.find(">   3 |FT#TTF|  |FTTTTF|"), std::string::npos) << message;
    EXPECT_NE(message.find("row 3, column 5: want 1Fh ('T'), got 4Fh ('#')"), std::string::npos)
        << message;
}

TEST(GoldenScreen, ManyDifferencesAreCounted) {
    const platform::Screen s;
    // A fresh screen is blank, so each of the 20 wanted cells differs. The message lists 8 of them
    // and counts the other 12.
    const testing::AssertionResult r = ScreenShows(s, 1, 1, {std::string(20, 'x')});
    ASSERT_FALSE(r);
    const std::string message = r.message();
    EXPECT_NE(message.find("20 cell(s) differ"), std::string::npos) << message;
    EXPECT_NE(message.find("... and 12 more"), std::string::npos) << message;
}

TEST(GoldenScreen, ZeroAndBlankAreDifferentCellsOfTheSameGlyph) {
    platform::Screen s;
    // Code 0 and the blank 20h both read back as a space, but the comparison goes by the cell's
    // code and must tell them apart.
    s.setChar(0, 0, 0);
    EXPECT_FALSE(ScreenShows(s, 1, 1, {" "}));
    EXPECT_EQ(ScreenLines(s, 1, 1, 2, 1), std::vector<std::string>{"  "});
}

TEST(GoldenScreen, ReadsBackWhatItCompares) {
    const platform::Screen s = BoxScreen();
    const auto text = ScreenLines(s, 2, 2, 8, 3);
    // This legend leaves out 1Fh, so the four text cells of the middle row come back as '#'.
    const auto attrs = ColourLines(s, 2, 2, 8, 3, {{'F', 0x1E}, {'.', 0x07}});
    EXPECT_EQ(text, (std::vector<std::string>{" ┌────┐ ", " │Hi»☺│ ", " └────┘ "}));
    EXPECT_EQ(attrs, (std::vector<std::string>{".FFFFFF.", ".F####F.", ".FFFFFF."}));
    EXPECT_TRUE(ScreenShows(s, 2, 2, text));
}

TEST(GoldenScreen, GoldenRowsTheCodePageCannotHoldAreRefused) {
    const platform::Screen s;
    // The first three are broken UTF-8: a sequence cut short, a byte that cannot occur, a
    // continuation byte on its own. The last two are well formed but have no place in the code
    // page.
    const char* bad[] = {"\xE2\x94", "\xFF", "\x80", "€", "漢"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(GlyphCodes(text), std::invalid_argument);
    }
    EXPECT_EQ(GlyphCodes("a·²"), (std::vector<uint8_t>{'a', 0xFA, 0xFD}));
    // A letter missing from the legend is a mistake in the test itself, so it throws instead of
    // reporting a difference.
    EXPECT_THROW(ScreenColours(s, 1, 1, {"Z"}, kLegend), std::invalid_argument);
}

}  // namespace
