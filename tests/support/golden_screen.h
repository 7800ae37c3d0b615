#pragma once
// Golden screens: a region of the text screen compared against rows of UTF-8
// text, each character the glyph of one cell as the terminal shows it (code
// page 437: "┌─┐", "░", "»" ...), and where colours matter against an
// attribute map, one letter a cell, read through a legend.
//
//   EXPECT_TRUE(ScreenShows(r.screen(), 3, 9, {
//       "┌── Entry ──┐",
//       "│           │",
//   }));
//   EXPECT_TRUE(ScreenShows(r.screen(), 3, 9, {"┌─ T ─┐"}, {"FFTTTFF"},
//                           {{'F', 0x1E}, {'T', 0x1B}}));
//
// A failure shows the region as the screen holds it beside the rows wanted,
// marks the rows that differ and lists the first cells that differ with
// their codes.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace testsupport {

// Letter -> attribute. In an attribute map '?' stands for any attribute.
using AttrLegend = std::map<char, uint8_t>;

// Rows of text from row, col (1-based) down; each row is compared for its
// own length, in glyphs.
::testing::AssertionResult ScreenShows(const platform::Screen& screen, int row, int col,
                                       const std::vector<std::string>& text);
// The text, and the attributes of the same cells through the legend.
::testing::AssertionResult ScreenShows(const platform::Screen& screen, int row, int col,
                                       const std::vector<std::string>& text,
                                       const std::vector<std::string>& attrs,
                                       const AttrLegend& legend);
// The attributes alone, whatever the characters.
::testing::AssertionResult ScreenColours(const platform::Screen& screen, int row, int col,
                                         const std::vector<std::string>& attrs,
                                         const AttrLegend& legend);

// The region as golden rows: height rows of width glyphs from row, col.
std::vector<std::string> ScreenLines(const platform::Screen& screen, int row, int col, int width,
                                     int height);
// The attributes of the region as letters of the legend; an attribute the
// legend lacks shows as '#'.
std::vector<std::string> ColourLines(const platform::Screen& screen, int row, int col, int width,
                                     int height, const AttrLegend& legend);

// The cells of a UTF-8 text: each character's code page 437 code. Throws
// std::invalid_argument for malformed UTF-8 or a character the code page lacks.
std::vector<uint8_t> GlyphCodes(const std::string& utf8);

}  // namespace testsupport
