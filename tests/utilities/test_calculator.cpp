// The desk calculator: key sequences and what the display shows, the number
// texts and the number field, the box on the screen, the keyboard's and the
// mouse's way in, the clock, the F1 box and keys that come in bulk.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/support/golden_screen.h"
#include "tests/support/table_cases.h"
#include "tests/utilities/utilities_rig.h"
#include "utilities/calculator.h"

namespace {

using testsupport::TestCase;
using utilities::Calculator;
using utilities::CalculatorNumberField;
using utilities::CalculatorNumberText;

struct CalculatorRig : utilitiestest::UtilitiesRig {
    CalculatorRig() { shared().ColourScreen = -1; }
    toolkit::SharedValues& shared() { return values; }
    // The number field (row 9, columns 34 to 49) without surrounding blanks.
    std::string Field() {
        const std::string f = Text(9, 34, 16);
        const size_t first = f.find_first_not_of(' ');
        return first == std::string::npos ? "" : toolkit::Trimmed(f.substr(first));
    }
    std::string Mark() { return Text(9, 31, 1); }
};

TEST(CalculatorTest, NumberTexts) {
    // A value and the calculator's text of it.
    const TestCase<double, std::string> cases[] = {
        {0, " 0"},
        {17, " 17"},
        {-5, "-5"},
        {0.5, " .5"},
        {-0.05, "-.05"},
        {123.25, " 123.25"},
        {1.0 / 3, " .3333333333333333"},
        {2.0 / 3, " .6666666666666666"},
        {0.1 + 0.2, " .3"},
        {1e9 / 3, " 333333333.3333333"},
        {999999999999999, " 999999999999999"},
        {1.0 / 300, " 3.333333333333334D-03"},
        {-1.0 / 3000, "-3.333333333333333D-04"},
        {1e16, " 1.000000000000000D+16"},
        {1e-120, " 0"},
    };
    testsupport::ExpectEach(cases, CalculatorNumberText);
    // Plain texts stay within 20 characters, exponent forms go past them.
    for (double v : {1.0 / 7, -1e14 / 7, 0.01 / 7, 1e15 / 7, 1e-5 / 7})
        EXPECT_EQ(CalculatorNumberText(v).size() > 20,
                  std::fabs(v) < 0.01 || std::fabs(v) >= 1e15)
            << v;
}

TEST(CalculatorTest, NumberField) {
    // The display's text and the number field's 16 characters.
    const TestCase<std::string, std::string> cases[] = {
        {"", "                "},
        {" 17", "             17 "},
        {"-5", "              5-"},
        {" 12.5", "           12.5 "},
        {"0.5", "            0.5 "},
        {" .3333333333333333", "       0.333333 "},
        {"0.1234567", "       0.123457 "},
        // Integer digits that do not fit eight places take room from the decimals.
        {" 333333333.3333333", "333333333.33333 "},
        {" 99999999.9999999", "100000000.00000 "},
        {" 1234567.123456", " 1234567.123456 "},
        {" 12345678901234.5", " 12345678901235 "},  // the point too far left for a picture
        {" 3.333333333333333D-03", "0.0033333333333 "},
        {"-3.333333333333333D-04", "0.0003333333333-"},
        // Too large for plain digits: mantissa and exponent.
        {" 1.234567890123456D+16", "1.234567890D+16 "},
        {"-9.999999999999999D+15", "1.000000000D+16-"},
        {" 999999999999999.9", "1.000000000D+15 "},
    };
    testsupport::ExpectEach(cases, CalculatorNumberField);
}

// Key sequences straight into the key handling, and the display afterwards.
TEST(CalculatorTest, KeySequences) {
    struct Case {
        std::vector<std::string> keys;
        const char* field;
        const char* mark;
        int tones;               // pairs of error tones
        const char* message;     // shown for 36 ticks on the way
    } cases[] = {
        {{"5", "*", "3", "+", "2", "="}, "17", " ", 0, nullptr},
        {{"2", "+", "3", "*", "4", "="}, "20", " ", 0, nullptr},
        {{"5", "+", "+"}, "10", " ", 0, nullptr},
        {{"5", "="}, "5", " ", 0, nullptr},
        {{"1", "/", "3", "="}, "0.333333", " ", 0, nullptr},
        {{"1", "0", "0", "0", "0", "0", "0", "0", "0", "0", "/", "3", "="}, "333333333.33333", " ",
         0, nullptr},
        {{"1", "/", "3", "0", "0", "="}, "0.0033333333333", " ", 0, nullptr},
        {{"8", "/", "2", "=", "="}, "0", " ", 1, " ** Div by Zero ** "},
        {{"9", "9", "9", "9", "9", "9", "9", "9", "*", "9", "9", "9", "9", "9", "9", "9", "9", "="},
         "", " ", 1, "** Overflow Error**"},
        {{"7", "M+", "C", "5", "+", "MR", "="}, "7", "M", 0, nullptr},
        {{"5", "N"}, "5-", " ", 0, nullptr},
        {{"5", "N", "3"}, "53-", " ", 0, nullptr},
        {{"5", "=", "N"}, "5-", " ", 0, nullptr},
        {{"."}, "0.", " ", 0, nullptr},
        {{".", "."}, "0.", " ", 1, nullptr},
        {{".", "1", "2", "3", "4", "5", "6", "7"}, "0.123457", " ", 0, nullptr},  // a seventh decimal
        {{".", "1", "2", "3", "4", "5", "6", "7", "8"}, "0.123457", " ", 1, nullptr},
        {{"1", "2", "3", "\b"}, "12", " ", 0, nullptr},
        {{"\b"}, "", " ", 1, nullptr},
        {{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "1", "2", "3", "4", "5"},
         "12345678901234", " ", 1, nullptr},
        {{"4", "M+", "C"}, "", "M", 0, nullptr},
        {{"4", "M+", "MC"}, "4", " ", 0, nullptr},
        {{"4", "M+", "W"}, "", " ", 0, nullptr},
        {{"6", "M+", "M-", "MR"}, "0", "M", 0, nullptr},
        {{"9", "-", "4", "=", "M-", "MR"}, "5-", "M", 0, nullptr},  // M- takes the total
        {{"2", "*", "=", "x"}, "0", " ", 0, nullptr},               // a key it does not know
    };
    for (const Case& c : cases) {
        CalculatorRig r;
        std::string label;
        for (const std::string& k : c.keys) label += k + " ";
        bool shown = false;
        if (c.message) {
            const std::string message = c.message;
            r.backend->When(message, [&shown] { shown = true; });
        }
        Calculator calc(r.tk());
        calc.Open();
        for (const std::string& k : c.keys) calc.HandleKey(k);
        EXPECT_EQ(r.Field(), c.field) << label;
        EXPECT_EQ(r.Mark(), c.mark) << label;
        EXPECT_EQ(r.ErrorTones(), c.tones) << label;
        EXPECT_EQ(shown, c.message != nullptr) << label;
    }
}

// The calculator's box as it stands over the desktop, in white on light
// cyan's background, with its shadow, the display line and the labels.
const std::vector<std::string> kBox = {
    "┌─────────────────────┐",
    "│┌───────────────────┐│",
    "││                   ││",
    "│└───────────────────┘│",
    "│  MC  7  8  9  /  Q  │",
    "│                     │",
    "│  MR  4  5  6  *  W  │",
    "│                     │",
    "│  M+  1  2  3  -  C  │",
    "│                     │",
    "│  M-  0  .  =  +  N  │",
    "└─────────────────────┘",
};
const std::vector<std::string> kBoxColours = {
    "BBBBBBBBBBBBBBBBBBBBBBB??", "BBBBBBBBBBBBBBBBBBBBBBBSS", "BBDDDDDDDDDDDDDDDDDDDBBSS",
    "BBBBBBBBBBBBBBBBBBBBBBBSS", "BBBLLLLLLLLLLLLLLLLLBBBSS", "BBBBBBBBBBBBBBBBBBBBBBBSS",
    "BBBLLLLLLLLLLLLLLLLLBBBSS", "BBBBBBBBBBBBBBBBBBBBBBBSS", "BBBLLLLLLLLLLLLLLLLLBBBSS",
    "BBBBBBBBBBBBBBBBBBBBBBBSS", "BBBLLLLLLLLLLLLLLLLLBBBSS", "BBBBBBBBBBBBBBBBBBBBBBBSS",
    "?SSSSSSSSSSSSSSSSSSSSSSSS",
};

TEST(CalculatorTest, TheBoxAndTheScreenBack) {
    CalculatorRig r;
    r.tk().screen.WriteScreenText(12, 20, std::string(40, '\xB0'), 0x17);
    const std::string before = r.Snapshot();
    Calculator calc(r.tk());
    calc.Open();
    EXPECT_TRUE(testsupport::ScreenShows(r.screen(), 7, 29, kBox));
    EXPECT_TRUE(testsupport::ScreenColours(r.screen(), 7, 29, kBoxColours,
                                           {{'B', 15 + 11 * 16}, {'D', 79}, {'L', 63}, {'S', 8}}));
    calc.Close();
    EXPECT_EQ(r.Snapshot(), before);

    // On a monochrome screen the box takes light grey; the display and the
    // labels keep their colours.
    CalculatorRig mono;
    mono.shared().ColourScreen = 0;
    Calculator m(mono.tk());
    m.Open();
    EXPECT_TRUE(testsupport::ScreenColours(mono.screen(), 7, 29, kBoxColours,
                                           {{'B', 15 + 7 * 16}, {'D', 79}, {'L', 63}, {'S', 8}}));
}

// RunCalculator with keys typed on the keyboard: when the display shows what
// the case expects, Esc closes it.
TEST(CalculatorTest, TheKeyboard) {
    struct Case {
        const char* name;
        const char* keys;  // key names; a word "t:..." is typed text
        const char* field;
        const char* mark;
    } cases[] = {
        {"Enter totals", "t:5*3 Enter", "15", " "},
        {"F3 totals", "t:2+2 F3", "4", " "},
        {"letters and cursor keys are passed over", "t:5 t:x Up Left PgUp Tab t:7", "57", " "},
        {"M then + adds to memory", "t:8 t:M t:+ t:C", "", "M"},
        {"Right then R recalls", "t:8 t:m t:+ t:W t:3 Right t:r", "0", " "},
        {"m, c clears memory", "t:8 t:m t:+ t:m t:c t:1", "81", " "},
        {"M then another key is dropped", "t:8 t:m t:z t:1", "81", " "},
        {"Shift-F4 erases all", "t:8 t:m t:+ Shift-F4 t:2", "2", " "},
    };
    for (const Case& c : cases) {
        CalculatorRig r;
        r.Type(c.keys);
        const std::string field = c.field, mark = c.mark;
        bool reached = false;
        r.backend->When(
            [&](const platform::Screen&) {
                return r.Text(11, 32, 2) == "MC" && r.Field() == field && r.Mark() == mark &&
                       r.machine->keyboardModel().pendingCount() == 0;
            },
            [&] {
                reached = true;
                r.backend->keys("Esc");
            });
        utilities::RunCalculator(r.tk(), 1, 73, 48);
        EXPECT_TRUE(reached) << c.name;
    }
}

// The ways out, and that the screen under the box comes back each time.
TEST(CalculatorTest, WaysOut) {
    struct Case {
        const char* name;
        const char* keys;
        bool clickQ, clickBar;
    } cases[] = {
        {"Esc", "Esc", false, false},
        {"Q", "t:q", false, false},
        {"PgDn", "PgDn", false, false},
        {"an extended key after M", "t:M F2", false, false},
        {"a click on Q", "", true, false},
        {"a click on the menu bar", "", false, true},
    };
    for (const Case& c : cases) {
        CalculatorRig r;
        r.machine->mouseDriver().setInstalled(true);
        const std::string before = r.Snapshot();
        r.backend->text("12");
        r.Type(c.keys);
        if (c.clickQ) r.backend->click(11, 48);
        if (c.clickBar) r.backend->click(1, 10);
        utilities::RunCalculator(r.tk(), 1, 73, 48);
        std::string after = r.Snapshot();
        after.replace(72, 8, 8, ' ');  // the clock it kept writing
        after.replace(25 * 81 + 72, 8, 8, '\x07');
        EXPECT_EQ(after, before) << c.name;
    }
}

// A click on a label acts as its key; a quick click counts once.
TEST(CalculatorTest, ClicksOnTheLabels) {
    CalculatorRig r;
    r.machine->mouseDriver().setInstalled(true);
    // 7, *, 6, = and M+ (on its "+"), each after the pause that follows a click.
    for (auto [row, col] : {std::pair{11, 36}, {13, 45}, {14, 40}, {13, 42}, {17, 42}, {15, 33}}) {
        r.backend->click(row, col);
        r.backend->pause(10);
    }
    bool reached = false;
    r.backend->When(
        [&](const platform::Screen&) { return r.Field() == "42" && r.Mark() == "M"; },
        [&] {
            reached = true;
            r.backend->keys("Esc");
        });
    utilities::RunCalculator(r.tk(), 1, 73, 48);
    EXPECT_TRUE(reached);
    EXPECT_EQ(r.ErrorTones(), 0);

    CalculatorRig label;
    Calculator calc(label.tk());
    calc.Open();
    EXPECT_EQ(utilities::ReadKeyLabelAtPointer(label.tk(), 11, 32), " MC");
    EXPECT_EQ(utilities::ReadKeyLabelAtPointer(label.tk(), 11, 33), "MC ");
    EXPECT_EQ(utilities::ReadKeyLabelAtPointer(label.tk(), 17, 39), " . ");
    EXPECT_EQ(utilities::ReadKeyLabelAtPointer(label.tk(), 11, 34), "");  // a blank
    EXPECT_EQ(utilities::ReadKeyLabelAtPointer(label.tk(), 7, 40), "");   // the top row
}

// F1 shows the key box over the calculator; its OK goes back to it.
TEST(CalculatorTest, F1ShowsTheKeys) {
    CalculatorRig r;
    r.backend->text("4");
    r.backend->keys("F1");
    std::string box;
    r.backend->When("BackSpc= Erase digit", [&] {
        box = r.Dump();
        r.backend->keys("Enter");
        r.backend->text("2");
    });
    bool back = false;
    r.backend->When(
        [&](const platform::Screen&) { return r.Field() == "42" && r.Text(11, 32, 2) == "MC"; },
        [&] {
            back = true;
            r.backend->keys("Esc");
        });
    utilities::RunCalculator(r.tk(), 1, 73, 48);
    EXPECT_NE(box.find("MC Clear Memory"), std::string::npos);
    EXPECT_NE(box.find("N  Toggle neg/pos"), std::string::npos);
    EXPECT_TRUE(back);
}

// The desktop clock runs on at its place while the calculator waits.
TEST(CalculatorTest, TheClockRuns) {
    CalculatorRig r;
    std::vector<std::string> seen;
    r.backend->When(
        [&](const platform::Screen&) {
            const std::string now = r.Text(25, 37, 8);
            if (seen.empty() || seen.back() != now) seen.push_back(now);
            return seen.size() >= 3;
        },
        [&] { r.backend->keys("Esc"); });
    utilities::RunCalculator(r.tk(), 25, 37, 112);
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "10:00:00");
    EXPECT_EQ(seen[1], "10:00:01");
    EXPECT_EQ(r.Attr(25, 37), 112);
}

// Keys held down or pasted in bulk: the digits past the limit are dropped
// without a sound for each, and nothing waits behind them.
TEST(CalculatorTest, KeysInBulk) {
    CalculatorRig r;
    r.backend->text("123456789012345678901234567890+1=");
    bool reached = false;
    r.backend->When([&](const platform::Screen&) { return r.Field() == "12345678901235"; },
                    [&] {
                        reached = true;
                        r.backend->keys("Esc");
                    });
    const int64_t start = r.Now();
    utilities::RunCalculator(r.tk(), 1, 73, 48);
    EXPECT_TRUE(reached);
    EXPECT_LE(r.ErrorTones(), 1);
    EXPECT_LT(r.Now() - start, 2'000'000);
}

}  // namespace
