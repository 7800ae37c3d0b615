// The small texts every floor shares: trims, fixed widths and case.

#include <gtest/gtest.h>

#include <string>

#include "toolkit/text.h"

namespace {

TEST(Text, TrimsTakeOnlyBlanksFromTheirEnd) {
    struct Case {
        std::string text, left, right;
    };
    const Case cases[] = {
        {"  ab c  ", "ab c  ", "  ab c"},
        {"     ", "", ""},
        {"", "", ""},
        {"\tab\t", "\tab\t", "\tab\t"},  // tabs are not blanks here
        {"x", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(toolkit::LeftTrimmed(c.text), c.left) << '"' << c.text << '"';
        EXPECT_EQ(toolkit::Trimmed(c.text), c.right) << '"' << c.text << '"';
    }
}

TEST(Text, FitTextCutsOrPadsToTheWidth) {
    struct Case {
        std::string text;
        int width;
        std::string fitted;
    };
    const Case cases[] = {
        {"09:30", 5, "09:30"}, {"9:3", 5, "9:3  "}, {"09:30:00", 5, "09:30"},
        {"", 3, "   "},        {"abc", 0, ""},      {"abc", -2, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(toolkit::FitText(c.text, c.width), c.fitted) << c.text;
}

TEST(Text, UpperCaseFoldsOnlyAToZ) {
    // Code-page letters above 127 (here the u with diaeresis) keep their case.
    EXPECT_EQ(toolkit::UpperCase("M\x81ller-street 9z"), "M\x81LLER-STREET 9Z");
    EXPECT_EQ(toolkit::UpperCase(""), "");
}

}  // namespace
