/*
 * Runs the input of the top window until something happens that its caller has to act on, and
 * leaves that as one pending event code with details such as a button id or a position.
 * RunWindowEvents turns the window's frame marks and controls into two lists of screen rectangles,
 * one for mouse presses and one for releases, then polls mouse and keyboard in turn until SetEvent
 * raises eventSet_ or the field editor hands control back. Keys go to the focused edit field first
 * and become events otherwise. The caller then collects the result through TakeDialogEvent, first
 * with 0 and after that with the selector of each detail.
 */
#include "toolkit/event_loop.h"

#include <algorithm>

#include "toolkit/dialog_keys.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

constexpr uint8_t kLineCursorStart = 6, kCursorEnd = 7;

// The events of one-character keys; 0 for keys without one.
int CharacterEvent(int c, bool fieldFocused) {
    switch (c) {
    case keys::kCtrlA: return EVENT_CTRL_A;
    case keys::kCtrlN: return EVENT_CTRL_N;
    case keys::kCtrlD: return EVENT_CTRL_D;
    case keys::kCtrlY: return EVENT_CTRL_Y;
    case keys::kCtrlS: return EVENT_CTRL_S;
    case keys::kCtrlP: return EVENT_CTRL_P;
    case keys::kCtrlX: return EVENT_CTRL_X;
    case keys::kCtrlV: return EVENT_CTRL_V;
    case keys::kCtrlW: return EVENT_CTRL_W;
    case keys::kEnter: return EVENT_ENTER;
    case keys::kTab: return EVENT_TAB;
    case keys::kEsc: return EVENT_ESCAPE;
    // While a field has the focus a space has no event, so one that the editor did not take is
    // dropped by HandleKey.
    case keys::kSpace: return fieldFocused ? 0 : EVENT_SPACE;
    default: return 0;
    }
}

// The events of extended keys that the focused field does not take.
int ExtendedEvent(uint8_t scan) {
    using namespace platform::scan;
    switch (scan) {
    case CtrlF1: return EVENT_CTRL_F1;
    case ShiftTab: return EVENT_BACK_TAB;
    case Up: return EVENT_UP;
    case Down: return EVENT_DOWN;
    case Left: return EVENT_LEFT;
    case Right: return EVENT_RIGHT;
    case Home: return EVENT_HOME;
    case End: return EVENT_END;
    case PgUp: return EVENT_PAGE_UP;
    case PgDn: return EVENT_PAGE_DOWN;
    default: return 0;
    }
}

}  // namespace

// All four edges belong to the spot, and the first match in list order wins where spots overlap.
// The pointer leads into the list itself, which BuildHotSpotLists refills.
const HotSpot* HotSpotList::Find(int row, int col) const {
    for (int i = 0; i < count; ++i) {
        const HotSpot& s = spots[static_cast<size_t>(i)];
        if (row >= s.firstRow && row <= s.lastRow && col >= s.firstCol && col <= s.lastCol)
            return &s;
    }
    return nullptr;
}

// Spots are in 1-based screen cells, so the lists hold good only for the window's present place,
// size and controls. With no window open both stay empty.
void EventLoop::BuildHotSpotLists() {
    PressList = HotSpotList{};
    ReleaseList = HotSpotList{};
    const WindowRecord* w = tk_.window.TopWindow();
    if (!w) return;
    const std::string style = Window::GetFrameStyle(w->Style);
    // Top to Right bound the interior, so the frame lies one cell outside: the resize mark is the
    // lower right corner. Dragging starts with the press, hence the press list.
    if (StyleHasMark(style, kStyleResizePos, '+'))
        PressList.Add(
            {w->Bottom + 1, w->Bottom + 1, w->Right + 1, w->Right + 1, EVENT_RESIZED, 0, {}});
    // The bar leaves out both corners, which keeps it clear of the close box at Left - 1.
    if (StyleHasMark(style, kStyleMoveBarPos, kMoveBarChar))
        PressList.Add({w->Top - 1, w->Top - 1, w->Left, w->Right, EVENT_MOVED, 0, {}});
    // The close box acts on release, so a press can still be dragged off it. Its id is the window
    // handle, not the id of a control.
    if (StyleHasMark(style, kStyleCloseBoxPos, '='))
        ReleaseList.Add(
            {w->Top - 1, w->Top - 1, w->Left - 1, w->Left - 1, EVENT_CLOSE_BOX, w->Handle, {}});

    const Controls& c = tk_.controls;
    for (int slot = 1; slot <= c.ButtonCount && slot <= kButtonSlots; ++slot) {
        const ButtonRecord& b = c.ButtonTable[static_cast<size_t>(slot)];
        if (b.Window != w->Handle) continue;
        // Control positions count from 1 within the interior, hence the - 1: Top 5 and a button at
        // row 3 give screen row 7.
        const int top = w->Top + b.Top - 1, left = w->Left + b.Left - 1;
        const int bottom = w->Top + b.Bottom - 1, right = w->Left + b.Right - 1;
        switch (b.Kind) {
        case ButtonKind::Command:
        case ButtonKind::CheckBox:
        case ButtonKind::Option: {
            // The width comes from the text, not from the record's Right: "OK" gives 6 cells, so a
            // button at column 10 answers in columns 10 to 15, on its top row alone.
            const int width = static_cast<int>(Trimmed(b.Text).size()) + 4;  // "< text >"
            const HotSpot s{top, top, left, left + width - 1, EVENT_BUTTON, b.Id, b.Kind};
            PressList.Add(s);
            // These kinds stand in both lists: the press changes the look or the cursor, and the
            // release makes the event.
            ReleaseList.Add(s);
            break;
        }
        case ButtonKind::HotPress:
            PressList.Add({top, bottom, left, right, EVENT_BUTTON, b.Id, b.Kind});
            break;
        case ButtonKind::HotRelease:
            ReleaseList.Add({top, bottom, left, right, EVENT_BUTTON, b.Id, b.Kind});
            break;
        case ButtonKind::VScroll:
            PressList.Add({top, bottom, left, left, EVENT_BUTTON, b.Id, b.Kind});
            break;
        case ButtonKind::HScroll:
            PressList.Add({top, top, left, right, EVENT_BUTTON, b.Id, b.Kind});
            break;
        default: break;
        }
    }
    for (int slot = 1; slot <= c.EditFieldCount && slot <= kEditFieldSlots; ++slot) {
        const EditFieldRecord& f = c.EditFieldTable[static_cast<size_t>(slot)];
        if (f.Window != w->Handle) continue;
        const int row = w->Top + f.Row - 1, col = w->Left + f.Col - 1;
        PressList.Add({row, row, col, col + f.VisibleLength - 1, EVENT_EDIT_FIELD, f.Id, {}});
    }
}

// Details such as Button or Row are written by the caller of SetEvent; raising eventSet_ is what
// ends the loops in HandleMouse and RunWindowEvents.
void EventLoop::SetEvent(int code) {
    PendingDialogEvent.Code = static_cast<int16_t>(code);
    eventSet_ = true;
}

void EventLoop::ShowCursorOnButton(int id) {
    const int slot = tk_.controls.LookUpButtonSlot(id);
    const WindowRecord* w = tk_.window.TopWindow();
    platform::Screen& s = tk_.machine.screen();
    // An id without a button in the top window, such as 0 for no focus, hides the cursor instead.
    if (slot == 0 || !w) {
        s.setCursorVisible(false);
        return;
    }
    const ButtonRecord& b = tk_.controls.ButtonTable[static_cast<size_t>(slot)];
    const int step = b.Kind == ButtonKind::HotPress ? 0 : 1;
    tk_.console.Locate(w->Top + b.Top - 1, w->Left + b.Left - 1 + step);
    s.setCursorLines(kLineCursorStart, kCursorEnd);
}

void EventLoop::PressCommandButton(int id) {
    // HandleMouse comes here again on every reading while the button is held. Without this test
    // the second call would save kStatePressed as the state to go back to.
    if (pressedButton_ == id) return;
    GiveBackPressedButton();
    pressedSavedState_ = tk_.controls.GetButtonState(id);
    pressedButton_ = id;
    tk_.controls.ChangeButtonState(id, kStatePressed);
}

void EventLoop::GiveBackPressedButton() {
    if (pressedButton_ == 0) return;
    tk_.controls.ChangeButtonState(pressedButton_, pressedSavedState_);
    pressedButton_ = 0;
}

// Called for each reading while the mouse button is down. A command button is only shown pressed
// here; reaching a spot of another type or kind gives the pressed one its old state back first.
void EventLoop::PressAction(const HotSpot& spot, int row, int col) {
    if (spot.type == EVENT_BUTTON && spot.kind == ButtonKind::Command) {
        PressCommandButton(spot.id);
        ShowCursorOnButton(spot.id);
        return;
    }
    GiveBackPressedButton();
    DialogEventRecord& e = PendingDialogEvent;
    switch (spot.type) {
    case EVENT_RESIZED:
    case EVENT_MOVED:
        MoveOrResize(spot.type == EVENT_RESIZED, row, col);
        SetEvent(spot.type);
        return;
    case EVENT_EDIT_FIELD:
        e.EditField = static_cast<int16_t>(spot.id);
        SetEvent(EVENT_EDIT_FIELD);
        return;
    default: break;
    }
    switch (spot.kind) {
    case ButtonKind::CheckBox:
    case ButtonKind::Option: ShowCursorOnButton(spot.id); break;
    case ButtonKind::HotPress:
        e.Button = static_cast<int16_t>(spot.id);
        // Row and column count from 1 at the area's upper left cell.
        e.Row = static_cast<int16_t>(row - spot.firstRow + 1);
        e.Column = static_cast<int16_t>(col - spot.firstCol + 1);
        SetEvent(EVENT_BUTTON);
        break;
    case ButtonKind::VScroll:
    case ButtonKind::HScroll: {
        const bool vertical = spot.kind == ButtonKind::VScroll;
        const int at = vertical ? row : col;
        const int first = vertical ? spot.firstRow : spot.firstCol;
        const int last = vertical ? spot.lastRow : spot.lastCol;
        e.Button = static_cast<int16_t>(spot.id);
        // The two end cells report -1 and -2, those between them their distance from the first: on
        // a bar in rows 5 to 12, row 5 gives -1, row 12 gives -2 and row 8 gives 3.
        e.Position = static_cast<int16_t>(at == first ? -1 : at == last ? -2 : at - first);
        SetEvent(EVENT_BUTTON);
        break;
    }
    default: break;
    }
}

void EventLoop::ReleaseAt(int row, int col) {
    DialogEventRecord& e = PendingDialogEvent;
    if (const HotSpot* s = ReleaseList.Find(row, col)) {
        if (s->type == EVENT_CLOSE_BOX) {
            e.ClosedWindow = static_cast<int16_t>(s->id);
            SetEvent(EVENT_CLOSE_BOX);
        } else {
            e.Button = static_cast<int16_t>(s->id);
            SetEvent(EVENT_BUTTON);
        }
        return;
    }
    const WindowRecord* w = tk_.window.TopWindow();
    // Modal windows have a negative style, so a click outside their spots makes no event.
    if (w && w->Style > 0) {
        if (const int h = tk_.window.LocateWindowAt(row, col)) {
            e.OtherWindow = static_cast<int16_t>(h);
            SetEvent(EVENT_OTHER_WINDOW);
        }
    }
}

void EventLoop::HandleMouse(bool fieldFocused, int button) {
    int row = 0, col = 0;
    bool left = false, right = false;
    tk_.mouse.ReadMouse(row, col, left, right);
    if (!left) return;
    // Stays here while the button is held, reading no keys. Row 1 is left out: a press there is
    // not handled, and dragging into it ends the loop without a release.
    while (left && row != 1 && !eventSet_) {
        if (const HotSpot* s = PressList.Find(row, col))
            PressAction(*s, row, col);
        else
            GiveBackPressedButton();
        if (eventSet_) break;
        tk_.mouse.ReadMouse(row, col, left, right);
    }
    if (!left && row != 1 && !eventSet_) ReleaseAt(row, col);
    // Runs after an event too, so the caller finds the button in its earlier state, not in
    // kStatePressed.
    GiveBackPressedButton();
    // PressAction may have put the cursor on the button that was clicked; it returns to the one
    // with the focus.
    if (!fieldFocused) ShowCursorOnButton(button);
}

// The window follows the pointer as an outline of its frame until the button
// is let go; then it is put down at its new place or in its new size.
void EventLoop::MoveOrResize(bool resize, int row, int col) {
    // Row and col are where the press fell, and moving measures every later pointer position
    // against them.
    WindowRecord* wp = tk_.window.TopWindow();
    if (!wp) return;
    WindowRecord& w = *wp;
    const int handle = w.Handle;
    const std::string style = Window::GetFrameStyle(w.Style);
    const bool shadow = StyleHasMark(style, kStyleShadowPos, 'S');
    General& g = tk_.general;
    Mouse& mouse = tk_.mouse;

    // After resizing, the window has no buttons left when EVENT_RESIZED reaches the caller; its
    // edit fields are not removed here.
    if (resize) tk_.controls.RemoveButton(0);
    mouse.HideMousePointer();
    // The image has to be taken before the background is put back over the window.
    tk_.window.SaveWindowImage(handle);
    tk_.window.RestoreUnderWindow(handle);
    if (shadow) tk_.window.EraseShadow();
    mouse.ShowMousePointer();

    // The frame rectangle where the window stands.
    const int top = w.Top - 1, left = w.Left - 1, bottom = w.Bottom + 1, right = w.Right + 1;
    int minRow, minCol, maxRow, maxCol;
    if (resize) {
        // The pointer is the new lower right frame corner, so the interior keeps at least three
        // rows and six columns.
        minRow = w.Top + 3, minCol = w.Left + 6, maxRow = 25, maxCol = 80;
    } else {
        // The limits keep the whole frame within rows 2 to 25 and columns 1 to 80. With a frame in
        // rows 5 to 10 gripped at row 5, the pointer may go from row 2 to row 20, where the bottom
        // edge reaches 25.
        minRow = row - (top - 2), minCol = col - (left - 1);
        maxRow = row + (25 - bottom), maxCol = col + (80 - right);
    }
    mouse.LimitMousePointer(minRow, minCol, maxRow, maxCol);

    auto outline = [&](int r, int c, int& t, int& l, int& b, int& rt) {
        r = std::clamp(r, minRow, maxRow);
        c = std::clamp(c, minCol, maxCol);
        if (resize) {
            t = top, l = left, b = r, rt = c;
        } else {
            t = top + r - row, l = left + c - col, b = bottom + r - row, rt = right + c - col;
        }
    };
    std::string strips[4];
    // Only the cells under the outline are kept. The side strips run from t + 1 to b - 1, as the
    // corners are already in the top and bottom strips.
    auto saveStrips = [&](int t, int l, int b, int rt) {
        g.SaveScreenArea(t, l, t, rt, strips[0]);
        g.SaveScreenArea(b, l, b, rt, strips[1]);
        g.SaveScreenArea(t + 1, l, b - 1, l, strips[2]);
        g.SaveScreenArea(t + 1, rt, b - 1, rt, strips[3]);
    };
    auto restoreStrips = [&](int t, int l, int b, int rt) {
        mouse.HideMousePointer();
        g.RestoreScreenArea(t, l, strips[0]);
        g.RestoreScreenArea(b, l, strips[1]);
        g.RestoreScreenArea(t + 1, l, strips[2]);
        g.RestoreScreenArea(t + 1, rt, strips[3]);
        mouse.ShowMousePointer();
    };
    const std::string frame = style.substr(0, 9);

    int t = top, l = left, b = bottom, rt = right;
    int r = row, c = col;
    bool down = true, other = false;
    saveStrips(t, l, b, rt);
    g.DrawFrame(t, l, b, rt, w.TitleFore, w.Back, frame, false);
    while (down) {
        mouse.ReadMouse(r, c, down, other);
        int nt, nl, nb, nr;
        outline(r, c, nt, nl, nb, nr);
        // An unchanged outline is not redrawn; the loop condition still sees whether the button
        // was let go.
        if (nt == t && nl == l && nb == b && nr == rt) continue;
        // The old outline must go before the new strips are saved, or its cells would be saved as
        // background where the two overlap.
        restoreStrips(t, l, b, rt);
        t = nt, l = nl, b = nb, rt = nr;
        saveStrips(t, l, b, rt);
        g.DrawFrame(t, l, b, rt, w.TitleFore, w.Back, frame, false);
    }
    restoreStrips(t, l, b, rt);

    mouse.HideMousePointer();
    if (resize) {
        tk_.window.RestoreUnderWindow(handle);
        // The record takes its new edges before SaveUnderWindow, which is given nothing but the
        // handle. The saved image has the old size, so frame and title are drawn anew and the
        // image is not put back.
        w.Bottom = static_cast<int16_t>(b - 1);
        w.Right = static_cast<int16_t>(rt - 1);
        tk_.window.SaveUnderWindow(handle);
        g.DrawFrame(t, l, b, rt, w.Fore, w.Back, frame, false);
        tk_.window.DrawWindowTitle();
    } else {
        w.Top = static_cast<int16_t>(t + 1);
        w.Left = static_cast<int16_t>(l + 1);
        w.Bottom = static_cast<int16_t>(b - 1);
        w.Right = static_cast<int16_t>(rt - 1);
        tk_.window.SaveUnderWindow(handle);
        tk_.window.RestoreWindowImage(handle);
    }
    tk_.window.ScreenBuffers[static_cast<size_t>(handle)][2].clear();
    if (shadow) tk_.window.CastShadow();
    mouse.ShowMousePointer();
    // Lifts the limits set for the drag, which would otherwise go on confining the pointer.
    mouse.LimitMousePointer(1, 1, 25, 80);
    BuildHotSpotLists();
}

// An empty string means that no key was waiting, which lets the event loop go on with the mouse
// and the clock.
std::string EventLoop::ReadKey(bool modal) {
    if (!modal) return tk_.menu.ReadKeyWithMenu();
    // A modal window reads the keyboard itself: no menu bar, no short-cut keys.
    if (auto k = tk_.machine.readKeyNoWait()) return keys::FromDosKey(*k);
    return {};
}

void EventLoop::HandleKey(const std::string& key, bool fieldFocused) {
    if (key.empty()) return;
    if (key == keys::kMenuKey) {
        SetEvent(EVENT_MENU);
        return;
    }
    if (fieldFocused && FieldEditor::IsEditingKey(key)) {
        // A code of 0 means the editor dealt with the key itself, and the loop goes on.
        if (const int code = tk_.editor.HandleKey(key)) SetEvent(code);
        return;
    }
    int code = 0;
    if (keys::IsExtended(key))
        code = ExtendedEvent(static_cast<uint8_t>(key[1]));
    else if (key.size() == 1)
        code = CharacterEvent(keys::CharCode(key), fieldFocused);
    if (code == 0) return;
    // These four set the shared flag as their event is raised; a key the field editor took has
    // already returned above.
    if (code == EVENT_CTRL_D || code == EVENT_CTRL_Y || code == EVENT_CTRL_V ||
        code == EVENT_CTRL_W)
        tk_.shared.MemoChanged = true;
    SetEvent(code);
}

void EventLoop::RunWindowEvents(int button, int field, int& cursor, int& mode) {
    const WindowRecord* w = tk_.window.TopWindow();
    if (!w) return;
    const bool modal = w->Style < 0;
    eventSet_ = false;
    pressedButton_ = 0;
    BuildHotSpotLists();

    FieldEditor& editor = tk_.editor;
    const bool fieldFocused = field != 0 && editor.Begin(field, mode);
    // Ends the call without an event when the editor gives up control: mode and cursor take its
    // values, and Release stands in for the Finish of the normal end.
    auto handedBack = [&] {
        if (!fieldFocused || !editor.HandedBack()) return false;
        mode = editor.HandBackMode();
        cursor = editor.Offset();
        editor.Release();
        GiveBackPressedButton();
        return true;
    };
    if (handedBack()) return;
    if (!fieldFocused) ShowCursorOnButton(button);

    bool firstPass = true;
    while (!eventSet_) {
        if (fieldFocused) {
            // An offset carried over from an earlier call is applied once, in the first pass, and
            // then cleared.
            if (firstPass && cursor > 0) {
                editor.SetOffset(cursor);
                cursor = 0;
            }
            editor.StartPass();
        }
        firstPass = false;
        tk_.menu.WriteDesktopClock();
        HandleMouse(fieldFocused, button);
        // A key is read only while the mouse set nothing; one that came
        // meanwhile waits for the next call.
        if (!eventSet_) {
            HandleKey(ReadKey(modal), fieldFocused);
            if (handedBack()) return;
        }
        if (fieldFocused) {
            editor.EndPass();
            if (handedBack()) return;
        }
    }

    const int code = PendingDialogEvent.Code;
    if (fieldFocused) {
        // The offset is read before Finish ends the editing. For these codes, or in a mode other
        // than kEditNormal, the caller gets it back and can pass it in again to resume at the same
        // place.
        const int offset = editor.Offset();
        editor.Finish();
        if ((code >= EVENT_INSERT_TOGGLED && code <= EVENT_CTRL_W) || mode != kEditNormal)
            cursor = offset;
    } else if ((code >= EVENT_CTRL_A && code <= EVENT_CTRL_W) || mode != kEditNormal) {
        cursor = 0;
    }
    tk_.machine.screen().setCursorVisible(false);
}

int EventLoop::TakeDialogEvent(int n) {
    DialogEventRecord& p = PendingDialogEvent;
    DialogEventRecord& c = CurrentDialogEvent;
    switch (n) {
    // Must come before the other selectors, which read the copy made here. The details are cleared
    // but the code stays, so a second call with 0 returns the same code with every detail 0.
    case 0:
        c.EditField = p.EditField, c.ClosedWindow = p.ClosedWindow, c.Button = p.Button;
        c.OtherWindow = p.OtherWindow, c.Position = p.Position, c.Row = p.Row, c.Column = p.Column;
        p.EditField = p.ClosedWindow = p.Button = p.OtherWindow = p.Position = p.Row = p.Column = 0;
        return p.Code;
    case kTakeButton: return c.Button;
    case kTakeEditField: return c.EditField;
    case kTakeOtherWindow: return c.OtherWindow;
    case kTakeRow: return c.Row;
    case kTakeColumn: return c.Column;
    case kTakePosition: return c.Position;
    default: return 0;
    }
}

}  // namespace toolkit
