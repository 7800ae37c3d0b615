// The shared notices and small dialogs: the missing-file question, the
// paging prompt, the end-of-file notice, the "Input OK" flash, the button
// choice loop, the address-form event loop and the special characters.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/shared_dialogs.h"
#include "tests/core/core_rig.h"
#include "tests/support/table_cases.h"

namespace {

using coretest::Rig;
using testsupport::TestCase;

// Runs the core's shared dialogs against a simulated screen, keyboard, mouse and clock, and checks
// what they show and what they report back. A dialog keeps control until it is answered, so a test
// queues keys and clicks before the call, or from a When callback that runs once the given text is
// on screen. The callback also copies the screen, because a notice may be gone again after the
// return. Two rigs built on Rig add a window with controls for the loops that need one already
// open, and the last tests work on the character list and on plain strings.
constexpr char kUUmlaut = '\x81';  // code page 437, code 129

// The answer is 1 for Enter at once, 2 for Enter after a Tab and 0 for Esc, and it comes back both
// as the result and through the reference. The name shown is what follows the last backslash:
// "/home/user\NRVADRES.FIL" gives "NRVADRES.FIL", and a bare name stays whole.
TEST(SharedDialogs, AskCreateMissingFileNamesTheFileAndAnswers) {
    struct Case {
        std::string path, name;
        const char* keys;
        int answer;
    };
    const std::vector<Case> cases = {
        {"C:\\DATA\\NRVMEMO.FIL", "NRVMEMO.FIL", "Enter", 1},
        {"NORVAN.FIL", "NORVAN.FIL", "Tab Enter", 2},
        {"/home/user\\NRVADRES.FIL", "NRVADRES.FIL", "Esc", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.path);
        Rig r;
        r.values.SoundOn = 0;  // the rising tones sound all the same
        std::string first, second, third;
        r.backend->When("OK to create", [&] {
            first = r.Text(9, 17, 48);
            second = r.Text(10, 17, 48);
            third = r.Text(11, 17, 48);
            EXPECT_EQ(r.Attr(9, 17), 0x4F);
            r.backend->keys(k.keys);
        });
        // -1 is none of the answers, so the second check fails if the call returns the right
        // number without storing it.
        int answer = -1;
        EXPECT_EQ(core::AskCreateMissingFile(r.tk(), k.path, answer), k.answer);
        EXPECT_EQ(answer, k.answer);
        // Compares "File " (5), the name and " not found " (11): for "NORVAN.FIL" that is 5 + 10 +
        // 11 = 26 of the 48 cells read. What follows on the row is not checked.
        EXPECT_EQ(first.substr(0, 5 + k.name.size() + 11), "File " + k.name + " not found ");
        EXPECT_EQ(second.substr(0, 33), "in current directory or DOS path!");
        EXPECT_EQ(third.substr(0, 22), "OK to create new one ?");
        std::vector<platform::ToneRecord> tones;
        // From 2000 to 2900 in steps of 150 this gives seven tones. The whole log is compared, so
        // an extra, missing or reordered tone fails too.
        for (int hz = 2000; hz <= 2900; hz += 150)
            tones.push_back({platform::ToneRecord::Kind::Tone, hz, 0.1});
        EXPECT_EQ(r.machine->toneLog(), tones);
    }
}

// Enter and Esc both mean go on: the status becomes empty and the window is cleared for the next
// page. Tab and Enter stop the list with "99" and leave the page standing.
TEST(SharedDialogs, AskForMorePageStopsOrClearsTheList) {
    // The keys: the status, and whether the window was cleared.
    const TestCase<std::string, std::tuple<std::string, bool>> cases[] = {
        {"Enter", {"", true}}, {"Esc", {"", true}}, {"Tab Enter", {"99", false}}};
    testsupport::ForEachCase(cases, [](const std::string& keys, const auto& expected) {
        const auto& [expectedStatus, cleared] = expected;
        Rig r;
        r.Open(1, 3, 3, 18, 78);
        r.tk().window.WriteInWindow(toolkit::TextMode::PlainLine, "report line");
        r.backend->When("Press < OK > for more..", [&] { r.backend->keys(keys); });
        // Starts as neither expected value, so an empty status proves that the call cleared it.
        std::string status = "old";
        core::AskForMorePage(r.tk(), status);
        EXPECT_EQ(status, expectedStatus);
        EXPECT_EQ(r.Text(3, 3, 11), cleared ? std::string(11, ' ') : "report line");
        // The prompt must close its own window, or the caller's window 1 would not be on top
        // again.
        EXPECT_EQ(r.tk().window.GetTopWindowHandle(), 1);
    });
}

TEST(SharedDialogs, ShowEndOfFileGivesTheNoticeResult) {
    for (const auto& [name, result] : {std::pair{"Enter", 1}, std::pair{"Esc", 0}}) {
        // The lambda below captures this plain variable, because before C++20 a structured binding
        // cannot be captured.
        const char* keys = name;
        SCOPED_TRACE(keys);
        Rig r;
        std::string shown;
        r.backend->When("End of file..", [&] {
            shown = r.Text(21, 25, 13);
            r.backend->keys(keys);
        });
        EXPECT_EQ(core::ShowEndOfFile(r.tk()), result);
        EXPECT_EQ(shown, "End of file..");
    }
}

// One second from the moment the text shows, counted on the time of day also
// when midnight comes in between; keys typed meanwhile stay for later.
TEST(SharedDialogs, FlashInputOkLastsOneSecondAcrossMidnight) {
    // The start is the given time plus extraMicros: 23:59:59 with 500000 passes midnight half a
    // second into the wait, with 990000 after 10 ms. In the first of these the time of day goes
    // from 86399.5 s to 0.5 s, so a plain end minus start would be negative and never reach one
    // second.
    struct Case {
        int hour, minute, second;
        int64_t extraMicros;
    };
    const Case cases[] = {{10, 0, 0, 0}, {23, 59, 59, 500000}, {23, 59, 59, 990000}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.hour * 10000 + k.minute * 100 + k.second);
        Rig r(k.hour, k.minute, k.second);
        r.backend->advanceMicros(k.extraMicros);
        // This key is waiting before the flash begins. The flash must neither end early because of
        // it nor take it, which the last check of the loop confirms.
        r.machine->keyboardModel().push(platform::KeyEvent::Key('a'));
        const std::string before = r.Snapshot();
        std::string shown;
        int shownAttr = 0;
        r.backend->When("Input OK", [&] {
            shown = r.Text(13, 33, 8);
            shownAttr = r.Attr(13, 33);
        });
        const int64_t start = r.Now();
        core::FlashInputOk(r.tk());
        const int64_t took = r.Now() - start;
        EXPECT_EQ(shown, "Input OK");
        EXPECT_EQ(shownAttr, 0xAF);  // white on light green
        EXPECT_GE(took, 1000000);
        // The limit is 1000000 + 109850 + 10000 = 1119850 microseconds, so the flash lasts at
        // least a full second and runs over by less than 0.12 s.
        EXPECT_LT(took, 1000000 + 2 * 54925 + 10000);
        EXPECT_EQ(r.Snapshot(), before);
        EXPECT_TRUE(r.machine->keyWaiting());
    }
}

TEST(SharedDialogs, FlashInputOkWithoutAFreeWindowLeavesTheWindowsAlone) {
    Rig r;
    // Takes all the handles from 1 to kWindowSlots, so no window is left for the flash. It must
    // then return with the depth and the screen as they were, and not close or overwrite one of
    // these.
    for (int h = 1; h <= toolkit::kWindowSlots; ++h) r.Open(h, 3 + h, 3 + h, 12 + h, 40 + h);
    const std::string before = r.Snapshot();
    core::FlashInputOk(r.tk());
    EXPECT_EQ(r.tk().window.WindowDepth, toolkit::kWindowSlots);
    EXPECT_EQ(r.Snapshot(), before);
}

// A window of interior rows 5 to 15, columns 11 to 60, with buttons 1 to 3
// on its row 8 (screen row 12) at columns 2, 15 and 28 (screen 12, 25, 38).
struct ChoiceRig : Rig {
    ChoiceRig() {
        Open(1, 5, 11, 15, 60);
        tk().controls.AddButton(1, 2, "One", toolkit::Rect{8, 2, 8, 9},
                                toolkit::ButtonKind::Command);
        tk().controls.AddButton(2, 1, "Two", toolkit::Rect{8, 15, 8, 22},
                                toolkit::ButtonKind::Command);
        tk().controls.AddButton(3, 1, "Three", toolkit::Rect{8, 28, 8, 37},
                                toolkit::ButtonKind::Command);
    }
};

// The choice is the focused button when the loop ends, or the one clicked. Left and Right go
// round: Left from 1 gives 3, and Right three times comes back to 1. Button 3 covers screen
// columns 38 to 47, so the click at column 39 hits it. The click at row 7, column 50 hits no
// button and ends the loop with 2, where Tab had gone.
TEST(SharedDialogs, WaitForButtonChoice) {
    struct Case {
        const char* name;
        const char* keys;
        int clickRow, clickCol;  // a click after the keys; 0 for none
        int choice;
    };
    const Case cases[] = {
        {"Enter at once", "Enter", 0, 0, 1},
        {"Tab twice", "Tab Tab Enter", 0, 0, 3},
        {"Left from the start", "Left Enter", 0, 0, 3},
        {"Left twice", "Left Left Enter", 0, 0, 2},
        {"Right wraps over three", "Right Right Right Enter", 0, 0, 1},
        {"Shift-Tab is ignored", "Shift-Tab Enter", 0, 0, 1},
        {"Esc keeps the choice", "Tab Esc", 0, 0, 2},
        {"click on button 3", "", 12, 39, 3},
        {"click in the window away from the buttons", "Tab", 7, 50, 2},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ChoiceRig r;
        if (*k.keys) r.backend->keys(k.keys);
        if (k.clickRow) r.backend->click(k.clickRow, k.clickCol);
        // 7 is no button number, so the case that presses Enter at once passes only if the loop
        // stores the starting button itself and not just on a move.
        int choice = 7;
        core::WaitForButtonChoice(r.tk(), choice);
        EXPECT_EQ(choice, k.choice);
    }
}

// An address form: fields 1 to 14 on window rows 1 to 14, "Input OK" (11)
// and "Stop" (12) on row 16. The interior starts at screen row 4, column 6.
struct FormRig : Rig {
    FormRig() {
        Open(1, 4, 6, 21, 74);
        for (int f = 1; f <= core::kFormFieldCount; ++f) {
            // Field 2 alone holds text, for the tests that put a character into it. Field f lies
            // on screen row 3 + f, so a click on row 10 meets field 7, and the buttons of window
            // row 16 are on screen row 19.
            tk().controls.AddEditField(f, f == 2 ? "Muller" : "",
                                       toolkit::FieldPlace{f, 10, 21, 20},
                                       toolkit::TextColours{0, 7});
        }
        tk().controls.AddButton(core::kFormOkButton, 1, "Input OK", toolkit::Rect{16, 2, 16, 13},
                                toolkit::ButtonKind::Command);
        tk().controls.AddButton(core::kFormStopButton, 1, "Stop", toolkit::Rect{16, 20, 16, 27},
                                toolkit::ButtonKind::Command);
    }
};

// Button or field holds the focus, and the other is 0. The result tells how the loop ended: 9 for
// Esc, 6 for Enter on a button, 1 for a click on a button. Esc and Stop set the stop flag. From
// field 13 the first Enter goes to field 14, the second to Input OK, and the third presses it,
// which gives 6 without stop.
TEST(SharedDialogs, RunFormDialogMovesTheFocusAndEnds) {
    struct Case {
        const char* name;
        int button, field;  // focus at the start
        const char* keys;
        int clickRow, clickCol;  // screen cell clicked after the keys, 0 for none
        // A click on a button ends the loop without moving the focus, so those cases still end on
        // field 4.
        int endButton, endField;
        bool stop;
        int code;
    };
    const int OK = core::kFormOkButton, STOP = core::kFormStopButton;
    const Case cases[] = {
        {"Enter on field 14 focuses Input OK", 0, 14, "Enter Esc", 0, 0, OK, 0, true, 9},
        {"Enter on a field moves on", 0, 3, "Enter Esc", 0, 0, 0, 4, true, 9},
        {"Up on field 1 focuses Input OK", 0, 1, "Up Esc", 0, 0, OK, 0, true, 9},
        {"Up on a field goes back", 0, 5, "Up Esc", 0, 0, 0, 4, true, 9},
        {"Up on a button focuses field 14", OK, 0, "Up Esc", 0, 0, 0, 14, true, 9},
        {"Down on Input OK focuses field 1", OK, 0, "Down Esc", 0, 0, 0, 1, true, 9},
        {"Down on Stop focuses field 1", STOP, 0, "Down Esc", 0, 0, 0, 1, true, 9},
        {"Down after field 14 focuses Input OK", 0, 14, "Down Esc", 0, 0, OK, 0, true, 9},
        {"Tab from Input OK to Stop", OK, 0, "Tab Esc", 0, 0, STOP, 0, true, 9},
        {"Shift-Tab from Stop to Input OK", STOP, 0, "Shift-Tab Esc", 0, 0, OK, 0, true, 9},
        {"Shift-Tab on a field moves on", 0, 6, "Shift-Tab Esc", 0, 0, 0, 7, true, 9},
        {"Ctrl-A on a button does nothing", OK, 0, "Ctrl-A Esc", 0, 0, OK, 0, true, 9},
        {"Enter on Input OK ends", OK, 0, "Enter", 0, 0, OK, 0, false, 6},
        {"Enter on Stop ends with stop", STOP, 0, "Enter", 0, 0, STOP, 0, true, 6},
        {"through the last field to Input OK", 0, 13, "Enter Enter Enter", 0, 0, OK, 0, false, 6},
        {"a click on field 7 focuses it", OK, 0, "", 10, 16, 0, 7, true, 9},
        {"a click on Input OK ends", 0, 4, "", 19, 8, 0, 4, false, 1},
        {"a click on Stop ends with stop", 0, 4, "", 19, 26, 0, 4, true, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        FormRig r;
        if (*k.keys) r.backend->keys(k.keys);
        if (k.clickRow) {
            r.backend->click(k.clickRow, k.clickCol);
            // A click on a field only moves the focus and the loop waits on, so an Esc queued
            // behind it has to end the case. Clicks on a button, with code 1, end the loop
            // themselves.
            if (k.code == 9) r.backend->keys("Esc");
        }
        toolkit::DialogFocus focus{.button = k.button, .field = k.field};
        bool stop = false;
        const int code = core::RunFormDialog(r.tk(), focus, stop);
        EXPECT_EQ(focus.button, k.endButton);
        EXPECT_EQ(focus.field, k.endField);
        EXPECT_EQ(stop, k.stop);
        EXPECT_EQ(code, k.code);
    }
}

// Right moves the cursor from 0 to 1 and Ctrl-A opens the character list there. The list takes the
// next keys: Down Enter picks its second line, code 129, and Esc leaves the text alone. The last
// Esc then ends the form.
TEST(SharedDialogs, RunFormDialogControlAPutsTheCharacterIntoTheField) {
    struct Case {
        bool insert;
        const char* listKeys;
        std::string text;
    };
    const Case cases[] = {
        {false, "Down Enter", std::string("M") + kUUmlaut + "ller"},
        {true, "Down Enter", std::string("M") + kUUmlaut + "uller"},
        {false, "Esc", "Muller"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.text);
        FormRig r;
        // With the Insert bit set the new character pushes the "u" to the right; without it the
        // "u" is replaced.
        r.machine->setShiftFlags(k.insert ? platform::shiftbit::Insert : 0);
        r.backend->keys("Right Ctrl-A");
        r.backend->keys(k.listKeys);
        r.backend->keys("Esc");
        toolkit::DialogFocus focus{.field = 2};
        bool stop = false;
        core::RunFormDialog(r.tk(), focus, stop);
        EXPECT_EQ(r.tk().controls.GetEditFieldText(2), k.text);
        // The stored text keeps its fixed length even when "Muller" grows from 6 to 7 characters,
        // and a zero byte marks where the text ends. GetEditFieldText gives the part before it.
        const int slot = r.tk().controls.LookUpEditFieldSlot(2);
        const std::string& stored = r.tk().controls.EditFieldTable[slot].Text;
        EXPECT_EQ(stored.size(), size_t(toolkit::kEditFieldTextLength));
        EXPECT_EQ(stored[k.text.size()], '\0');
        EXPECT_EQ(focus.field, 2);
    }
}

TEST(SharedDialogs, InsertSpecialCharacterOpensNoChooserWithoutTheField) {
    FormRig r;
    // One set of keys serves two calls. If the first call opened the list, it would use up Down
    // Enter, and the second would get only the Esc and leave "Muller" unchanged.
    r.backend->keys("Down Enter Esc");
    core::InsertSpecialCharacter(r.tk(), 20, 1);  // the form has no field 20
    core::InsertSpecialCharacter(r.tk(), 2, 1);   // takes "Down Enter"
    EXPECT_EQ(r.tk().controls.GetEditFieldText(2), std::string("M") + kUUmlaut + "ller");
}

TEST(SharedDialogs, SpecialCharacterLines) {
    const std::vector<std::string> lines = core::SpecialCharacterLines();
    // Codes 128 to 164 make 37 lines, so line i up to 36 shows code 128 + i; code 237 is the 38th.
    // A line starts with the decimal code, the hex code and the character itself, 8 characters in
    // all, and is filled up to 100.
    ASSERT_EQ(lines.size(), 38u);
    for (const std::string& l : lines) EXPECT_EQ(l.size(), 100u);
    EXPECT_EQ(lines[0].substr(0, 8), "128 80 \x80");
    EXPECT_EQ(lines[2].substr(0, 8), "130 82 \x82");
    EXPECT_EQ(lines[36].substr(0, 8), "164 A4 \xA4");
    EXPECT_EQ(lines[37].substr(0, 9), "237 ED \xED ");
}

// The index counts from 1, so Down Down Enter gives 3 and the text of lines[2]. The chosen text
// comes back without the filling to 100 characters. After Esc the index is 0 and the caller's text
// stays as it was.
TEST(SharedDialogs, ChooseSpecialCharacter) {
    // The keys: the index chosen (0 for none) and the character's line.
    const TestCase<std::string, std::tuple<int, std::string>> cases[] = {
        {"Enter", {1, "128 80 \x80"}},
        {"Down Down Enter", {3, "130 82 \x82"}},
        {"End Enter", {38, "237 ED \xED"}},
        {"Esc", {0, "old"}},
    };
    testsupport::ForEachCase(cases, [](const std::string& keys, const auto& expected) {
        const auto& [expectedIndex, expectedChosen] = expected;
        Rig r;
        r.backend->keys(keys);
        int index = -1;
        std::string chosen = "old";
        EXPECT_EQ(core::ChooseSpecialCharacter(r.tk(), index, chosen), expectedIndex);
        EXPECT_EQ(index, expectedIndex);
        EXPECT_EQ(chosen, expectedChosen);
    });
}

// The cursor counts from 0, so 1 stands on the "u" of "Muller". At 6, the end of the text, both
// modes append, and a cursor beyond the end, such as 20, appends directly with no blanks in
// between.
TEST(SharedDialogs, InsertCharacterAtCursor) {
    const std::string u = "129 81 \x81";
    // The text, the cursor and the insert flag: the text with the character.
    const TestCase<std::tuple<std::string, int, bool>, std::string> cases[] = {
        {{"Muller", 1, false}, std::string("M") + kUUmlaut + "ller"},
        {{"Muller", 1, true}, std::string("M") + kUUmlaut + "uller"},
        {{"Muller", 0, false}, std::string(1, kUUmlaut) + "uller"},
        {{"Muller", 5, false}, std::string("Mulle") + kUUmlaut},
        {{"Muller", 6, false}, std::string("Muller") + kUUmlaut},
        {{"Muller", 6, true}, std::string("Muller") + kUUmlaut},
        {{"Muller", 20, false}, std::string("Muller") + kUUmlaut},
        {{"", 0, false}, std::string(1, kUUmlaut)},
    };
    // The text is taken by value, so the call changes a copy, which is returned for the comparison
    // with the table.
    testsupport::ExpectEach(cases, [&](std::string text, int cursor, bool insert) {
        core::InsertCharacterAtCursor(text, cursor, insert, u);
        return text;
    });
}

}  // namespace
