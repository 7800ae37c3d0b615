// Rounding, exponent expansion and picture-mask layout of number texts.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/support/table_cases.h"
#include "utilities/number_format.h"

namespace {

using testsupport::TestCase;
using utilities::CountMaskDecimals;
using utilities::ExpandExponentText;
using utilities::FormatNumberText;
using utilities::RoundNumberText;

TEST(NumberFormatTest, ExpandExponentText) {
    const TestCase<std::string, std::string> cases[] = {
        {" 1.5E-03", " 0.0015"},
        {"1.2E+03", "1200"},
        {"-1.2345E+02", "-123.45"},
        {" 3.333333333333333D-03", " 0.003333333333333333"},
        {"-2.5D+01  ", "-25"},   // trailing blanks are not part of the test
        {" 7.25E+00", " 7.25"},  // a zero exponent leaves the mantissa
        {"+4E+02", "+400"},
        {" 12.5", " 12.5"},       // no exponent: unchanged
        {"1E+3", "1E+3"},         // shorter than five characters
        {" 125.00", " 125.00"},
    };
    testsupport::ExpectEach(cases, ExpandExponentText);
}

TEST(NumberFormatTest, RoundNumberText) {
    // Decimals and a number text.
    const TestCase<std::tuple<int, std::string>, std::string> cases[] = {
        {{2, " 1.005"}, " 1.01"},
        {{0, " 2.5"}, " 3"},
        {{0, " 2.4"}, " 2"},
        {{3, " 7"}, " 7.000"},
        {{0, " 7"}, " 7"},
        {{2, " 0.1"}, " 0.10"},
        {{13, " .0033333333333"}, " .0033333333333"},
        {{1, " 9.99"}, " 10.0"},  // the leading blank stays in front of the carry
        {{1, "-9.99"}, "-10.0"},
        {{1, "9.99"}, "10.0"},
        {{1, "+99.96"}, "+100.0"},
        {{1, " .96"}, " 1.0"},
        {{0, "-.7"}, "-1"},
        {{2, "19.995"}, "20.00"},
        {{6, " .3333333333333333"}, " .333333"},
        {{6, " .6666666666666667"}, " .666667"},
        {{4, " 1.5E-03"}, " 0.0015"},  // exponent forms are expanded first
        {{0, "-1.2345E+02"}, "-123"},
    };
    testsupport::ExpectEach(cases, RoundNumberText);
    EXPECT_EQ(RoundNumberText(2, std::string(256, '1')), "");
    EXPECT_EQ(RoundNumberText(256, "1"), "");
}

TEST(NumberFormatTest, CountMaskDecimals) {
    EXPECT_EQ(CountMaskDecimals("#,###,###.##-"), 2);
    EXPECT_EQ(CountMaskDecimals("#.#############-"), 13);
    EXPECT_EQ(CountMaskDecimals("#####"), 0);
    EXPECT_EQ(CountMaskDecimals("####."), 0);
    // Counting stops at the first character after the point that is not a #, so the last # here is
    // left out.
    EXPECT_EQ(CountMaskDecimals("##.#-#"), 1);
}

TEST(NumberFormatTest, FormatNumberText) {
    // The fill character (0 for blanks), a number text and a mask.
    const TestCase<std::tuple<int, std::string, std::string>, std::string> cases[] = {
        {{0, "-1234.5", "#,###,###.##-"}, "    1,234.50-"},
        {{0, "1234.5", "#,###,###.##-"}, "    1,234.50 "},
        {{0, " 12", "###############-"}, "             12 "},
        {{0, "-12", "###############-"}, "             12-"},
        {{0, " .5", "#.#############-"}, "0.5000000000000 "},
        {{0, "-12", "####"}, " -12"},
        {{0, " 5", "$$###.##"}, "   $5.00"},
        {{0, " 5", "$####.##"}, "$   5.00"},
        {{0, "12345", "###"}, "%45"},
        {{0, "-1234", "####"}, "%234"},  // the sign does not fit either
        {{'*', " 42", "######"}, "****42"},
        {{'*', " 42", "$#####"}, "$***42"},
        {{0, " 42", "+#####"}, "   +42"},
        {{0, "-42", "+#####"}, "   -42"},
        {{0, " 42", "#####+"}, "   42+"},
        {{0, "-42", "#####+"}, "   42-"},
        {{0, " 1234567", "##,###,###"}, " 1,234,567"},
        {{0, " 123", "#,###"}, "  123"},
        {{0, " 2.675", "###.##"}, "  2.68"},
        {{0, " 7", "###.##"}, "  7.00"},
        {{0, " 99.999", "###.##"}, "100.00"},
        {{0, " 999.999", "###.##"}, "%00.00"},
        {{0, " 3.7", "####"}, "   4"},  // no point in the mask: rounded to whole
        {{0, " .25", "##.##"}, " 0.25"},
        {{0, " 1.5E+02", "####.#"}, " 150.0"},
        {{0, " 5", "#"}, "5"},  // one character: no sign place
    };
    testsupport::ExpectEach(cases, FormatNumberText);
}

TEST(NumberFormatTest, EmptyAndOverlongInputGiveNothing) {
    EXPECT_EQ(FormatNumberText(0, "", "###"), "");
    EXPECT_EQ(FormatNumberText(0, "12", ""), "");
    EXPECT_EQ(FormatNumberText(0, std::string(256, '1'), "###"), "");
    EXPECT_EQ(FormatNumberText(0, "12", std::string(256, '#')), "");
    // 255 characters is still accepted, and the result is as wide as the mask.
    EXPECT_EQ(FormatNumberText(0, "12", std::string(255, '#')).size(), 255u);
}

}  // namespace
