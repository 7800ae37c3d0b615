// Buttons, check boxes, option buttons, hot areas, scroll bars and edit
// fields: how they are drawn, changed, found and removed.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/table_cases.h"
#include "tests/toolkit/window_fixture.h"

namespace {

using windowtest::Chars;
using windowtest::kFrameAttr;
using windowtest::kTextAttr;
using windowtest::kTitleAttr;
using windowtest::Rig;
using testsupport::TestCase;

// An attribute byte holds the foreground in its low four bits and the background in the high four:
// a field coloured 0 on 15 reads back as 0xF0 in EditFieldTextAndColours. So 0x70 is 0 on 7, and
// 0xF1 is 1 on 15.
constexpr int kBarAttr = 0x70;
constexpr int kPressedAttr = 0xF1;

// A window with interior rows 5 to 15 and columns 11 to 60; window row r is
// screen row r + 4, window column c is screen column c + 10.
struct ControlsRig : Rig {
    // A control at window row 2, column 3 therefore starts at screen row 6, column 13, the
    // position that recurs in the expectations below. Changing this rectangle shifts the screen
    // positions those tests read.
    ControlsRig() { Open(1, 5, 11, 15, 60); }
    toolkit::Controls& c() { return tk.controls; }
    std::vector<int> Ids() {
        std::vector<int> ids;
        // Slots count from 1, because LookUpButtonSlot returns 0 for an id it does not find. The
        // loop therefore includes ButtonCount itself.
        for (int s = 1; s <= tk.controls.ButtonCount; ++s) ids.push_back(tk.controls.ButtonTable[s].Id);
        return ids;
    }
};

// The same state number means different things by kind: for a command button 1 is normal, 2
// default and 3 pressed, while for a check box or option button 1 is off and 2 is on. Pressing
// recolours the whole label; being the default recolours only the two brackets.
TEST(Controls, ButtonsAreDrawnByKindAndState) {
    struct Case {
        const char* name;
        int kind, state;
        std::string text, shown;
        std::vector<int> attrs;  // one per shown character
    };
    const int T = kTextAttr, P = kPressedAttr, H = kTitleAttr;
    // The first case passes "OK" with two trailing blanks. They have to be dropped before the
    // closing bracket is added, otherwise the button would show four blanks in front of it instead
    // of one.
    const Case cases[] = {
        {"command, normal", 1, 1, "OK  ", "< OK >", {T, T, T, T, T, T}},
        {"command, pressed", 1, 3, "OK", "< OK >", {P, P, P, P, P, P}},
        {"command, default", 1, 2, "OK", "< OK >", {H, T, T, T, T, H}},
        {"check box off", 2, 1, "Sound", "[ ] Sound", std::vector<int>(9, T)},
        {"check box on", 2, 2, "Sound", "[X] Sound", std::vector<int>(9, T)},
        {"option off", 3, 1, "A", "( ) A", std::vector<int>(5, T)},
        {"option on", 3, 2, "A", Chars({'(', 4, ')', ' ', 'A'}), std::vector<int>(5, T)},
        {"press area", 4, 1, "hidden", "", {}},
        {"release area", 5, 1, "hidden", "", {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ControlsRig r;
        // Hot areas take clicks but have no picture, so for them the whole screen must equal this
        // copy. It has to be taken before the button is added.
        const std::string before = r.Snapshot();
        r.c().AddButton(7, k.state, k.text, toolkit::Rect{2, 3, 2, 20},
                        static_cast<toolkit::ButtonKind>(k.kind));
        EXPECT_EQ(r.c().GetButtonState(7), k.state);
        if (k.shown.empty()) {
            EXPECT_EQ(r.Snapshot(), before);
            continue;
        }
        // One cell more than the label is read. The rectangle runs on to column 20, but only the
        // label may be drawn, so the next cell must still be blank.
        EXPECT_EQ(r.Text(6, 13, static_cast<int>(k.shown.size()) + 1), k.shown + " ");
        for (size_t i = 0; i < k.attrs.size(); ++i) EXPECT_EQ(r.Attr(6, 13 + static_cast<int>(i)), k.attrs[i]) << i;
    }
}

TEST(Controls, ScrollBarsClampTheirStateAndDrawTheTrack) {
    // The kind (6 up and down, 7 across) and the state asked for: the
    // state stored.
    const TestCase<std::tuple<int, int>, int> cases[] = {
        {{6, 20}, 8}, {{6, 0}, 1}, {{6, -7}, 1}, {{6, 5}, 5}, {{7, 12}, 10}, {{7, 1}, 1}};
    // The two arrows take a cell each and the rest is track: rows 2 to 11 are 10 cells and give 8
    // positions, columns 5 to 16 are 12 cells and give 10. Asking for 20 on the first bar stores
    // 8, and asking for 0 or -7 stores 1.
    testsupport::ForEachCase(cases, [](const auto& input, int stored) {
        const auto& [kind, asked] = input;
        ControlsRig r;
        // AddButton writes the clamped state back into its argument, so the caller learns the real
        // thumb position. That needs a variable of its own here, apart from the value asked for.
        int state = asked;
        if (kind == 6)
            r.c().AddButton(3, state, "", toolkit::Rect{2, 50, 11, 50},
                            toolkit::ButtonKind::VScroll);  // rows 2 to 11
        else
            r.c().AddButton(3, state, "", toolkit::Rect{10, 5, 10, 16},
                            toolkit::ButtonKind::HScroll);  // columns 5 to 16
        EXPECT_EQ(state, stored);
        EXPECT_EQ(r.c().GetButtonState(3), stored);
        if (kind == 6) {
            EXPECT_EQ(r.c().GetScrollBarLength(3), 8);
            std::string column;
            for (int row = 6; row <= 15; ++row) column += static_cast<char>(r.Char(row, 60));
            std::string want = Chars({24}) + std::string(8, '\xB0') + Chars({25});
            // Index 0 is the first arrow, so track position n is simply index n. For state 8 the
            // thumb lands at index 8, screen row 14, directly above the closing arrow at index 9.
            want[static_cast<size_t>(stored)] = '\xDB';
            EXPECT_EQ(column, want);
            EXPECT_EQ(r.Attr(6, 60), kBarAttr);
            EXPECT_EQ(r.Attr(15, 60), kBarAttr);
        } else {
            EXPECT_EQ(r.c().GetScrollBarLength(3), 10);
            std::string want = Chars({27}) + std::string(10, '\xB0') + Chars({26});
            want[static_cast<size_t>(stored)] = '\xDB';
            EXPECT_EQ(r.Text(14, 15, 12), want);
            // Column 26 is window column 16, the last cell of the bar, so this catches a bar whose
            // colour stops short of its second arrow.
            EXPECT_EQ(r.Attr(14, 26), kBarAttr);
        }
    });
}

// A length of 0 has two meanings: the button exists but has no track, as id 1 here, or the id is
// unknown, as id 2. Callers can't tell the two apart by the length.
TEST(Controls, ScrollBarLengthOfOtherKindsAndUnknownIds) {
    ControlsRig r;
    r.c().AddButton(1, 1, "OK", toolkit::Rect{2, 3, 2, 8}, toolkit::ButtonKind::Command);
    EXPECT_EQ(r.c().GetScrollBarLength(1), 0);
    EXPECT_EQ(r.c().GetScrollBarLength(2), 0);
}

// Unlike AddButton, which clamps a scroll bar's state, ChangeButtonState leaves the old state
// alone when the new one is out of range. The bar here has 8 track positions, so 9 is refused and
// the thumb stays at 1, not 8.
TEST(Controls, ChangeButtonStateTakesOnlyValidStates) {
    struct Case {
        const char* name;
        int kind, start, change, after;
    };
    const Case cases[] = {
        {"command to pressed", 1, 1, 3, 3}, {"command to 4", 1, 1, 4, 1},
        {"command to 0", 1, 2, 0, 2},       {"check box on", 2, 1, 2, 2},
        {"check box to 3", 2, 1, 3, 1},     {"option off", 3, 2, 1, 1},
        {"thumb moves", 6, 1, 5, 5},        {"thumb past the track", 6, 1, 9, 1},
        {"thumb to 0", 6, 3, 0, 3},         {"hot area", 4, 1, 2, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ControlsRig r;
        // A scroll bar needs a tall rectangle to have a track at all; these ten rows give it the 8
        // positions that the thumb cases rely on. The other kinds fit on one row.
        if (k.kind == 6)
            r.c().AddButton(2, k.start, "", toolkit::Rect{2, 50, 11, 50},
                            toolkit::ButtonKind::VScroll);
        else
            r.c().AddButton(2, k.start, "Go", toolkit::Rect{3, 3, 3, 20},
                            static_cast<toolkit::ButtonKind>(k.kind));
        r.c().ChangeButtonState(2, k.change);
        EXPECT_EQ(r.c().GetButtonState(2), k.after);
    }
}

// Track position n of this bar is on screen row n + 6, so the thumb goes from row 8 to row 13. Its
// old cell must turn back into track (176), and the arrows on rows 6 and 15 must survive the
// redraw.
TEST(Controls, ThumbMoveRewritesOnlyTheTrack) {
    ControlsRig r;
    r.c().AddButton(2, 2, "", toolkit::Rect{2, 50, 11, 50}, toolkit::ButtonKind::VScroll);
    r.c().ChangeButtonState(2, 7);
    EXPECT_EQ(r.Char(8, 60), 176);  // the old thumb
    EXPECT_EQ(r.Char(13, 60), 219);
    EXPECT_EQ(r.Char(6, 60), 24);
    EXPECT_EQ(r.Char(15, 60), 25);
}

// Flipping swaps states 1 and 2 whatever they mean for the kind: normal and default, or off and
// on. A pressed command button, state 3, is outside that pair and stays pressed.
TEST(Controls, FlipButton) {
    // The kind and the state: the state after the flip.
    const TestCase<std::tuple<int, int>, int> cases[] = {
        {{1, 2}, 1}, {{1, 1}, 2}, {{1, 3}, 3}, {{2, 1}, 2}, {{2, 2}, 1}, {{3, 1}, 2}};
    testsupport::ExpectEach(cases, [](int kind, int start) {
        ControlsRig r;
        r.c().AddButton(4, start, "Flip", toolkit::Rect{3, 3, 3, 20},
                        static_cast<toolkit::ButtonKind>(kind));
        r.c().FlipButton(4);
        return r.c().GetButtonState(4);
    });
    // The table above checks only the stored state. This part checks that the flip also redraws,
    // since a default button has brackets in the title attribute until it is made normal.
    ControlsRig r;
    r.c().AddButton(4, 2, "OK", toolkit::Rect{3, 3, 3, 20}, toolkit::ButtonKind::Command);
    r.c().FlipButton(4);
    EXPECT_EQ(r.Attr(7, 13), kTextAttr);  // a default button made normal shows plain brackets
}

// Ids need to be unique only within a window. Adding an id again in the same window removes the
// old button first, both its record and its picture, while the same id in another window is a
// separate button.
TEST(Controls, SameIdReplacesTheButtonAndLowerWindowsAreInvisible) {
    ControlsRig r;
    r.c().AddButton(1, 1, "OK", toolkit::Rect{2, 3, 2, 8}, toolkit::ButtonKind::Command);
    r.c().AddButton(1, 1, "Cancel", toolkit::Rect{4, 3, 4, 12}, toolkit::ButtonKind::Command);
    EXPECT_EQ(r.c().ButtonCount, 1);
    EXPECT_EQ(r.Text(6, 13, 6), std::string(6, ' '));
    // Erased cells get the frame attribute, not the text attribute the button had, so this tells
    // real erasing from merely writing blanks over the label.
    EXPECT_EQ(r.Attr(6, 13), kFrameAttr);
    EXPECT_EQ(r.Text(8, 13, 10), "< Cancel >");

    // From here on the new top window hides the first button: lookups by id find nothing, although
    // its record still sits in slot 1. The next button with id 1 therefore goes to slot 2 without
    // replacing it.
    r.Open(2, 12, 30, 20, 70);
    EXPECT_EQ(r.c().GetButtonState(1), 0);
    EXPECT_EQ(r.c().LookUpButtonSlot(1), 0);
    r.c().AddButton(1, 2, "Two", toolkit::Rect{2, 2, 2, 10}, toolkit::ButtonKind::CheckBox);
    EXPECT_EQ(r.c().ButtonCount, 2);
    EXPECT_EQ(r.c().LookUpButtonSlot(1), 2);
    EXPECT_EQ(r.c().GetButtonState(1), 2);

    r.tk.window.PopWindow(2);  // takes its own button with it
    EXPECT_EQ(r.c().ButtonCount, 1);
    // With window 2 closed, window 1 is on top again and the same id now leads to its own button.
    // That the label is still "Cancel" shows that the right record was kept.
    EXPECT_EQ(r.c().LookUpButtonSlot(1), 1);
    EXPECT_EQ(r.c().ButtonTable[1].Text.substr(0, 6), "Cancel");
}

// The table stays packed: the records behind the removed one move down a slot and the freed last
// slot is marked with -1. Ids 40 and 50 thus go from slots 4 and 5 to 3 and 4, which is why a slot
// number must not be kept across a removal.
TEST(Controls, RemovingTheThirdOfFiveClosesTheGap) {
    ControlsRig r;
    for (int id = 1; id <= 5; ++id)
        r.c().AddButton(id * 10, 1, std::string("B").append(std::to_string(id)),
                        toolkit::Rect{id, 3, id, 10}, toolkit::ButtonKind::Command);
    r.c().RemoveButton(30);
    EXPECT_EQ(r.Ids(), (std::vector<int>{10, 20, 40, 50}));
    EXPECT_EQ(r.c().ButtonTable[5].Id, -1);
    EXPECT_EQ(r.c().ButtonTable[5].Window, -1);
    EXPECT_EQ(r.c().ButtonTable[3].Text.substr(0, 2), "B4");
    EXPECT_EQ(r.Text(7, 13, 6), std::string(6, ' '));  // "< B3 >" erased
    EXPECT_EQ(r.Attr(7, 13), kFrameAttr);
    // Only records move, not pictures: the fourth button is now in slot 3 but is still drawn on
    // window row 4, screen row 8.
    EXPECT_EQ(r.Text(8, 13, 6), "< B4 >");
}

TEST(Controls, RemoveAllTakesOnlyTheTopWindowsButtons) {
    ControlsRig r;
    r.c().AddButton(1, 1, "Low", toolkit::Rect{2, 3, 2, 10}, toolkit::ButtonKind::Command);
    r.Open(2, 12, 30, 20, 70);
    r.c().AddButton(1, 1, "High", toolkit::Rect{2, 3, 2, 10}, toolkit::ButtonKind::Command);
    r.c().AddButton(2, 1, "", toolkit::Rect{1, 40, 8, 40}, toolkit::ButtonKind::VScroll);
    r.c().AddButton(3, 1, "", toolkit::Rect{9, 2, 9, 12}, toolkit::ButtonKind::HScroll);
    // Id 0 stands for the whole set of the top window's buttons, which is why no button can be
    // added under that id. The button in window 1 has to stay, even though it shares id 1 with one
    // being removed.
    r.c().RemoveButton(0);
    EXPECT_EQ(r.c().ButtonCount, 1);
    EXPECT_EQ(r.c().ButtonTable[1].Window, 1);
    // Window 2 starts at row 12, column 30, so its row 1, column 40 is screen row 12, column 69.
    // The horizontal bar's two ends are at columns 31 and 41 of row 20, and both are checked so
    // that a partly erased bar is noticed.
    EXPECT_EQ(r.Char(12, 69), ' ');   // the vertical bar is gone
    EXPECT_EQ(r.Char(20, 31), ' ');   // and the horizontal one
    EXPECT_EQ(r.Char(20, 41), ' ');
}

TEST(Controls, SizableWindowTakesOnlyScrollBarsAndNoFields) {
    Rig r;
    // The flag set here makes the window sizable. Such a window takes scroll bars but neither
    // command buttons nor check boxes, so the count stays 0 until the bar is added.
    r.Open(1, 5, 11, 15, 60, toolkit::FrameKind::Single, "", {false, false, true, false});
    r.tk.controls.AddButton(1, 1, "OK", toolkit::Rect{2, 3, 2, 8}, toolkit::ButtonKind::Command);
    r.tk.controls.AddButton(2, 1, "Box", toolkit::Rect{3, 3, 3, 8}, toolkit::ButtonKind::CheckBox);
    EXPECT_EQ(r.tk.controls.ButtonCount, 0);
    r.tk.controls.AddButton(3, 1, "", toolkit::Rect{1, 50, 11, 50}, toolkit::ButtonKind::VScroll);
    EXPECT_EQ(r.tk.controls.ButtonCount, 1);

    // A refused field prints a message at the console cursor, so the cursor is first put at a
    // known place. The text is followed by a line end, which leaves the cursor at column 1 of row
    // 21.
    r.tk.console.Locate(20, 5);
    r.tk.controls.AddEditField(4, "abc", toolkit::FieldPlace{2, 2, 10, 10});
    EXPECT_EQ(r.tk.controls.EditFieldCount, 0);
    const std::string message = "EditField cannot be opened on a window that can be re-sized!";
    EXPECT_EQ(r.Text(20, 5, static_cast<int>(message.size())), message);
    EXPECT_EQ(r.tk.console.CursorRow(), 21);
    EXPECT_EQ(r.tk.console.CursorColumn(), 1);
}

TEST(Controls, EditFieldTextAndColours) {
    ControlsRig r;
    // Black on 15 is chosen so that the field's ten cells, screen columns 12 to 21, differ from
    // erased ones, which have the frame attribute. The eleventh cell read below lies just past the
    // field.
    r.c().AddEditField(2, "ABC", toolkit::FieldPlace{3, 2, 10, 20}, toolkit::TextColours{0, 15});
    EXPECT_EQ(r.Text(7, 12, 11), "ABC        ");
    EXPECT_EQ(r.Attr(7, 12), 0xF0);
    EXPECT_EQ(r.Attr(7, 21), 0xF0);
    EXPECT_EQ(r.c().GetEditFieldText(2), "ABC");
    const toolkit::EditFieldRecord& f = r.c().EditFieldTable[1];
    // The record always has 255 characters here: the text, a zero byte that ends it, and blanks,
    // so 3 + 1 + 251. GetEditFieldText returns only what stands before the zero byte.
    EXPECT_EQ(f.Text, std::string("ABC") + '\0' + std::string(251, ' '));
    EXPECT_EQ(f.Window, 1);
    EXPECT_EQ(f.VisibleLength, 10);
    EXPECT_EQ(f.MaxLength, 20);
    EXPECT_EQ(r.c().GetEditFieldText(3), "");
    EXPECT_EQ(r.c().LookUpEditFieldSlot(2), 1);
    EXPECT_EQ(r.c().LookUpEditFieldSlot(3), 0);

    // Passing 0 on 0 asks for default colours. The field then uses 14 on 1, and both numbers are
    // written back to the caller's variable as well as into the record.
    toolkit::TextColours colours{0, 0};
    r.c().AddEditField(3, "", toolkit::FieldPlace{4, 2, 5, 5}, colours);
    EXPECT_EQ(colours.fore, 14);
    EXPECT_EQ(colours.back, 1);
    EXPECT_EQ(r.c().EditFieldTable[2].Fore, 14);
    EXPECT_EQ(r.Attr(8, 12), kFrameAttr);

    // Replacing means removing and then adding at the end, so the count stays 2, but id 3 moves
    // down to slot 1 and id 2 now comes after it. The old place on row 7 must be blank across its
    // full width of ten.
    r.c().AddEditField(2, "XY", toolkit::FieldPlace{6, 2, 4, 20},
                       toolkit::TextColours{0, 15});  // same id: replaced
    EXPECT_EQ(r.c().EditFieldCount, 2);
    EXPECT_EQ(r.Text(7, 12, 10), std::string(10, ' '));
    EXPECT_EQ(r.Attr(7, 12), kFrameAttr);
    EXPECT_EQ(r.c().EditFieldTable[1].Id, 3);  // later records moved down
    EXPECT_EQ(r.c().GetEditFieldText(2), "XY");
}

TEST(Controls, TextsLongerThanTheirFields) {
    ControlsRig r;
    // The visible width limits only what is drawn: five letters show, yet all 16 are kept. A
    // maximum length of 400 is lowered to what a record can hold.
    r.c().AddEditField(1, "ABCDEFGHIJKLMNOP", toolkit::FieldPlace{2, 2, 5, 400},
                       toolkit::TextColours{0, 15});
    EXPECT_EQ(r.Text(6, 12, 6), "ABCDE ");
    EXPECT_EQ(r.c().GetEditFieldText(1), "ABCDEFGHIJKLMNOP");
    EXPECT_EQ(r.c().EditFieldTable[1].MaxLength, toolkit::kEditFieldTextLength);

    // A text that fills the record leaves no room for the closing zero byte. GetEditFieldText has
    // to stop at the end of the record then, and returns the full 255 characters.
    const std::string longText(300, 'q');
    r.c().AddEditField(2, longText, toolkit::FieldPlace{3, 2, 5, 255}, toolkit::TextColours{0, 15});
    EXPECT_EQ(r.c().EditFieldTable[2].Text, std::string(255, 'q'));
    EXPECT_EQ(r.c().GetEditFieldText(2), std::string(255, 'q'));

    // Button labels are cut to 30 characters. With two brackets and two blanks the picture is 34
    // cells wide, and the 35th cell read below must still be blank.
    r.c().AddButton(3, 1, std::string(40, 'b'), toolkit::Rect{4, 2, 4, 40},
                    toolkit::ButtonKind::Command);
    EXPECT_EQ(r.c().ButtonTable[1].Text, std::string(30, 'b'));
    EXPECT_EQ(r.Text(8, 12, 35), "< " + std::string(30, 'b') + " > ");
}

TEST(Controls, BadIdsAndFullTablesAreRefused) {
    ControlsRig r;
    r.c().AddButton(1, 1, "Keep", toolkit::Rect{2, 3, 2, 10}, toolkit::ButtonKind::Command);
    r.c().AddEditField(1, "keep", toolkit::FieldPlace{3, 3, 6, 6}, toolkit::TextColours{0, 15});
    // The copy is taken once the two valid controls are drawn, so any trace left by the refused
    // calls below shows up as a difference.
    const std::string before = r.Snapshot();
    r.c().AddButton(0, 1, "Zero", toolkit::Rect{5, 3, 5, 10}, toolkit::ButtonKind::Command);
    r.c().AddButton(9, 1, "Kind 8", toolkit::Rect{5, 3, 5, 10},
                    static_cast<toolkit::ButtonKind>(8));
    r.c().AddButton(9, 1, "Kind 0", toolkit::Rect{5, 3, 5, 10},
                    static_cast<toolkit::ButtonKind>(0));
    r.c().AddButton(9, 4, "State 4", toolkit::Rect{5, 3, 5, 10}, toolkit::ButtonKind::Command);
    r.c().AddButton(9, 3, "Box 3", toolkit::Rect{5, 3, 5, 10}, toolkit::ButtonKind::CheckBox);
    r.c().AddEditField(0, "zero", toolkit::FieldPlace{6, 3, 6, 6}, toolkit::TextColours{0, 15});
    // Each of these calls must quietly ignore an id that is not in the table. Id 0 is left out on
    // purpose, since RemoveButton(0) would remove the button that is to be kept.
    for (int id : {2, -1, 999}) {
        r.c().RemoveButton(id);
        r.c().RemoveEditField(id);
        r.c().ChangeButtonState(id, 2);
        r.c().FlipButton(id);
        r.c().DrawButton(id);
        EXPECT_EQ(r.c().GetButtonState(id), 0);
    }
    EXPECT_EQ(r.Snapshot(), before);
    EXPECT_EQ(r.c().ButtonCount, 1);
    EXPECT_EQ(r.c().EditFieldCount, 1);

    // Slot 1 is already taken by "Keep", so ids 2 to 50 fill slots 2 to 50 and ids 51 to 60 are
    // refused. Sharing a single cell is no obstacle; only the table's size sets the limit.
    for (int id = 2; id <= 60; ++id)
        r.c().AddButton(id, 1, "", toolkit::Rect{1, 1, 1, 1}, toolkit::ButtonKind::HotPress);
    EXPECT_EQ(r.c().ButtonCount, toolkit::kButtonSlots);
    EXPECT_EQ(r.c().LookUpButtonSlot(50), 50);
    EXPECT_EQ(r.c().LookUpButtonSlot(51), 0);
    for (int id = 2; id <= 30; ++id)
        r.c().AddEditField(id, "f", toolkit::FieldPlace{1, 1, 1, 1}, toolkit::TextColours{0, 15});
    EXPECT_EQ(r.c().EditFieldCount, toolkit::kEditFieldSlots);
    EXPECT_EQ(r.c().GetEditFieldText(21), "");
}

// With no window open there is nothing to own a control, so adding, removing and drawing leave
// both the tables and the screen alone, lookups return 0 or an empty text, and the position passed
// by reference keeps its value.
TEST(Controls, NothingHappensWithoutAWindow) {
    Rig r;
    const std::string before = r.Snapshot();
    toolkit::Controls& c = r.tk.controls;
    c.AddButton(1, 1, "OK", toolkit::Rect{2, 3, 2, 8}, toolkit::ButtonKind::Command);
    c.AddEditField(1, "abc", toolkit::FieldPlace{2, 2, 5, 5}, toolkit::TextColours{0, 15});
    c.RemoveButton(0);
    c.RemoveEditField(0);
    c.DrawButton(1);
    int pos = 4;
    c.SkipDateSeparator(pos, 1);
    EXPECT_EQ(pos, 4);
    EXPECT_EQ(c.ButtonCount, 0);
    EXPECT_EQ(c.EditFieldCount, 0);
    EXPECT_EQ(c.GetButtonState(1), 0);
    EXPECT_EQ(c.GetEditFieldText(1), "");
    EXPECT_EQ(c.LookUpButtonSlot(1), 0);
    EXPECT_EQ(c.LookUpEditFieldSlot(1), 0);
    EXPECT_EQ(r.Snapshot(), before);
}

TEST(Controls, ControlsOffTheScreenAreClippedToIt) {
    Rig r;
    // Window column c is screen column c + 59 here, so a button at column 18 starts at 77 and only
    // four of its 14 cells fit. The bar from column -70 would start at screen column -11, and the
    // field from -65 at -6.
    r.Open(1, 5, 60, 20, 79);
    const std::string row1 = r.Text(1, 1, 80), row7 = r.Text(7, 1, 80);
    toolkit::Controls& c = r.tk.controls;
    c.AddButton(1, 1, "ABCDEFGHIJ", toolkit::Rect{2, 18, 2, 30},
                toolkit::ButtonKind::Command);  // runs past column 80 on row 6
    c.AddButton(2, 1, "ABCDEFGHIJ", toolkit::Rect{21, 18, 21, 30},
                toolkit::ButtonKind::Command);  // row 25, up to the last cell
    c.AddButton(3, 1, "", toolkit::Rect{15, 5, 40, 5},
                toolkit::ButtonKind::VScroll);  // rows 19 to 44
    c.AddButton(4, 1, "", toolkit::Rect{12, -70, 12, 40},
                toolkit::ButtonKind::HScroll);  // from far left of the screen
    c.AddEditField(5, "field text", toolkit::FieldPlace{4, -65, 80, 80},
                   toolkit::TextColours{0, 15});
    EXPECT_EQ(r.Text(6, 77, 4), "< AB");
    EXPECT_EQ(r.Text(7, 1, 80), row7);  // nothing ran on into the next row
    EXPECT_EQ(r.Text(25, 77, 4), "< AB");
    // Writing into row 25, column 80 can make a console scroll up by a row, which would change row
    // 1.
    EXPECT_EQ(r.Text(1, 1, 80), row1);  // the screen did not scroll
    // The bar runs from row 19 to 44, so on the last screen row it must still show track, not its
    // second arrow.
    EXPECT_EQ(r.Char(25, 64), 176);
    r.tk.window.PopWindow(0);
    EXPECT_EQ(r.tk.controls.ButtonCount, 0);
}

// Forward, the character under the cursor counts, and both position and cursor step over it: 3 and
// column 23 become 4 and 24. Backward, the character left of the cursor counts, and only the
// position changes: 3 becomes 2 while the cursor stays at 24. Steps other than 1 and -1 do
// nothing.
TEST(Controls, SkipDateSeparator) {
    struct Case {
        const char* name;
        int cursorCol, step, position;  // cursor column on the screen, 1-based
        int wantPosition, wantCursorCol;
    };
    // "12/05/1994" from column 21 and "10:30" from column 41, on row 10.
    const Case cases[] = {
        {"on a slash, forward", 23, 1, 3, 4, 24},
        {"on a digit, forward", 24, 1, 4, 4, 24},
        {"after a slash, back", 24, -1, 3, 2, 24},
        {"after a digit, back", 23, -1, 2, 2, 23},
        {"on a colon, forward", 43, 1, 2, 3, 44},
        {"after a colon, back", 44, -1, 3, 2, 44},
        {"step 0", 23, 0, 3, 3, 23},
        {"step 2", 23, 2, 3, 3, 23},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ControlsRig r;
        const std::string date = "12/05/1994", time = "10:30";
        // The screen object counts rows and columns from 0, so row 9 and column 20 here are row 10
        // and column 21 of the case table. The same shift applies to the cursor below.
        for (size_t i = 0; i < date.size(); ++i)
            r.screen().setChar(9, 20 + static_cast<int>(i), static_cast<uint8_t>(date[i]));
        for (size_t i = 0; i < time.size(); ++i)
            r.screen().setChar(9, 40 + static_cast<int>(i), static_cast<uint8_t>(time[i]));
        r.screen().setCursor(9, k.cursorCol - 1);
        int position = k.position;
        r.c().SkipDateSeparator(position, k.step);
        EXPECT_EQ(position, k.wantPosition);
        EXPECT_EQ(r.screen().cursorCol() + 1, k.wantCursorCol);
        EXPECT_EQ(r.screen().cursorRow(), 9);
    }
}

}  // namespace
