// The window event loop: the key map, clicks on controls, moving and
// resizing windows, and the events a dialog takes.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "tests/support/table_cases.h"
#include "tests/toolkit/dialog_fixture.h"

namespace {

using dialogtest::DialogRig;
using namespace toolkit;
using testsupport::TestCase;

// ---- Keys ----

struct KeyCase {
    // A code of 0 means that the key ends nothing: the loop handles or ignores it and goes on
    // waiting. The memo flags are separate from the codes, as typing "x" in a field sets the flag
    // without giving an event.
    const char* key;
    int withoutField;  // event code; 0: no event
    int withField;
    bool memoWithout = false;  // MemoChanged set without a field
    bool memoWith = false;     // and with one
};

// Left, Right, Space, Home, End, PgUp and PgDn give events only without a field, since a field
// keeps them to itself. Ins is the reverse. Ctrl-D, Ctrl-Y, Ctrl-V and Ctrl-W set the memo flag
// either way.
const KeyCase kKeyCases[] = {
    {"Ctrl-A", EVENT_CTRL_A, EVENT_CTRL_A},
    {"Ctrl-N", EVENT_CTRL_N, EVENT_CTRL_N},
    {"Ctrl-D", EVENT_CTRL_D, EVENT_CTRL_D, true, true},
    {"Ctrl-Y", EVENT_CTRL_Y, EVENT_CTRL_Y, true, true},
    {"Ctrl-V", EVENT_CTRL_V, EVENT_CTRL_V, true, true},
    {"Ctrl-W", EVENT_CTRL_W, EVENT_CTRL_W, true, true},
    {"Ctrl-S", EVENT_CTRL_S, EVENT_CTRL_S},
    {"Ctrl-P", EVENT_CTRL_P, EVENT_CTRL_P},
    {"Ctrl-X", EVENT_CTRL_X, EVENT_CTRL_X},
    {"Ctrl-F1", EVENT_CTRL_F1, EVENT_CTRL_F1},
    {"Enter", EVENT_ENTER, EVENT_ENTER},
    {"Tab", EVENT_TAB, EVENT_TAB},
    {"Shift-Tab", EVENT_BACK_TAB, EVENT_BACK_TAB},
    {"Esc", EVENT_ESCAPE, EVENT_ESCAPE},
    {"Up", EVENT_UP, EVENT_UP},
    {"Down", EVENT_DOWN, EVENT_DOWN},
    {"Left", EVENT_LEFT, 0},
    {"Right", EVENT_RIGHT, 0},
    {"Space", EVENT_SPACE, 0, false, true},
    {"Home", EVENT_HOME, 0},
    {"End", EVENT_END, 0},
    {"PgUp", EVENT_PAGE_UP, 0},
    {"PgDn", EVENT_PAGE_DOWN, 0},
    {"Ins", 0, EVENT_INSERT_TOGGLED},
    {"Del", 0, 0, false, true},
    {"Backspace", 0, 0, false, true},
    {"Ctrl-End", 0, 0, false, true},
    {"x", 0, 0, false, true},
    {"F5", 0, 0},
};

TEST(EventLoopKeys, KeyMapWithAndWithoutField) {
    for (const KeyCase& c : kKeyCases) {
        for (bool field : {false, true}) {
            SCOPED_TRACE(std::string(c.key) + (field ? " in a field" : ""));
            DialogRig r;
            r.Open(5, 10, 15, 60);
            r.tk.controls.AddEditField(1, "abc", toolkit::FieldPlace{2, 2, 10, 10},
                                       toolkit::TextColours{0, 7});
            r.input().keys(c.key);
            r.input().keys("Esc");  // ends the call when the key sets nothing
            const int expected = field ? c.withField : c.withoutField;
            // A key with code 0 leaves the loop running until it reads the Esc that follows, so
            // EVENT_ESCAPE stands for "no event" here. Without that second key the loop would have
            // nothing to end it.
            EXPECT_EQ(r.Run(0, field ? 1 : 0), expected ? expected : EVENT_ESCAPE);
            EXPECT_EQ(r.values.MemoChanged, field ? c.memoWith : c.memoWithout);
        }
    }
}

// With no field in focus the cursor argument normally passes through untouched, as Enter leaves it
// at 9. Ctrl-A and Ctrl-W set it to 0, and so does mode 99, even with a key that would have left
// it alone.
TEST(EventLoopKeys, CursorArgumentWithoutField) {
    // A key and the mode: the cursor afterwards.
    const TestCase<std::tuple<std::string, int>, int> cases[] = {
        {{"Enter", 0}, 9}, {{"Ctrl-A", 0}, 0}, {{"Ctrl-W", 0}, 0}, {{"Enter", 99}, 0}};
    testsupport::ExpectEach(cases, [](const std::string& key, int modeIn) {
        DialogRig r;
        r.Open(5, 10, 15, 60);
        r.input().keys(key);
        int cursor = 9, mode = modeIn;
        r.Run(0, 0, cursor, mode);
        return cursor;
    });
}

// Button and field exclude each other: setting one clears the other to 0. The cursor is cleared as
// well, because a position in the old field means nothing in the new one.
TEST(DialogFocus, IsOnAButtonOrAFieldAndANewFocusStartsWithoutACursor) {
    DialogFocus focus{.button = 3, .cursor = 5};
    focus.FocusField(2);
    EXPECT_EQ(focus.button, 0);
    EXPECT_EQ(focus.field, 2);
    EXPECT_EQ(focus.cursor, 0);
    focus.cursor = 4;
    focus.FocusButton(7);
    EXPECT_EQ(focus.button, 7);
    EXPECT_EQ(focus.field, 0);
    EXPECT_EQ(focus.cursor, 0);

    // The loop takes the focus and hands the field's cursor back in it.
    DialogRig r;
    r.Open(5, 10, 15, 60);
    r.tk.controls.AddEditField(1, "abcdef", toolkit::FieldPlace{2, 2, 10, 10},
                               toolkit::TextColours{0, 7});
    // Inside a field Right gives no event, so a single call takes both of them and ends only at
    // Ins. The cursor starts at 0 and comes back as 2.
    r.input().keys("Right Right Ins");
    focus.FocusField(1);
    r.tk.events.RunWindowEvents(focus);
    EXPECT_EQ(r.tk.events.TakeDialogEvent(0), EVENT_INSERT_TOGGLED);
    EXPECT_EQ(focus.cursor, 2);
    EXPECT_EQ(focus.field, 1);
}

TEST(EventLoopKeys, TakeDialogEventKeepsTheCode) {
    DialogRig r;
    r.Open(5, 10, 15, 60);
    r.input().keys("Tab");
    EXPECT_EQ(r.Run(), EVENT_TAB);
    // The code can still be read after Run has returned it. Numbers with nothing to report for a
    // Tab, such as 4 and -1, give 0.
    EXPECT_EQ(r.tk.events.TakeDialogEvent(0), EVENT_TAB);
    EXPECT_EQ(r.tk.events.TakeDialogEvent(4), 0);
    EXPECT_EQ(r.tk.events.TakeDialogEvent(-1), 0);
}

// The call returns before it touches anything: the pending event isn't taken, the Tab isn't turned
// into an event, and mode 99 doesn't clear the cursor as it would with a window open.
TEST(EventLoopKeys, WithoutWindowNothingHappens) {
    DialogRig r;
    r.input().keys("Tab");
    r.tk.events.PendingDialogEvent.Code = EVENT_UP;
    int cursor = 4, mode = 99;
    r.tk.events.RunWindowEvents(1, 1, cursor, mode);
    EXPECT_EQ(r.tk.events.PendingDialogEvent.Code, EVENT_UP);
    EXPECT_EQ(cursor, 4);
    EXPECT_EQ(mode, 99);
}

TEST(EventLoopKeys, ShortCutKeysReachOnlyNonModalWindows) {
    for (bool modal : {false, true}) {
        DialogRig r;
        r.DefineShortCutF2();
        r.Open(5, 10, 15, 60, modal);
        // Esc is there for the modal case, where F2 is passed over and the loop needs another key
        // to end. In a non-modal window F2 ends the call first.
        r.input().keys("F2 Esc");
        EXPECT_EQ(r.Run(), modal ? EVENT_ESCAPE : EVENT_MENU) << modal;
    }
}

TEST(EventLoopKeys, ClockIsShownWhileWaiting) {
    DialogRig r;
    r.Open(5, 10, 15, 60);
    r.input().keys("Tab");
    r.Run();
    // Only hours and minutes are compared, so the test does not depend on the seconds shown.
    EXPECT_EQ(r.Text(1, 73, 6), "10:00:");
    EXPECT_EQ(r.Attr(1, 73), 0x30);
}

// ---- Mouse ----

// A non-modal window, interior rows 5 to 15 and columns 10 to 60, with one
// control of each kind.
struct ControlsRig : DialogRig {
    int handle;
    ControlsRig(bool modal = false) {
        // Window row r is screen row r + 4 and window column c is screen column c + 9, so the
        // button at row 2, column 3 is clicked at 6, 12. The click tests below depend on these
        // places and on the ids being different from each other.
        handle = Open(5, 10, 15, 60, modal);
        Controls& c = tk.controls;
        c.AddButton(7, kStateDefault, "OK", toolkit::Rect{2, 3, 2, 8},
                    toolkit::ButtonKind::Command);
        c.AddButton(6, kStateNormal, "Stop", toolkit::Rect{2, 12, 2, 19},
                    toolkit::ButtonKind::Command);
        c.AddButton(8, kStateOff, "Check", toolkit::Rect{4, 3, 4, 11},
                    toolkit::ButtonKind::CheckBox);
        c.AddButton(9, 1, "", toolkit::Rect{6, 20, 8, 29}, toolkit::ButtonKind::HotPress);
        c.AddButton(10, 1, "", toolkit::Rect{9, 20, 9, 29}, toolkit::ButtonKind::HotRelease);
        c.AddButton(11, 1, "", toolkit::Rect{1, 40, 10, 40}, toolkit::ButtonKind::VScroll);
        c.AddButton(12, 1, "", toolkit::Rect{10, 3, 10, 12}, toolkit::ButtonKind::HScroll);
        c.AddEditField(3, "abc", toolkit::FieldPlace{6, 3, 8, 8}, toolkit::TextColours{0, 7});
    }
};

struct ClickCase {
    const char* name;
    // A case checks one detail only, so the press area's row and column need two cases with the
    // same click.
    int row, col;  // screen
    int code;
    int detail;  // TakeDialogEvent number, 0 for none
    int value;
};

// Positions within a control count from 1: the press area starts at screen row 10, column 29, so a
// click at 11, 31 is row 2, column 3. A bar reports its track position, or -1 and -2 for its
// arrows: the vertical one starts at row 5, so row 8 is position 3.
const ClickCase kClickCases[] = {
    {"command button", 6, 12, EVENT_BUTTON, kTakeButton, 7},
    {"command button's last cell", 6, 17, EVENT_BUTTON, kTakeButton, 7},
    {"check box text", 8, 16, EVENT_BUTTON, kTakeButton, 8},
    {"press hot area row", 11, 31, EVENT_BUTTON, kTakeRow, 2},
    {"press hot area column", 11, 31, EVENT_BUTTON, kTakeColumn, 3},
    {"release hot area", 13, 32, EVENT_BUTTON, kTakeButton, 10},
    {"vertical bar first arrow", 5, 49, EVENT_BUTTON, kTakePosition, -1},
    {"vertical bar second arrow", 14, 49, EVENT_BUTTON, kTakePosition, -2},
    {"vertical bar track", 8, 49, EVENT_BUTTON, kTakePosition, 3},
    {"horizontal bar first arrow", 14, 12, EVENT_BUTTON, kTakePosition, -1},
    {"horizontal bar second arrow", 14, 21, EVENT_BUTTON, kTakePosition, -2},
    {"horizontal bar track", 14, 15, EVENT_BUTTON, kTakePosition, 3},
    {"edit field", 10, 19, EVENT_EDIT_FIELD, kTakeEditField, 3},
    {"window away from its controls", 12, 55, EVENT_OTHER_WINDOW, kTakeOtherWindow, 1},
    {"window frame", 16, 30, EVENT_OTHER_WINDOW, kTakeOtherWindow, 1},
};

TEST(EventLoopMouse, ClicksSetTheirEvents) {
    for (const ClickCase& c : kClickCases) {
        SCOPED_TRACE(c.name);
        ControlsRig r;
        r.input().click(c.row, c.col);
        EXPECT_EQ(r.Run(7, 0), c.code);
        if (c.detail) {
            EXPECT_EQ(r.tk.events.TakeDialogEvent(c.detail), c.value);
        }
    }
}

TEST(EventLoopMouse, ClickAfterAnyPauseIsSeen) {
    // The menu bar's key reader reads the mouse as well; a click is seen
    // whichever of the two reads meets its press first.
    for (int pause = 0; pause < 6; ++pause) {
        ControlsRig r;
        r.input().pause(pause);
        r.input().click(6, 12);
        EXPECT_EQ(r.Run(7, 0), EVENT_BUTTON) << pause;
        EXPECT_EQ(r.tk.events.TakeDialogEvent(kTakeButton), 7) << pause;
    }
}

TEST(EventLoopMouse, ClickOnLowerWindowNamesIt) {
    // The two windows do not overlap, and the click falls only inside the lower one. Its handle
    // must come back, not that of the window on top.
    DialogRig r;
    const int lower = r.Open(18, 62, 22, 76);
    r.Open(5, 10, 15, 60);
    r.input().click(20, 70);
    EXPECT_EQ(r.Run(), EVENT_OTHER_WINDOW);
    EXPECT_EQ(r.tk.events.TakeDialogEvent(kTakeOtherWindow), lower);
}

// The same click at 12, 55 gives EVENT_OTHER_WINDOW in the non-modal window above. Here both
// clicks, one inside the window and one outside, are dropped, and only Esc ends the call.
TEST(EventLoopMouse, ModalWindowIgnoresClicksAwayFromControls) {
    ControlsRig r(true);
    r.input().click(12, 55);
    r.input().click(20, 70);
    r.input().keys("Esc");
    EXPECT_EQ(r.Run(7, 0), EVENT_ESCAPE);
}

TEST(EventLoopMouse, PressedButtonShowsPressedAndGetsItsStateBack) {
    ControlsRig r;
    r.input().mouse(6, 12, true);
    // The mouse button is never let go, so the loop would wait for the release without end. Ten
    // more polls are enough to see the press; then the script throws and the button's state can be
    // read in mid-press.
    r.input().setPollBudget(r.input().pollsUsed() + 10);
    EXPECT_THROW(r.Run(7, 0), platform::ScriptExhausted);
    EXPECT_EQ(r.tk.controls.GetButtonState(7), kStatePressed);
}

TEST(EventLoopMouse, LettingGoOffTheButtonSetsNothing) {
    ControlsRig r;
    // The press marks the button and the release decides the event. Let go at 12, 55, it counts as
    // a click on the window itself, so the Esc after it is not needed to end the call.
    r.input().mouse(6, 12, true);
    r.input().mouse(12, 55, true);
    r.input().mouse(12, 55, false);  // inside the window, away from the controls
    r.input().keys("Esc");
    // The release sets event 3 (not the button); the button is back in its state.
    EXPECT_EQ(r.Run(7, 0), EVENT_OTHER_WINDOW);
    // The button returns to default, not merely to normal, so the state it had before the press
    // must have been kept.
    EXPECT_EQ(r.tk.controls.GetButtonState(7), kStateDefault);
}

TEST(EventLoopMouse, LettingGoOverAnotherButtonChoosesThatOne) {
    ControlsRig r;
    r.input().mouse(6, 12, true);
    // Button 6 covers screen columns 21 to 28, so the pointer is dragged onto it with the mouse
    // button still down. The event names the control under the release, not the one first pressed.
    r.input().mouse(6, 22, true);
    r.input().mouse(6, 22, false);
    EXPECT_EQ(r.Run(7, 0), EVENT_BUTTON);
    EXPECT_EQ(r.tk.events.TakeDialogEvent(kTakeButton), 6);
    EXPECT_EQ(r.tk.controls.GetButtonState(7), kStateDefault);
    EXPECT_EQ(r.tk.controls.GetButtonState(6), kStateNormal);
}

TEST(EventLoopMouse, HoldingOnAScrollArrowGivesOneEventPerCall) {
    ControlsRig r;
    // Arrows act on the press and don't wait for a release. As the mouse button stays down, each
    // new call reports the arrow again, which lets a dialog scroll on by calling in a loop.
    r.input().mouse(5, 49, true);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r.Run(7, 0), EVENT_BUTTON);
        EXPECT_EQ(r.tk.events.TakeDialogEvent(kTakePosition), -1);
    }
}

TEST(EventLoopMouse, CloseBoxNamesTheWindow) {
    DialogRig r;
    const int h = r.Open(5, 10, 15, 60, false, false, true);
    // The close box is in the top left corner of the frame, one row above and one column left of
    // the interior, which starts at 5, 10.
    r.input().click(4, 9);
    EXPECT_EQ(r.Run(), EVENT_CLOSE_BOX);
    EXPECT_EQ(r.tk.events.CurrentDialogEvent.ClosedWindow, h);
}

// Rows 2 to 25 of the screen, characters and attributes.
std::string BelowMenuBar(platform::Screen& s) {
    std::string out;
    // Row 1 is left out because the clock is drawn there while the loop waits, which would spoil a
    // comparison of the screen before and after.
    for (int row = 2; row <= 25; ++row)
        out += platform::ScreenRow(s, row) + platform::ScreenAttrRow(s, row);
    return out;
}

TEST(EventLoopMouse, MoveStopsAtTheScreenEdge) {
    DialogRig r;
    // Neighbouring cells get different characters and attributes, so background put back even one
    // cell out of place would show up in the comparison at the end.
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col)
            r.screen().setCell(row, col,
                               platform::Cell{static_cast<uint8_t>('a' + (row + col) % 26),
                                              static_cast<uint8_t>((row * 7 + col) % 128)});
    const std::string before = BelowMenuBar(r.screen());
    const int h = r.Open(5, 10, 15, 40, false, true);
    // The window follows the pointer's distance from this press. At 2, 1 that is two rows up and
    // 19 columns left: the top goes from 5 to 3, but the left edge would go from 10 to -9 and is
    // held at 2. Right moves by the same 8 columns, from 40 to 32, so the size is kept.
    r.input().mouse(4, 20, true);
    r.input().mouse(8, 15, true);
    r.input().mouse(2, 1, true);  // further than the frame can go
    r.input().mouse(2, 1, false);
    EXPECT_EQ(r.Run(), EVENT_MOVED);
    const WindowRecord& w = r.tk.window.WindowTable[h];
    EXPECT_EQ(w.Top, 3);
    EXPECT_EQ(w.Left, 2);  // the frame in column 1
    EXPECT_EQ(w.Bottom, 13);
    EXPECT_EQ(w.Right, 32);
    EXPECT_EQ(r.Text(2, 1, 1), "\xDA");
    // Closing it leaves the screen as it was before it opened.
    r.tk.window.PopWindow(h);
    EXPECT_EQ(BelowMenuBar(r.screen()), before);
}

TEST(EventLoopMouse, ResizeKeepsThreeRowsBySixColumns) {
    DialogRig r;
    const int h = r.Open(5, 10, 15, 40, false, false, false, true);
    int thumb = 1;
    r.tk.controls.AddButton(1, thumb, "", toolkit::Rect{1, 5, 8, 5}, toolkit::ButtonKind::VScroll);
    // The drag starts at the lower right corner of the frame, one cell outside the interior, and
    // ends above and left of the whole window. The size then stops at its minimum instead of
    // turning negative.
    r.input().mouse(16, 41, true);
    r.input().mouse(3, 3, true);
    r.input().mouse(3, 3, false);
    EXPECT_EQ(r.Run(), EVENT_RESIZED);
    const WindowRecord& w = r.tk.window.WindowTable[h];
    EXPECT_EQ(w.Bottom - w.Top + 1, 3);
    EXPECT_EQ(w.Right - w.Left + 1, 6);
    // Resizing drops the window's controls, since their places were worked out for the old size.
    EXPECT_EQ(r.tk.controls.LookUpButtonSlot(1), 0);  // the dialog adds its buttons again
    EXPECT_EQ(r.Text(w.Bottom + 1, w.Right + 1, 1), "+");
}

TEST(EventLoopMouse, ControlsPastTheListsRoomAreNotReached) {
    DialogRig r;
    r.Open(3, 5, 24, 75);
    // Boxes 1 to 20 fill rows 1 to 20 at column 1, and 21 to 30 start again at row 1, column 11.
    // Box 25 is thus at window row 5, column 11, which is screen row 7, column 15, the place
    // clicked below.
    for (int i = 1; i <= 30; ++i)
        r.tk.controls.AddButton(i, kStateOff, "x",
                                toolkit::Rect{1 + (i - 1) % 20, 1 + 10 * ((i - 1) / 20), 1, 1},
                                toolkit::ButtonKind::CheckBox);
    r.input().click(3 + 4, 5 + 10);  // check box 25: beyond the 22 entries
    r.input().keys("Esc");
    // The button table holds all 30 boxes, but the list of places that react to a press stops when
    // full. The click on box 25 therefore counts as one on the window, and the list's count must
    // not go past its size.
    EXPECT_EQ(r.Run(), EVENT_OTHER_WINDOW);
    EXPECT_EQ(r.tk.events.PressList.count, kHotSpotListSize);
}

}  // namespace
