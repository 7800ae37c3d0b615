// The small texts every floor shares: trims, fixed widths and case.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/support/table_cases.h"
#include "toolkit/text.h"

namespace {

using testsupport::TestCase;

TEST(Text, TrimsTakeOnlyBlanksFromTheirEnd) {
    // A text: it trimmed on the left, and on the right.
    const TestCase<std::string, std::tuple<std::string, std::string>> cases[] = {
        {"  ab c  ", {"ab c  ", "  ab c"}},
        {"     ", {"", ""}},
        {"", {"", ""}},
        {"\tab\t", {"\tab\t", "\tab\t"}},  // tabs are not blanks here
        {"x", {"x", "x"}},
    };
    testsupport::ExpectEach(cases, [](const std::string& text) {
        return std::tuple{toolkit::LeftTrimmed(text), toolkit::Trimmed(text)};
    });
}

TEST(Text, FitTextCutsOrPadsToTheWidth) {
    const TestCase<std::tuple<std::string, int>, std::string> cases[] = {
        {{"09:30", 5}, "09:30"}, {{"9:3", 5}, "9:3  "}, {{"09:30:00", 5}, "09:30"},
        {{"", 3}, "   "},        {{"abc", 0}, ""},      {{"abc", -2}, ""},
    };
    testsupport::ExpectEach(cases, toolkit::FitText);
}

TEST(Text, UpperCaseFoldsOnlyAToZ) {
    // Code-page letters above 127 (here the u with diaeresis) keep their case.
    EXPECT_EQ(toolkit::UpperCase("M\x81ller-street 9z"), "M\x81LLER-STREET 9Z");
    EXPECT_EQ(toolkit::UpperCase(""), "");
}

}  // namespace
