// Buttons, check boxes, option buttons, hot areas, scroll bars and edit
// fields of the top window: adding, drawing, changing and removing them.

#include "toolkit/controls.h"

#include <algorithm>

#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

// The casts are needed because 176 and 219 do not fit a signed char.
constexpr char kTrackChar = static_cast<char>(176);
constexpr char kThumbChar = static_cast<char>(219);
constexpr char kUpArrow = static_cast<char>(24);
constexpr char kDownArrow = static_cast<char>(25);
constexpr char kRightArrow = static_cast<char>(26);
constexpr char kLeftArrow = static_cast<char>(27);
constexpr char kOptionMark = static_cast<char>(4);
// Scroll bars are drawn in these colours whatever the window's own colours are.
constexpr int kBarFore = 0, kBarBack = 7;

const char kResizedFieldMessage[] = "EditField cannot be opened on a window that can be re-sized!";

// AddButton refuses everything but scroll bars on such a window, and AddEditField refuses every
// field.
bool TopIsSizable(const Window& window) {
    return StyleHasMark(window.TopStyleString(), kStyleResizePos, '+');
}

// Cells between the two arrows, which is also the highest thumb position: rows 2 to 13 give 13 - 2
// - 1 = 10. A bar too short for both arrows gives a negative number, and other kinds give 0.
int TrackLength(const ButtonRecord& b) {
    if (b.Kind == ButtonKind::VScroll) return b.Bottom - b.Top - 1;
    if (b.Kind == ButtonKind::HScroll) return b.Right - b.Left - 1;
    return 0;
}

}  // namespace

// ---- Buttons ----

int Controls::LookUpButtonSlot(int id) const {
    // Only buttons of the top window are found, so windows may reuse the same ids, and a covered
    // window's buttons cannot be changed until it is on top again. Slots count from 1, which
    // leaves 0 to mean not found.
    const WindowRecord* w = tk_.window.TopWindow();
    if (!w) return 0;
    for (int slot = 1; slot <= ButtonCount; ++slot)
        if (ButtonTable[slot].Id == id && ButtonTable[slot].Window == w->Handle) return slot;
    return 0;
}

void Controls::AddButton(int id, const int& state, const std::string& text, Rect area,
                         ButtonKind kind) {
    // The copy absorbs the clamping of a scroll bar's state. As a non-const variable it also
    // selects the other overload, so this one does not call itself.
    int value = state;
    AddButton(id, value, text, area, kind);
}

// Checks everything before it touches the table, so a refused call leaves an existing button of
// the same id as it was. An accepted one replaces that button and goes to the end of the table.
void Controls::AddButton(int id, int& state, const std::string& text, Rect area, ButtonKind kind) {
    const WindowRecord* w = tk_.window.TopWindow();
    const int kindNumber = static_cast<int>(kind);
    // Id 0 cannot name a button because RemoveButton takes it to mean all buttons of the window.
    if (!w || id == 0 || kindNumber < static_cast<int>(ButtonKind::Command) ||
        kindNumber > static_cast<int>(ButtonKind::HScroll))
        return;
    const bool scrollBar = kind == ButtonKind::VScroll || kind == ButtonKind::HScroll;
    if (TopIsSizable(tk_.window) && !scrollBar) return;
    if (kind == ButtonKind::Command && (state < kStateNormal || state > kStatePressed)) return;
    if ((kind == ButtonKind::CheckBox || kind == ButtonKind::Option) &&
        (state < kStateOff || state > kStateOn))
        return;
    // Scroll bars correct the state instead of refusing it, and the caller sees the corrected
    // value: 25 on rows 2 to 13 becomes 10. The inner max keeps the range valid for a bar with no
    // track.
    if (kind == ButtonKind::VScroll)
        state = std::clamp(state, 1, std::max(1, area.bottom - area.top - 1));
    if (kind == ButtonKind::HScroll)
        state = std::clamp(state, 1, std::max(1, area.right - area.left - 1));

    // Comes before the test for a full table, so that replacing a button works even when every
    // slot is taken.
    RemoveButton(id);
    if (ButtonCount >= kButtonSlots) return;
    ++ButtonCount;
    ButtonRecord& b = ButtonTable[ButtonCount];
    b = ButtonRecord{};
    b.Id = static_cast<int16_t>(id);
    b.Window = w->Handle;
    b.Text = text.substr(0, kButtonTextLength);
    // Stored at a fixed length with blanks; drawing and erasing trim it again to find the real
    // width.
    b.Text.resize(kButtonTextLength, ' ');
    b.State = static_cast<int16_t>(state);
    b.Top = static_cast<int16_t>(area.top);
    b.Left = static_cast<int16_t>(area.left);
    b.Bottom = static_cast<int16_t>(area.bottom);
    b.Right = static_cast<int16_t>(area.right);
    b.Kind = kind;
    // Finds the record by id, so it has to come after the count and the record are complete.
    DrawButton(id);
}

// Draws from the stored record alone, so it can be called after any change of state. Positions in
// the record count from 1 inside the window: window top 4 and button row 2 give screen row 5.
void Controls::DrawButton(int id) {
    const int slot = LookUpButtonSlot(id);
    if (slot == 0) return;
    Window& win = tk_.window;
    const WindowRecord& w = *win.TopWindow();
    const ButtonRecord& b = ButtonTable[slot];
    const int row = w.Top + b.Top - 1, col = w.Left + b.Left - 1;
    const std::string text = Trimmed(b.Text);
    const int track = TrackLength(b);

    switch (b.Kind) {
    case ButtonKind::Command:
        // The brackets take the title colour here, hence three writes. For "OK" they fall on
        // offsets 0 and 5, so the button is 6 columns wide as in the other states, and a change of
        // state leaves nothing behind.
        if (b.State == kStateDefault) {
            win.PutScreenText(row, col, "<", w.TitleFore, w.TextBack);
            win.PutScreenText(row, col + 1, " " + text + " ", w.TextFore, w.TextBack);
            win.PutScreenText(row, col + static_cast<int>(text.size()) + 3, ">", w.TitleFore,
                              w.TextBack);
        } else if (b.State == kStatePressed) {
            // Foreground and background are swapped to show the button pressed.
            win.PutScreenText(row, col, "< " + text + " >", w.TextBack, w.TextFore);
        } else {
            win.PutScreenText(row, col, "< " + text + " >", w.TextFore, w.TextBack);
        }
        break;
    case ButtonKind::CheckBox:
    case ButtonKind::Option: {
        const bool box = b.Kind == ButtonKind::CheckBox;
        if (b.State == kStateOff)
            win.PutScreenText(row, col, (box ? "[ ] " : "( ) ") + text, w.TextFore, w.TextBack);
        else if (b.State == kStateOn)
            win.PutScreenText(row, col, (box ? "[X] " : std::string("(") + kOptionMark + ") ") + text,
                              w.TextFore, w.TextBack);
        break;
    }
    case ButtonKind::VScroll:
        win.PutScreenText(row, col, std::string(1, kUpArrow), kBarFore, kBarBack);
        for (int i = 1; i <= track; ++i)
            win.PutScreenText(row + i, col, std::string(1, i == b.State ? kThumbChar : kTrackChar),
                              kBarFore, kBarBack);
        win.PutScreenText(w.Top + b.Bottom - 1, col, std::string(1, kDownArrow), kBarFore,
                          kBarBack);
        break;
    case ButtonKind::HScroll:
        win.PutScreenText(row, col,
                          kLeftArrow + std::string(static_cast<size_t>(std::max(track, 0)), kTrackChar) +
                              kRightArrow,
                          kBarFore, kBarBack);
        // The thumb overwrites one cell of the finished track; a position outside the track leaves
        // the bar without one.
        if (b.State >= 1 && b.State <= track)
            win.PutScreenText(row, col + b.State, std::string(1, kThumbChar), kBarFore, kBarBack);
        break;
    default:  // hot areas are invisible
        break;
    }
}

// Blanks the button's cells in the window's basic colours. It reads the record and works from the
// top window's corner, so it must run before the slot is deleted and only for a button of that
// window.
void Controls::EraseButton(int slot) {
    Window& win = tk_.window;
    const WindowRecord* w = win.TopWindow();
    if (!w) return;
    const ButtonRecord& b = ButtonTable[slot];
    const int row = w->Top + b.Top - 1, col = w->Left + b.Left - 1;
    switch (b.Kind) {
    case ButtonKind::Command:
    case ButtonKind::CheckBox:
    case ButtonKind::Option:
        // Text plus 4 matches what DrawButton writes: two characters on each side of a command, or
        // a four-character mark before the others.
        win.PutScreenText(row, col, std::string(Trimmed(b.Text).size() + 4, ' '), w->Fore,
                          w->Back);
        break;
    case ButtonKind::VScroll:
        for (int r = b.Top; r <= b.Bottom; ++r)
            win.PutScreenText(w->Top + r - 1, col, " ", w->Fore, w->Back);
        break;
    case ButtonKind::HScroll:
        if (b.Right >= b.Left)
            win.PutScreenText(row, col, std::string(static_cast<size_t>(b.Right - b.Left + 1), ' '),
                              w->Fore, w->Back);
        break;
    default:
        break;
    }
}

// Closes the gap so that slots 1 to ButtonCount stay in use without holes, which the lookups rely
// on. Slot numbers above the deleted one are out of date afterwards. The slot must be one in use.
void Controls::DeleteButtonSlot(int slot) {
    for (int s = slot; s < ButtonCount; ++s) ButtonTable[s] = ButtonTable[s + 1];
    ButtonTable[ButtonCount] = ButtonRecord{};
    --ButtonCount;
}

void Controls::RemoveButton(int id) {
    const WindowRecord* w = tk_.window.TopWindow();
    if (!w) return;
    if (id == 0) {
        // Goes from the last slot down because a deletion moves later buttons one slot lower;
        // going up would skip the one that moved in. Buttons of other windows are passed over.
        for (int slot = ButtonCount; slot >= 1; --slot) {
            if (ButtonTable[slot].Window != w->Handle) continue;
            EraseButton(slot);
            DeleteButtonSlot(slot);
        }
        return;
    }
    const int slot = LookUpButtonSlot(id);
    if (slot == 0) return;
    EraseButton(slot);
    DeleteButtonSlot(slot);
}

// A state that does not suit the kind is dropped and the old one kept, though the button is still
// redrawn at the end. Nothing happens for an id the top window does not have.
void Controls::ChangeButtonState(int id, int state) {
    const int slot = LookUpButtonSlot(id);
    if (slot == 0) return;
    ButtonRecord& b = ButtonTable[slot];
    switch (b.Kind) {
    case ButtonKind::Command:
        if (state >= kStateNormal && state <= kStatePressed) b.State = static_cast<int16_t>(state);
        break;
    case ButtonKind::CheckBox:
    case ButtonKind::Option:
        if (state == kStateOff || state == kStateOn) b.State = static_cast<int16_t>(state);
        break;
    case ButtonKind::VScroll:
    case ButtonKind::HScroll: {
        // A thumb position off the track is ignored, so the thumb never
        // lands on an arrow or outside the bar.
        const int track = TrackLength(b);
        if (state == b.State || state < 1 || state > track) break;
        const WindowRecord& w = *tk_.window.TopWindow();
        const int row = w.Top + b.Top - 1, col = w.Left + b.Left - 1;
        const bool vertical = b.Kind == ButtonKind::VScroll;
        // The old thumb cell becomes track before the new one is drawn. State 3 lies three cells
        // past the first arrow, so a bar starting on screen row 5 has its thumb on row 8.
        if (b.State >= 1 && b.State <= track)
            tk_.window.PutScreenText(vertical ? row + b.State : row, vertical ? col : col + b.State,
                                     std::string(1, kTrackChar), kBarFore, kBarBack);
        tk_.window.PutScreenText(vertical ? row + state : row, vertical ? col : col + state,
                                 std::string(1, kThumbChar), kBarFore, kBarBack);
        b.State = static_cast<int16_t>(state);
        break;
    }
    default:
        break;
    }
    DrawButton(id);
}

void Controls::FlipButton(int id) {
    const int slot = LookUpButtonSlot(id);
    if (slot == 0) return;
    ButtonRecord& b = ButtonTable[slot];
    // States 1 and 2 change places whatever the kind; any other state stays.
    if (b.State == 1) b.State = 2;
    else if (b.State == 2) b.State = 1;
    DrawButton(id);
}

int Controls::GetButtonState(int id) const {
    const int slot = LookUpButtonSlot(id);
    // 0 tells the caller that the top window has no such button.
    return slot ? ButtonTable[slot].State : 0;
}

int Controls::GetScrollBarLength(int id) const {
    const int slot = LookUpButtonSlot(id);
    // Also 0 for a button that is not a scroll bar. Otherwise the result is the highest state
    // ChangeButtonState accepts for the bar.
    return slot ? TrackLength(ButtonTable[slot]) : 0;
}

// ---- Edit fields ----

int Controls::LookUpEditFieldSlot(int id) const {
    // Works as for buttons, top window only. The tables are separate, so a field and a button may
    // share an id.
    const WindowRecord* w = tk_.window.TopWindow();
    if (!w) return 0;
    for (int slot = 1; slot <= EditFieldCount; ++slot)
        if (EditFieldTable[slot].Id == id && EditFieldTable[slot].Window == w->Handle) return slot;
    return 0;
}

void Controls::AddEditField(int id, const std::string& text, FieldPlace place,
                            const TextColours& colours) {
    // Takes the colours the other overload may fill in, so the caller's own stay unchanged.
    TextColours given = colours;
    AddEditField(id, text, place, given);
}

void Controls::AddEditField(int id, const std::string& text, FieldPlace place,
                            TextColours& colours) {
    Window& win = tk_.window;
    const WindowRecord* w = win.TopWindow();
    if (!w) return;
    if (TopIsSizable(win)) {
        // The message goes out at the text cursor and the cursor moves to
        // the start of the next row.
        const int r = tk_.console.CursorRow(), c = tk_.console.CursorColumn();
        win.PutScreenText(r, c, kResizedFieldMessage, w->TextFore, w->TextBack);
        tk_.console.Locate(std::min(r + 1, 25), 1);
        return;
    }
    if (id == 0) return;

    // A field of the same id is replaced, and its slot is freed before the test for a full table.
    RemoveEditField(id);
    // The pair 0, 0 asks for the window's own colours, which the caller gets back in its variable.
    if (colours.fore == 0 && colours.back == 0) colours = TextColours{w->Fore, w->Back};
    if (EditFieldCount >= kEditFieldSlots) return;
    ++EditFieldCount;
    EditFieldRecord& f = EditFieldTable[EditFieldCount];
    f = EditFieldRecord{};
    f.Id = static_cast<int16_t>(id);
    f.Window = w->Handle;
    // The zero byte marks where the text ends before the blanks fill the record, so trailing
    // blanks of the text itself survive. Text as long as the record or longer is cut and has no
    // zero byte.
    f.Text = (text + '\0').substr(0, kEditFieldTextLength);
    f.Text.resize(kEditFieldTextLength, ' ');
    f.Fore = static_cast<int16_t>(colours.fore);
    f.Back = static_cast<int16_t>(colours.back);
    f.Row = static_cast<int16_t>(place.row);
    f.Col = static_cast<int16_t>(place.column);
    f.VisibleLength = static_cast<int16_t>(place.visibleLength);
    // A field never accepts more than the record can hold, whatever the caller allows.
    f.MaxLength = static_cast<int16_t>(std::min(place.maxLength, kEditFieldTextLength));

    if (place.visibleLength > 0) {
        // Shows the start of the text, cut or padded to the visible length, so the field's whole
        // width gets its colours.
        std::string shown = text.substr(0, static_cast<size_t>(place.visibleLength));
        shown.resize(static_cast<size_t>(place.visibleLength), ' ');
        win.PutScreenText(w->Top + place.row - 1, w->Left + place.column - 1, shown, colours.fore,
                          colours.back);
    }
}

void Controls::EraseEditField(int slot) {
    Window& win = tk_.window;
    const WindowRecord* w = win.TopWindow();
    const EditFieldRecord& f = EditFieldTable[slot];
    // A field without visible length was never drawn, and a negative one would become a huge
    // string size below.
    if (!w || f.VisibleLength <= 0) return;
    win.PutScreenText(w->Top + f.Row - 1, w->Left + f.Col - 1,
                      std::string(static_cast<size_t>(f.VisibleLength), ' '), w->Fore, w->Back);
}

void Controls::DeleteEditFieldSlot(int slot) {
    for (int s = slot; s < EditFieldCount; ++s) EditFieldTable[s] = EditFieldTable[s + 1];
    EditFieldTable[EditFieldCount] = EditFieldRecord{};
    --EditFieldCount;
}

void Controls::RemoveEditField(int id) {
    const WindowRecord* w = tk_.window.TopWindow();
    if (!w) return;
    if (id == 0) {
        // Backwards for the same reason as with buttons: deleting shifts the later fields down.
        for (int slot = EditFieldCount; slot >= 1; --slot) {
            if (EditFieldTable[slot].Window != w->Handle) continue;
            EraseEditField(slot);
            DeleteEditFieldSlot(slot);
        }
        return;
    }
    const int slot = LookUpEditFieldSlot(id);
    if (slot == 0) return;
    EraseEditField(slot);
    DeleteEditFieldSlot(slot);
}

std::string Controls::GetEditFieldText(int id) const {
    const int slot = LookUpEditFieldSlot(id);
    if (slot == 0) return std::string();
    const std::string& t = EditFieldTable[slot].Text;
    // Ends at the zero byte AddEditField stored; without one the whole record is the text. An
    // unknown id gives an empty string, just as an empty field does.
    const size_t end = t.find('\0');
    return end == std::string::npos ? t : t.substr(0, end);
}

// Carries a step in a date or time over its separator. Forward it looks at the cell under the
// cursor, backward at the one to its left. With the cursor on the "/" of "12/05", a step of 1 adds
// 1 to the position and moves the cursor onto the 0; a step back changes only the position.
void Controls::SkipDateSeparator(int& position, int step) {
    if (!tk_.window.TopWindow() || (step != 1 && step != -1)) return;
    platform::Screen& s = tk_.machine.screen();
    const int row = s.cursorRow(), col = s.cursorCol();
    const uint8_t ch = step < 0 ? s.cell(row, col - 1).ch : s.readAtCursor().ch;
    if (ch != '/' && ch != ':') return;
    position += step;
    if (step > 0) s.setCursor(row, col + 1);
}

// Forgets the controls of all windows at once and draws nothing, so whatever is on the screen
// stays there.
void Controls::ResetControlTables() {
    ButtonCount = 0;
    EditFieldCount = 0;
    ButtonTable.fill(ButtonRecord{});
    EditFieldTable.fill(EditFieldRecord{});
}

}  // namespace toolkit
