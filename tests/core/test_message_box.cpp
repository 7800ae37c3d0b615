// The message box, the colour schemes and the error tones.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "core/message_box.h"
#include "tests/support/table_cases.h"
#include "tests/toolkit/dialog_fixture.h"

namespace {

using dialogtest::DialogRig;
using testsupport::TestCase;
using namespace toolkit;

using SchemeFn = toolkit::ColourSet (*)(const SharedValues&);

// The colours hold for a colour screen; in monochrome every scheme is expected to give black on
// light grey (0 on 7), so that pair stands in the test and not in the table.
struct SchemeCase {
    const char* name;
    SchemeFn scheme;
    int fore, back;  // on a colour screen
};

const SchemeCase kSchemes[] = {
    {"white on red", core::GetSchemeWhiteOnRed, 15, 4},
    {"white on light green", core::GetSchemeWhiteOnLightGreen, 15, 10},
    {"white on yellow", core::GetSchemeWhiteOnYellow, 15, 14},
    {"white on light cyan", core::GetSchemeWhiteOnLightCyan, 15, 11},
    {"black on light cyan", core::GetSchemeBlackOnLightCyan, 0, 11},
    {"white on magenta", core::GetSchemeWhiteOnMagenta, 15, 5},
    {"black on white", core::GetSchemeBlackOnWhite, 0, 7},
};

// Interior rows 10 to 14 and columns 20 to 59: 40 wide, buttons on row 14.
int Box(DialogRig& r, const std::string& keys, std::string b1, std::string b2 = "",
        std::string b3 = "") {
    // The keys are queued first, because the call below returns once the box is answered. The
    // button names are taken by value, so what the box does to them stays in here.
    r.input().keys(keys);
    std::string text = "Really?";
    return core::ShowMessageBox(r.tk, toolkit::TextMode::Centred, text,
                                toolkit::Rect{10, 20, 14, 59}, toolkit::ColourSet{15, 4, 15, 4}, b1,
                                b2, b3);
}

TEST(MessageBox, EverySchemeInColourAndMonochrome) {
    for (const SchemeCase& c : kSchemes) {
        for (bool colour : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (colour ? " colour" : " monochrome"));
            DialogRig r;
            // The flags of the shared values are -1 for on and 0 for off.
            r.values.ColourScreen = colour ? -1 : 0;
            const toolkit::ColourSet scheme = c.scheme(r.values);
            const int fore = colour ? c.fore : 0, back = colour ? c.back : 7;
            EXPECT_EQ(scheme.textFore, fore);
            EXPECT_EQ(scheme.frameFore, fore);
            EXPECT_EQ(scheme.textBack, back);
            EXPECT_EQ(scheme.frameBack, back);

            std::string text = "Really?", b1 = "Yes", b2 = "No", b3;
            // With no key queued the box keeps polling until the 20 further polls are used up. The
            // exception then leaves it standing on the screen, where the checks below can read it.
            r.input().setPollBudget(r.input().pollsUsed() + 20);
            EXPECT_THROW(core::ShowMessageBox(r.tk, toolkit::TextMode::Centred, text,
                                              toolkit::Rect{10, 20, 14, 50}, scheme, b1, b2, b3),
                         platform::ScriptExhausted);
            // Gap (31 - 3 - 2 - 8) / 3 = 6: "Yes" at column 7, "No" at column 20.
            EXPECT_EQ(r.Text(14, 20, 31), "      < Yes >      < No >      ");
            // The frame lies one cell outside the rectangle: the divider runs from column 19 to
            // column 51, which is 31 columns of line and a junction at either end.
            EXPECT_EQ(r.Text(13, 19, 33),
                      "\xC3" + std::string(31, '\xC4') + "\xB4");  // the divider
            // Of the 24 free columns 11 go to the left and 13 to the right, so the text starts at
            // column 31.
            EXPECT_EQ(r.Text(10, 20, 31), std::string(11, ' ') + "Really?" + std::string(13, ' '));
            // The background goes in the high four bits: white on red is 4 * 16 + 15 = 79.
            const int attr = back * 16 + fore;
            EXPECT_EQ(r.Attr(10, 32), attr);            // text
            EXPECT_EQ(r.Attr(9, 19), attr);             // frame
            EXPECT_EQ(r.Attr(14, 28), attr);            // the default button's text
            EXPECT_EQ(r.Attr(14, 26), back * 16 + 15);  // its "<" in the title colour
        }
    }
}

// The names are compared without regard to case, and the last match wins. Without a "Cancel" the
// answer is 0, the same value a box that cannot be shown gives.
TEST(MessageBox, EscChoosesTheLastCancel) {
    // The three buttons: what Esc answers.
    const TestCase<std::tuple<std::string, std::string, std::string>, int> cases[] = {
        {{"OK", "Cancel", ""}, 2}, {{"OK", "Stop", ""}, 0}, {{"Cancel", "No", "Cancel"}, 3},
        {{"", "", ""}, 0},         {{"CaNcEl", "", ""}, 1}, {{"Yes", "No", "Cancel"}, 3},
    };
    testsupport::ForEachCase(cases, [](const auto& buttons, int result) {
        const auto& [b1, b2, b3] = buttons;
        DialogRig r;
        EXPECT_EQ(Box(r, "Esc", b1, b2, b3), result);
        EXPECT_EQ(r.tk.window.WindowDepth, 0);
    });
}

// The focus starts on the first button and wraps at both ends: two Shift-Tabs go from 1 to 3 to 2.
// The last case holds keys that neither move the focus nor answer the box.
TEST(MessageBox, KeysMoveTheFocus) {
    // The keys: the button chosen of "Yes", "No" and "Maybe".
    const TestCase<std::string, int> cases[] = {
        {"Enter", 1},
        {"Space", 1},
        {"Left Enter", 3},
        {"Left Tab Enter", 1},
        {"Right Enter", 2},
        {"Tab Tab Tab Enter", 1},
        {"Shift-Tab Shift-Tab Enter", 2},
        {"Up Down Home F1 x Enter", 1},
    };
    testsupport::ExpectEach(cases, [](const std::string& keys) {
        DialogRig r;
        return Box(r, keys, "Yes", "No", "Maybe");
    });
}

TEST(MessageBox, ClickChoosesAButton) {
    DialogRig r;
    // The box is 40 columns wide, so the gap is (40 - 3 - 2 - 8) / 3 = 9: "< Yes >" takes columns
    // 29 to 35 and "< No >" columns 45 to 50. The click alone answers, as no key is queued.
    r.input().click(14, 46);  // "< No >"
    EXPECT_EQ(Box(r, "", "Yes", "No"), 2);
}

TEST(MessageBox, ShortCutKeysDoNotReachIt) {
    DialogRig r;
    r.DefineShortCutF2();
    // F2 is a defined short cut here, yet in the box it neither answers nor leaves a menu choice
    // behind for later; Enter gives the 1.
    EXPECT_EQ(Box(r, "F2 Enter", "OK"), 1);
    EXPECT_EQ(r.tk.menu.TakeMenuChoice(2), 0);
}

// The box writes to the caller's strings: an empty first button becomes "OK", the other two names
// are dropped and the text comes back empty. A caller that wants to show the same box again must
// set them anew, as is done before the second call.
TEST(MessageBox, CallerVariablesChangeOnlyWhenShown) {
    DialogRig s;
    std::string text = "Line one||Line three", b1, b2 = "No", b3 = "x";
    s.input().keys("Enter");
    EXPECT_EQ(core::ShowMessageBox(s.tk, toolkit::TextMode::PlainLine, text,
                                   toolkit::Rect{10, 20, 15, 50}, toolkit::ColourSet{0, 7, 0, 7},
                                   b1, b2, b3),
              1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(b1, "OK");
    EXPECT_EQ(b2, "");
    EXPECT_EQ(b3, "");

    // An 11-column box cannot hold "< OK >" with its margins (12 needed).
    DialogRig t;
    // The whole screen is compared, so a box drawn and taken away with traces would show.
    const std::string before = platform::ScreenDump(t.screen());
    text = "kept", b1 = "OK", b2 = "", b3 = "";
    t.input().keys("Enter");
    EXPECT_EQ(core::ShowMessageBox(t.tk, toolkit::TextMode::PlainLine, text,
                                   toolkit::Rect{10, 20, 14, 30}, toolkit::ColourSet{0, 7, 0, 7},
                                   b1, b2, b3),
              0);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(platform::ScreenDump(t.screen()), before);
}

TEST(MessageBox, LinesAreWrittenFromTheFirstRow) {
    DialogRig r;
    r.input().setPollBudget(r.input().pollsUsed() + 20);
    EXPECT_THROW(
        core::ShowMessageBox(r.tk, toolkit::TextMode::PlainLine, "Line one||Line three",
                             toolkit::Rect{10, 20, 15, 50}, toolkit::ColourSet{0, 7, 0, 7}),
        platform::ScriptExhausted);
    // A bar ends a line, so two in a row leave an empty row between the two texts.
    EXPECT_EQ(r.Text(10, 20, 10), "Line one  ");
    EXPECT_EQ(r.Text(11, 20, 10), std::string(10, ' '));
    EXPECT_EQ(r.Text(12, 20, 10), "Line three");
}

TEST(MessageBox, RefusedRectangles) {
    // Top, left, bottom and right of a box that does not fit: it gives 0.
    const TestCase<std::tuple<int, int, int, int>, int> cases[] = {
        {{1, 20, 14, 50}, 0},  {{10, 0, 14, 50}, 0},  {{10, 20, 26, 50}, 0},
        {{10, 20, 14, 81}, 0}, {{10, 20, 11, 50}, 0}, {{2, 1, 25, 80}, 0},
    };
    testsupport::ForEachCase(cases, [](const auto& corners, int result) {
        const auto& [top, left, bottom, right] = corners;
        DialogRig r;
        // Were one of these boxes shown after all, Enter would answer it with 1 and the case would
        // fail. The frame needs a cell around the corners: top 1 would put it on row 0. Rows 10 to
        // 11 leave no room for text above the divider and the buttons.
        r.input().keys("Enter");
        EXPECT_EQ(core::ShowMessageBox(r.tk, toolkit::TextMode::PlainLine, "x",
                                       toolkit::Rect{top, left, bottom, right},
                                       toolkit::ColourSet{0, 7, 0, 7}),
                  result);
        EXPECT_EQ(r.tk.window.WindowDepth, 0);
    });
}

TEST(MessageBox, NoFreeWindow) {
    DialogRig r;
    // The box needs a window slot of its own, so with all of them taken it gives 0 and the queued
    // Enter answers nothing.
    for (int i = 0; i < kWindowSlots; ++i) r.Open(3, 2, 5, 10);
    r.input().keys("Enter");
    EXPECT_EQ(core::ShowMessageBox(r.tk, toolkit::TextMode::PlainLine, "x",
                                   toolkit::Rect{10, 20, 14, 50}, toolkit::ColourSet{0, 7, 0, 7}),
              0);
}

TEST(ErrorTones, HundredThenFiftyHertz) {
    DialogRig r;
    r.values.SoundOn = 0;  // not silenced by the sound switch
    core::PlayErrorTones(r.tk);
    using K = platform::ToneRecord::Kind;
    const std::vector<platform::ToneRecord> expected = {{K::Tone, 100, 2.5}, {K::Tone, 50, 2.5}};
    // The whole log is compared, so a further tone or a pause between the two would fail as well.
    EXPECT_EQ(r.rig.machine->toneLog(), expected);
    EXPECT_EQ(r.input().bells(), 1);
}

}  // namespace
