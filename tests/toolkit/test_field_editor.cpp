// Editing the focused edit field through the event loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/toolkit/dialog_fixture.h"

namespace {

using dialogtest::DialogRig;
using namespace toolkit;

// The window opens at row 5, column 10, and places inside it count from 1, so interior row 2,
// column 3 falls on 5 + 2 - 1 = 6 and 10 + 3 - 1 = 12.
constexpr int kFieldRow = 6, kFieldCol = 12;  // the field's first cell on the screen

// Input is queued before the event loop starts: a test adds the field, sets the insert flag,
// queues a script and then calls Run, which works through the queue until a key ends the call. A
// script therefore needs such a key at its end, or the loop runs out of input.
struct EditRig : DialogRig {
    EditRig() { Open(5, 10, 15, 70); }

    // A field (id 1) at interior row 2, column 3, black on light grey.
    void Field(const std::string& text, int visible, int max) {
        tk.controls.AddEditField(1, text, toolkit::FieldPlace{2, 3, visible, max},
                                 toolkit::TextColours{0, 7});
    }
    // The whole set of shift flags is written, so passing false clears the other flags as well.
    void Insert(bool on) { rig.machine->setShiftFlags(on ? platform::shiftbit::Insert : 0); }
    // Plain text with key names in braces: "{Home}x{Left}".
    void Script(const std::string& s) {
        // "{Home}x{Left}" is queued as the key Home, the text x and the key Left. An opening brace
        // starts a key name wherever it stands, so it cannot be typed as text.
        size_t i = 0;
        while (i < s.size()) {
            if (s[i] == '{') {
                const size_t close = s.find('}', i);
                input().keys(s.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                // find gives npos when no brace follows; the minimum turns that into the end of
                // the string, so the last run of text moves i to s.size() and ends the loop.
                const size_t next = std::min(s.find('{', i), s.size());
                input().text(s.substr(i, next - i));
                i = next;
            }
        }
    }
    std::string Value() { return tk.controls.GetEditFieldText(1); }
    std::string Shown(int visible) { return Text(kFieldRow, kFieldCol, visible); }
};

struct EditCase {
    const char* name;
    std::string text;
    // The two are independent: a value longer than the visible cells scrolls, and cells beyond the
    // value show blanks.
    int visible, max;
    bool insert;
    int mode;
    // Cell the cursor starts in: 5 on "abcdefgh" stands on f. With 0, a value too long for the
    // field still opens on its last characters.
    int cursorIn;
    std::string script;  // Ctrl-S follows, so that the call hands the cursor back
    std::string value;
    // Counted from the first visible cell, not from the start of the value: with "bcdef" on show,
    // 4 means the f, although f is the sixth character.
    int cursor;
    std::string shown;  // "" when not checked
    bool beep = false;
};

// In a field of 5 cells the opening view starts at character 16 + 1 - 5 = 12, counted from 0, and
// shows "mnop " with the cursor on m. Backspace then removes the l to the left of the view, and
// Left scrolls to "lmnop".
const std::string kLong = "abcdefghijklmnop";  // 16 characters

// The end view keeps one blank cell after the value: 25 characters in 10 cells start at 25 + 1 -
// 10 = 16, the q. Separators are stepped over in both directions. In "1/2/3" with 4 cells, Right
// goes from 0 to 2 and then past the slash to 4, which scrolls the view by one and leaves the
// cursor in cell 3.
const EditCase kEditCases[] = {
    {"start view of a long value", "abcdefghijklmnopqrstuvwxy", 10, 30, false, 0, 0, "",
     "abcdefghijklmnopqrstuvwxy", 0, "qrstuvwxy "},
    {"overwrite steps over date separators", "  /  /    ", 11, 10, false, 0, 0, "1205",
     "12/05/    ", 6, "12/05/     "},
    {"overwrite steps over a time separator", "  :  ", 6, 5, false, 0, 0, "1030", "10:30", 5,
     "10:30 "},
    {"insert at a full value beeps", "abcdefghij", 12, 10, true, 0, 0, "{Home}x", "abcdefghij", 0,
     "abcdefghij  ", true},
    {"insert pushes a trailing blank along", "abcdefghi ", 12, 10, true, 0, 0, "{Home}x",
     "xabcdefghi ", 1, ""},
    {"insert in the middle", "abcd", 10, 10, true, 0, 0, "{Home}{Right}XY", "aXYbcd", 3,
     "aXYbcd    "},
    {"password mode shows asterisks", "", 8, 8, false, kEditPassword, 0, "abc", "abc", 3,
     "***     "},
    {"overwrite at a full value types nothing", "", 5, 3, false, 0, 0, "abcdef", "abc", 3, "abc  "},
    {"space is typed in a field", "ab", 10, 10, false, 0, 0, "{End} c", "ab c", 4, ""},
    {"backspace at the first character changes nothing", "abc", 10, 10, false, 0, 0,
     "{Home}{Backspace}", "abc", 0, ""},
    {"backspace removes the character before the cursor", "abc", 10, 10, false, 0, 0,
     "{End}{Backspace}", "ab", 2, "ab        "},
    {"backspace at the first visible cell scrolls the view", kLong, 5, 20, false, 0, 0,
     "{Backspace}", "abcdefghijkmnop", 0, "mnop "},
    {"del past the end changes nothing", "abc", 10, 10, false, 0, 0, "{End}{Del}", "abc", 3, ""},
    {"del removes the character under the cursor", "abc", 10, 10, false, 0, 0, "{Home}{Del}", "bc",
     0, "bc        "},
    {"ctrl-end cuts the rest", "abcdef", 10, 10, false, 0, 0, "{Home}{Right}{Right}{Ctrl-End}",
     "ab", 2, "ab        "},
    {"home on a leading colon stands on the second cell", ":30", 10, 10, false, 0, 0, "{Home}",
     ":30", 1, ""},
    {"left steps back over a separator", "12/05", 10, 10, false, 0, 0, "{End}{Left}{Left}{Left}",
     "12/05", 1, ""},
    {"right scrolls the view at the last cell", kLong, 5, 20, false, 0, 0,
     "{Home}{Right}{Right}{Right}{Right}{Right}", kLong, 4, "bcdef"},
    {"right stops one past the value", "ab", 5, 10, false, 0, 0, "{Home}{Right}{Right}{Right}",
     "ab", 2, ""},
    {"end shows the end of a long value", kLong, 5, 20, false, 0, 0, "{Home}{End}", kLong, 4,
     "mnop "},
    {"left at the first cell scrolls back", kLong, 5, 20, false, 0, 0, "{Left}", kLong, 0, "lmnop"},
    {"cursor argument places the cursor", "abcdefgh", 10, 10, false, 0, 5, "X", "abcdeXgh", 6, ""},
    {"cursor argument past the value stops after it", "abc", 10, 10, false, 0, 8, "X", "abcX", 4,
     ""},
    {"a separator in the last visible cell moves the view", "1/2/3", 4, 10, false, 0, 0,
     "{Home}{Right}{Right}", "1/2/3", 3, "/2/3"},
};

// GoogleTest finds this through the argument's namespace. Without it a failing case would be
// printed as a dump of its bytes.
void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class EditingCases : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditingCases, EditsAsTyped) {
    const EditCase& c = GetParam();
    EditRig r;
    r.Field(c.text, c.visible, c.max);
    r.Insert(c.insert);
    r.Script(c.script + "{Ctrl-S}");
    // Copies, because Run takes both by reference and writes the final cursor back, while the case
    // itself is const.
    int cursor = c.cursorIn, mode = c.mode;
    EXPECT_EQ(r.Run(0, 1, cursor, mode), EVENT_CTRL_S);
    EXPECT_EQ(r.Value(), c.value);
    EXPECT_EQ(cursor, c.cursor);
    // An empty string cannot stand for a blank field here; such a case would have to spell out its
    // blanks.
    if (!c.shown.empty()) {
        EXPECT_EQ(r.Shown(c.visible), c.shown);
    }
    const auto& log = r.rig.machine->toneLog();
    // Other kinds of tone in the log are ignored; a single beep is enough to count.
    const bool beeped = std::any_of(log.begin(), log.end(), [](const platform::ToneRecord& t) {
        return t.kind == platform::ToneRecord::Kind::Beep;
    });
    EXPECT_EQ(beeped, c.beep);
}

INSTANTIATE_TEST_SUITE_P(Field, EditingCases, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) {
                             // Test names may hold letters, digits and underscores, so "ctrl-end
                             // cuts the rest" becomes "ctrl_end_cuts_the_rest". Two case names
                             // that differ in punctuation alone would collide and be rejected.
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             // The cast above matters because isalnum is undefined for negative
                             // char values.
                             return n;
                         });

// The same typing runs in both modes, so the normal mode proves that the flag would have been set
// by it. A new rig for each round keeps the first result out of the second.
TEST(FieldEditor, PasswordTypingLeavesMemoChangedAlone) {
    for (int mode : {kEditPassword, kEditNormal}) {
        EditRig r;
        r.Field("", 8, 8);
        r.Insert(false);
        r.Script("abc{Enter}");
        // The mode goes in as a copy, so that the expectation below still compares with the mode
        // the round began with.
        int cursor = 0, m = mode;
        EXPECT_EQ(r.Run(0, 1, cursor, m), EVENT_ENTER);
        EXPECT_EQ(r.values.MemoChanged, mode != kEditPassword) << mode;
    }
}

// Ins ends the call with an event of its own, so the caller gets the cursor back and passes it
// into the next call, where the new shape shows.
TEST(FieldEditor, InsToggleSetsEventAndCursorShape) {
    EditRig r;
    r.Field("abc", 10, 10);
    r.Insert(false);
    r.Script("{Home}{Right}{Ins}");
    int cursor = 0, mode = 0;
    EXPECT_EQ(r.Run(0, 1, cursor, mode), EVENT_INSERT_TOGGLED);
    EXPECT_TRUE(r.values.InsertMode);
    EXPECT_EQ(cursor, 1);
    EXPECT_FALSE(r.screen().cursorVisible());  // hidden when the call ends

    // While the next call waits, the cursor is a block on the second cell.
    r.input().setPollBudget(r.input().pollsUsed() + 5);
    // No key is queued any more, so the loop polls until the small budget is spent. The exception
    // leaves it in the middle of its wait, with the cursor still on the screen.
    EXPECT_THROW(r.Run(0, 1, cursor, mode), platform::ScriptExhausted);
    EXPECT_TRUE(r.screen().cursorVisible());
    EXPECT_EQ(r.screen().cursorShape(), platform::CursorShape::Block);
    // The screen counts from 0 here and the constant from 1, so row 6 reads as 5. For the column,
    // 12 counted from 0 is screen column 13, the field's second cell.
    EXPECT_EQ(r.screen().cursorRow(), kFieldRow - 1);
    EXPECT_EQ(r.screen().cursorCol(), kFieldCol);
}

// A memo line: visible length 69, maximum 68, mode -1.
struct MemoCase {
    const char* name;
    std::string line;
    bool insert;
    std::string script;
    int mode;    // handed back; -1 when the line is not handed back
    int cursor;  // handed back
};

// 68 characters: a word up to column 59, a blank at 60, a word to 67, a blank.
const std::string kWords = std::string(59, 'a') + " " + std::string(7, 'b') + " ";

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// The mode handed back is the length of the last word: seven b and the typed c make 8. Inserting
// at cell 62 hands back 62, the cell the letter went into; overwriting after 67 characters hands
// back 68, one past the line.
const MemoCase kMemoCases[] = {
    {"insert into a full line hands back the last word", kWords, true,
     "{Home}" + Repeat("{Right}", 62) + "c", 8, 62},
    {"typing the 68th column hands back", kWords.substr(0, 67), false, "{End}c", 8, 68},
    {"a line without a blank is not handed back", std::string(68, 'a'), false, "{End}", -1, 67},
    // Only typing hands a line back: a full line that is drawn, walked over
    // with the cursor or left by End stays as it is (a scrambled memo line).
    {"a full line only looked at is not handed back", kWords.substr(0, 67) + "z", false,
     "{End}{Home}" + Repeat("{Right}", 70), -1, 67},
};

TEST(FieldEditor, MemoLineHandBack) {
    for (const MemoCase& c : kMemoCases) {
        SCOPED_TRACE(c.name);
        EditRig r;
        r.Field(c.line, 69, 68);
        r.Insert(c.insert);
        r.Script(c.script + "{Ctrl-S}");
        // Cleared first, so that a zero after the call shows that no event was raised.
        r.tk.events.PendingDialogEvent.Code = 0;
        int cursor = 0, mode = kEditMemoLine;
        // The loop is called directly because a line that is handed back ends the call without an
        // event. The queued Ctrl-S is then not reached.
        r.tk.events.RunWindowEvents(0, 1, cursor, mode);
        if (c.mode > 0) {
            EXPECT_EQ(mode, c.mode);
            EXPECT_EQ(cursor, c.cursor);
            EXPECT_EQ(r.tk.events.PendingDialogEvent.Code, 0);  // no event
            // Inserting into 68 characters leaves 69, the last blank pushed along; overwriting
            // adds one character to 67.
            EXPECT_EQ(r.Value().size(), c.insert ? 69u : 68u);
        } else {
            EXPECT_EQ(mode, kEditMemoLine);
            EXPECT_EQ(r.tk.events.TakeDialogEvent(0), EVENT_CTRL_S);
            EXPECT_EQ(cursor, c.cursor);
        }
    }
}

// A scrambled memo line holds any byte: its value is all 68 bytes, zero
// bytes and 255 included, whether it is left alone or edited elsewhere.
TEST(FieldEditor, MemoLineKeepsZeroBytes) {
    // The length argument is needed, since a plain literal would end at its first zero byte. The
    // parts add up to 4 + 30 + 1 + 33 = 68.
    const std::string line = std::string("x\0y\xFF", 4) + std::string(30, '\0') + "z" +
                             std::string(33, ' ');
    ASSERT_EQ(line.size(), 68u);
    // The scripts leave the line alone, delete its first byte and overwrite its first byte.
    for (const std::string script : {"{End}{Home}{Ctrl-S}", "{Del}{Ctrl-S}", "q{Ctrl-S}"}) {
        EditRig r;
        r.Field(line, 69, 68);
        r.Script(script);
        int cursor = 0, mode = kEditMemoLine;
        r.tk.events.RunWindowEvents(0, 1, cursor, mode);
        EXPECT_EQ(r.tk.events.TakeDialogEvent(0), EVENT_CTRL_S);
        std::string expected = line;
        if (script[0] == 'q') expected[0] = 'q';
        // The second character is D in "{Del}" alone. Deleting moves the rest one place left and a
        // blank fills the end, so the length stays 68.
        if (script[1] == 'D') expected = expected.substr(1) + " ";
        // Read from the table itself, so that the zero byte after the 68 bytes of the line is
        // compared too.
        EXPECT_EQ(r.tk.controls.EditFieldTable[1].Text.substr(0, 69), expected + '\0') << script;
    }
}

TEST(FieldEditor, ValueIsCutToMaxLengthWhenTakenUp) {
    EditRig r;
    r.Field("abcdefghi ", 12, 10);
    r.Insert(true);
    r.Script("{Home}x{Enter}");
    EXPECT_EQ(r.Run(0, 1), EVENT_ENTER);
    // An assertion, because the second half starts from this value of 11 characters, one over the
    // maximum.
    ASSERT_EQ(r.Value(), "xabcdefghi ");
    // Taken up again, the pushed blank is cut off and the value is full.
    r.Script("{Home}y{Enter}");
    EXPECT_EQ(r.Run(0, 1), EVENT_ENTER);
    EXPECT_EQ(r.Value(), "xabcdefghi");
}

// Bytes go straight into the table, with zero bytes in the middle and blanks up to 255. Moving the
// cursor without typing must not write a shortened value back over them.
TEST(FieldEditor, UnchangedFieldKeepsBytesAfterItsValue) {
    EditRig r;
    r.Field("", 10, 10);
    std::string text(255, ' ');
    text.replace(0, 7, std::string("ab\0cd\0\0", 7));
    r.tk.controls.EditFieldTable[1].Text = text;
    r.Script("{End}{Home}{Enter}");
    EXPECT_EQ(r.Run(0, 1), EVENT_ENTER);
    EXPECT_EQ(r.tk.controls.EditFieldTable[1].Text, text);
}

TEST(FieldEditor, BadFieldsAreHandledSafely) {
    {  // an id the top window does not have: no field has the focus
        EditRig r;
        r.Field("abc", 10, 10);
        r.Script("x{Tab}");
        // The 7 is a marker: with no field in focus the loop must hand it back untouched, drop the
        // x and still report Tab.
        int cursor = 7, mode = 0;
        EXPECT_EQ(r.Run(0, 42, cursor, mode), EVENT_TAB);
        EXPECT_EQ(r.Value(), "abc");
        EXPECT_EQ(cursor, 7);
    }
    {  // a text longer than the field and a maximum past the field's room
        EditRig r;
        r.Field(std::string(300, 'z'), 10, 1000);
        r.Insert(true);
        r.Script("{End}xy{Home}{Del}{Enter}");
        EXPECT_EQ(r.Run(0, 1), EVENT_ENTER);
        // Bounds the stored text rather than naming it, since this case is about the room of 255
        // bytes and not about the exact value.
        EXPECT_LE(r.tk.controls.EditFieldTable[1].Text.size(), 255u);
    }
    {  // a field of no visible cells
        EditRig r;
        r.Field("abc", 0, 10);
        r.Script("{End}x{Left}{Backspace}{Enter}");
        // Reaching Enter is the whole check: moving, typing and deleting must get by without a
        // cell to stand in.
        EXPECT_EQ(r.Run(0, 1), EVENT_ENTER);
    }
}

}  // namespace
