// The table helper names a failing case by its inputs, one or several, and
// compares texts by their characters.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/support/table_cases.h"

namespace {

using testsupport::TestCase;

std::string Cut(const std::string& text, int width) { return text.substr(0, static_cast<size_t>(width)); }

const TestCase<std::tuple<std::string, int>, std::string> kTwoInputs[] = {
    {{"abc", 2}, "ab"},
    {{"abc", 1}, "ab"},  // wrong: "a"
};
const TestCase<int, const char*> kOneInput[] = {{1, "one"}, {2, "zwei"}};

const char* English(int n) {
    static const char* const words[] = {"zero", "one", "two"};
    // A copy, so that equal texts are not at the same address.
    static std::string copy;
    copy = words[n];
    return copy.c_str();
}

TEST(TableCases, AFailureNamesItsCaseByTheInputs) {
    EXPECT_NONFATAL_FAILURE(testsupport::ExpectEach(kTwoInputs, Cut),
                            "With the input (\"abc\", 1)");
    EXPECT_NONFATAL_FAILURE(testsupport::ExpectEach(kOneInput, English), "With the input 2");
}

TEST(TableCases, TextsCompareByTheirCharacters) {
    const TestCase<int, const char*> right[] = {{0, "zero"}, {1, "one"}, {2, "two"}};
    testsupport::ExpectEach(right, English);
}

TEST(TableCases, ChecksOfATestsOwnRunUnderTheNameOfTheirCase) {
    EXPECT_NONFATAL_FAILURE(testsupport::ForEachCase(kTwoInputs,
                                                     [](const auto& input, const auto& expected) {
                                                         const auto& [text, width] = input;
                                                         EXPECT_EQ(Cut(text, width), expected);
                                                     }),
                            "With the input (\"abc\", 1)");
}

}  // namespace
