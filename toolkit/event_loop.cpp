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

const HotSpot* HotSpotList::Find(int row, int col) const {
    for (int i = 0; i < count; ++i) {
        const HotSpot& s = spots[static_cast<size_t>(i)];
        if (row >= s.firstRow && row <= s.lastRow && col >= s.firstCol && col <= s.lastCol)
            return &s;
    }
    return nullptr;
}

void EventLoop::BuildHotSpotLists() {
    PressList = HotSpotList{};
    ReleaseList = HotSpotList{};
    const WindowRecord* w = tk_.window.TopWindow();
    if (!w) return;
    const std::string style = Window::GetFrameStyle(w->Style);
    if (StyleHasMark(style, kStyleResizePos, '+'))
        PressList.Add(
            {w->Bottom + 1, w->Bottom + 1, w->Right + 1, w->Right + 1, EVENT_RESIZED, 0, {}});
    if (StyleHasMark(style, kStyleMoveBarPos, kMoveBarChar))
        PressList.Add({w->Top - 1, w->Top - 1, w->Left, w->Right, EVENT_MOVED, 0, {}});
    if (StyleHasMark(style, kStyleCloseBoxPos, '='))
        ReleaseList.Add(
            {w->Top - 1, w->Top - 1, w->Left - 1, w->Left - 1, EVENT_CLOSE_BOX, w->Handle, {}});

    const Controls& c = tk_.controls;
    for (int slot = 1; slot <= c.ButtonCount && slot <= kButtonSlots; ++slot) {
        const ButtonRecord& b = c.ButtonTable[static_cast<size_t>(slot)];
        if (b.Window != w->Handle) continue;
        const int top = w->Top + b.Top - 1, left = w->Left + b.Left - 1;
        const int bottom = w->Top + b.Bottom - 1, right = w->Left + b.Right - 1;
        switch (b.Kind) {
        case ButtonKind::Command:
        case ButtonKind::CheckBox:
        case ButtonKind::Option: {
            const int width = static_cast<int>(Trimmed(b.Text).size()) + 4;  // "< text >"
            const HotSpot s{top, top, left, left + width - 1, EVENT_BUTTON, b.Id, b.Kind};
            PressList.Add(s);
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

void EventLoop::SetEvent(int code) {
    PendingDialogEvent.Code = static_cast<int16_t>(code);
    eventSet_ = true;
}

void EventLoop::ShowCursorOnButton(int id) {
    const int slot = tk_.controls.LookUpButtonSlot(id);
    const WindowRecord* w = tk_.window.TopWindow();
    platform::Screen& s = tk_.machine.screen();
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
    while (left && row != 1 && !eventSet_) {
        if (const HotSpot* s = PressList.Find(row, col))
            PressAction(*s, row, col);
        else
            GiveBackPressedButton();
        if (eventSet_) break;
        tk_.mouse.ReadMouse(row, col, left, right);
    }
    if (!left && row != 1 && !eventSet_) ReleaseAt(row, col);
    GiveBackPressedButton();
    if (!fieldFocused) ShowCursorOnButton(button);
}

namespace {

// The pointer's limits while a window follows it: a moved frame stays
// within rows 2 to 25 and columns 1 to 80; a resized interior keeps at least
// 3 rows and 6 columns.
Rect PointerLimits(const WindowRecord& w, bool resize, Point pressed) {
    if (resize) return {w.Top + 3, w.Left + 6, 25, 80};
    const Rect frame = w.Interior().Outset();
    return {pressed.row - (frame.top - 2), pressed.column - (frame.left - 1),
            pressed.row + (25 - frame.bottom), pressed.column + (80 - frame.right)};
}

// Where the outline of the frame stands with the pointer at a position, kept
// within the limits: shifted by the pointer's movement since it was pressed,
// or, in a resize, with its bottom-right corner under the pointer.
Rect OutlineAt(Rect frame, bool resize, Rect limits, Point pressed, Point at) {
    const int r = std::clamp(at.row, limits.top, limits.bottom);
    const int c = std::clamp(at.column, limits.left, limits.right);
    if (resize) return {frame.top, frame.left, r, c};
    const int down = r - pressed.row, across = c - pressed.column;
    return {frame.top + down, frame.left + across, frame.bottom + down, frame.right + across};
}

// An outline of a window's frame drawn over the screen; the four strips
// under it are kept and put back when it moves on or goes.
class FrameOutline {
public:
    FrameOutline(Toolkit& tk, const std::string& frame, TextColours colours)
        : tk_(tk), frame_(frame), colours_(colours) {}

    Rect Drawn() const { return drawn_; }
    void DrawAt(Rect f) {
        General& g = tk_.general;
        drawn_ = f;
        g.SaveScreenArea({f.top, f.left, f.top, f.right}, strips_[0]);
        g.SaveScreenArea({f.bottom, f.left, f.bottom, f.right}, strips_[1]);
        g.SaveScreenArea({f.top + 1, f.left, f.bottom - 1, f.left}, strips_[2]);
        g.SaveScreenArea({f.top + 1, f.right, f.bottom - 1, f.right}, strips_[3]);
        g.DrawFrame(f, colours_, frame_, false);
    }
    void Erase() {
        General& g = tk_.general;
        const Rect f = drawn_;
        PointerHidden hidden(tk_.mouse);
        g.RestoreScreenArea(f.TopLeft(), strips_[0]);
        g.RestoreScreenArea({f.bottom, f.left}, strips_[1]);
        g.RestoreScreenArea({f.top + 1, f.left}, strips_[2]);
        g.RestoreScreenArea({f.top + 1, f.right}, strips_[3]);
    }

private:
    Toolkit& tk_;
    const std::string frame_;
    const TextColours colours_;
    Rect drawn_;
    std::string strips_[4];
};

}  // namespace

// The window follows the pointer as an outline of its frame until the button
// is let go; then it is put down at its new place or in its new size.
void EventLoop::MoveOrResize(bool resize, int row, int col) {
    WindowRecord* w = tk_.window.TopWindow();
    if (!w) return;
    const std::string style = Window::GetFrameStyle(w->Style);
    LiftWindow(*w, resize, style);
    const Rect frame = FollowPointer(*w, resize, {row, col}, style);
    PutWindowDown(*w, resize, frame, style);
}

// The window leaves the screen, its image kept; a resize takes its buttons
// away (the dialog adds them again).
void EventLoop::LiftWindow(const WindowRecord& w, bool resize, const std::string& style) {
    if (resize) tk_.controls.RemoveButton(0);
    PointerHidden hidden(tk_.mouse);
    tk_.window.SaveWindowImage(w.Handle);
    tk_.window.RestoreUnderWindow(w.Handle);
    if (StyleHasMark(style, kStyleShadowPos, 'S')) tk_.window.EraseShadow();
}

// The outline, in the frame's own characters in the title colour, follows
// the pointer while the button is held; the frame rectangle where it was let
// go.
Rect EventLoop::FollowPointer(const WindowRecord& w, bool resize, Point pressed,
                              const std::string& style) {
    Mouse& mouse = tk_.mouse;
    const Rect start = w.Interior().Outset();
    const Rect limits = PointerLimits(w, resize, pressed);
    mouse.LimitMousePointer(limits.top, limits.left, limits.bottom, limits.right);

    FrameOutline outline(tk_, style.substr(0, 9), {w.TitleFore, w.Back});
    outline.DrawAt(start);
    int r = pressed.row, c = pressed.column;
    bool down = true, other = false;
    while (down) {
        mouse.ReadMouse(r, c, down, other);
        const Rect next = OutlineAt(start, resize, limits, pressed, {r, c});
        if (next == outline.Drawn()) continue;
        outline.Erase();
        outline.DrawAt(next);
    }
    outline.Erase();
    return outline.Drawn();
}

// The window at the frame rectangle: moved, its image put back there, or
// resized, its frame drawn anew without clearing the interior (the dialog
// redraws it), with title and shadow. The pointer is free again and the hot
// spots follow the window.
void EventLoop::PutWindowDown(WindowRecord& w, bool resize, Rect frame, const std::string& style) {
    Window& win = tk_.window;
    Mouse& mouse = tk_.mouse;
    mouse.HideMousePointer();
    if (resize) {
        win.RestoreUnderWindow(w.Handle);
        w.Bottom = static_cast<int16_t>(frame.bottom - 1);
        w.Right = static_cast<int16_t>(frame.right - 1);
        win.SaveUnderWindow(w.Handle);
        tk_.general.DrawFrame(frame, {w.Fore, w.Back}, style.substr(0, 9), false);
        win.DrawWindowTitle();
    } else {
        w.Top = static_cast<int16_t>(frame.top + 1);
        w.Left = static_cast<int16_t>(frame.left + 1);
        w.Bottom = static_cast<int16_t>(frame.bottom - 1);
        w.Right = static_cast<int16_t>(frame.right - 1);
        win.SaveUnderWindow(w.Handle);
        win.RestoreWindowImage(w.Handle);
    }
    win.ScreenBuffers[static_cast<size_t>(w.Handle)][2].clear();
    if (StyleHasMark(style, kStyleShadowPos, 'S')) win.CastShadow();
    mouse.ShowMousePointer();
    mouse.LimitMousePointer(1, 1, 25, 80);
    BuildHotSpotLists();
}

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
        if (const int code = tk_.editor.HandleKey(key)) SetEvent(code);
        return;
    }
    int code = 0;
    if (keys::IsExtended(key))
        code = ExtendedEvent(static_cast<uint8_t>(key[1]));
    else if (key.size() == 1)
        code = CharacterEvent(keys::CharCode(key), fieldFocused);
    if (code == 0) return;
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
