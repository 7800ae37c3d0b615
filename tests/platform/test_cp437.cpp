/*
 * Tests the code page 437 conversions in three directions: code to Unicode, Unicode back to code,
 * and code to UTF-8. One test walks codes 1 to 255 to show the two tables are inverses, a second
 * pins chosen glyphs, and the others cover code points with no code and the bytes that reach a
 * terminal.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "tests/support/table_cases.h"

using namespace platform;

TEST(Cp437, EveryCodeHasItsOwnGlyphAndMapsBack) {
    std::set<char32_t> seen;
    // Code 0 is left out because it is drawn as a space, the glyph of code 0x20, and would count
    // as a duplicate.
    for (int c = 1; c < 256; ++c) {
        char32_t u = Cp437ToUnicode(static_cast<uint8_t>(c));
        EXPECT_TRUE(seen.insert(u).second) << "glyph of " << c << " used twice";
        EXPECT_EQ(UnicodeToCp437(u), c) << "code " << c;
    }
    EXPECT_EQ(Cp437ToUnicode(0), U' ');
}

TEST(Cp437, KnownGlyphs) {
    // A code and its glyph.
    const testsupport::TestCase<uint8_t, char32_t> cases[] = {
        {0x01, 0x263A}, {0x07, 0x2022}, {0x0D, 0x266A}, {0x10, 0x25BA}, {0x1B, 0x2190},
        {0x1F, 0x25BC}, {0x41, U'A'}, {0x7F, 0x2302}, {0x80, 0x00C7}, {0x82, 0x00E9},
        {0x9C, 0x00A3}, {0x9E, 0x20A7}, {0xA4, 0x00F1}, {0xB0, 0x2591}, {0xC4, 0x2500},
        {0xC9, 0x2554}, {0xDB, 0x2588}, {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xF9, 0x2219},
        {0xFA, 0x00B7}, {0xFE, 0x25A0}, {0xFF, 0x00A0},
    };
    testsupport::ExpectEach(cases, Cp437ToUnicode);
}

TEST(Cp437, CodePointsOutsideThePageAreAbsent) {
    // 0x0A and 0x1B are absent as code points although codes 0x0A and 0x1B exist: those codes
    // stand for pictures, such as 0x2190 for 0x1B.
    for (char32_t u : {char32_t(0), char32_t(0x0A), char32_t(0x1B), char32_t(0x7F), char32_t(0x80),
                       char32_t(0x20AC), char32_t(0x00C0), char32_t(0x1F600), char32_t(0x110000)})
        EXPECT_EQ(UnicodeToCp437(u), -1) << std::hex << uint32_t(u);
    EXPECT_EQ(UnicodeToCp437(0x03BC), 0xE6);  // Greek mu is drawn as the micro sign
}

TEST(Cp437, Utf8GlyphsNeverCarryControlBytes) {
    EXPECT_EQ(Cp437ToUtf8(0x41), "A");
    EXPECT_EQ(Cp437ToUtf8(0x01), "\xE2\x98\xBA");
    EXPECT_EQ(Cp437ToUtf8(0xC9), "\xE2\x95\x94");
    EXPECT_EQ(Cp437ToUtf8(0xFF), "\xC2\xA0");
    for (int c = 0; c < 256; ++c) {
        std::string s = Cp437ToUtf8(static_cast<uint8_t>(c));
        ASSERT_FALSE(s.empty());
        // The byte must be unsigned: where char is signed, 0xE2 would be negative and fail the
        // lower bound.
        for (unsigned char b : s) EXPECT_TRUE(b >= 0x20 && b != 0x7F) << "code " << c;
    }
}
