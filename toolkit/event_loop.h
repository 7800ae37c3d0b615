#pragma once
// The window event loop: where a dialog waits for the user. A dialog calls
// RunWindowEvents with the focused button and edit field; the call shows the
// desktop clock, edits the focused field, handles clicks on the top window's
// controls, moves and resizes the window with the mouse, and returns when
// something happened that the dialog must answer. The dialog then takes the
// event with TakeDialogEvent(0) and asks for its details.

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/window_types.h"

namespace toolkit {

class Toolkit;
struct WindowRecord;

struct DialogEventRecord {
    int16_t EditField = 0;     // the edit field clicked (event 2)
    int16_t ClosedWindow = 0;  // the window whose close box was clicked (event 4)
    int16_t Button = 0;        // the button or hot area clicked (event 1)
    int16_t OtherWindow = 0;   // the window clicked (event 3)
    int16_t Code = 0;          // the event code
    int16_t Position = 0;      // scroll bar: -1 first arrow, -2 second arrow, else track position
    int16_t Row = 0, Column = 0;  // click inside a kind-4 hot area, from 1
};

// Event codes.
constexpr int EVENT_BUTTON = 1;
constexpr int EVENT_EDIT_FIELD = 2;
constexpr int EVENT_OTHER_WINDOW = 3;
constexpr int EVENT_CLOSE_BOX = 4;
constexpr int EVENT_RESIZED = 5;
constexpr int EVENT_ENTER = 6;
constexpr int EVENT_TAB = 7;
constexpr int EVENT_BACK_TAB = 8;
constexpr int EVENT_ESCAPE = 9;
constexpr int EVENT_UP = 10;
constexpr int EVENT_DOWN = 11;
constexpr int EVENT_LEFT = 12;
constexpr int EVENT_RIGHT = 13;
constexpr int EVENT_SPACE = 14;
constexpr int EVENT_MOVED = 15;
constexpr int EVENT_HOME = 16;
constexpr int EVENT_END = 17;
constexpr int EVENT_PAGE_UP = 18;
constexpr int EVENT_PAGE_DOWN = 19;
constexpr int EVENT_MENU = 20;
constexpr int EVENT_INSERT_TOGGLED = 21;
constexpr int EVENT_CTRL_A = 22;
constexpr int EVENT_CTRL_N = 23;
constexpr int EVENT_CTRL_D = 24;
constexpr int EVENT_CTRL_Y = 25;
constexpr int EVENT_CTRL_S = 26;
constexpr int EVENT_CTRL_P = 27;
constexpr int EVENT_CTRL_X = 28;
constexpr int EVENT_CTRL_V = 29;
constexpr int EVENT_CTRL_F1 = 30;
constexpr int EVENT_CTRL_W = 31;

// Numbers for TakeDialogEvent after the event was taken with 0.
constexpr int kTakeButton = 1;
constexpr int kTakeEditField = 2;
constexpr int kTakeOtherWindow = 3;
constexpr int kTakeRow = 17;
constexpr int kTakeColumn = 18;
constexpr int kTakePosition = 19;

// One place on the screen the mouse acts on.
struct HotSpot {
    int firstRow = 0, lastRow = 0, firstCol = 0, lastCol = 0;
    int type = 0;  // the event it stands for: 1, 2, 4, 5 or 15
    int id = 0;    // button or field id; the window handle for the close box
    ButtonKind kind{};  // the button kind (type 1)
};

constexpr int kHotSpotListSize = 22;

struct HotSpotList {
    std::array<HotSpot, kHotSpotListSize> spots{};
    int count = 0;
    // Controls past the list's room get no entry, so the mouse does not reach them.
    void Add(const HotSpot& s) {
        if (count < kHotSpotListSize) spots[static_cast<size_t>(count++)] = s;
    }
    // The first entry holding the position, nullptr when none does.
    const HotSpot* Find(int row, int col) const;
};

class EventLoop {
public:
    explicit EventLoop(Toolkit& tk) : tk_(tk) {}
    EventLoop(const EventLoop&) = delete;
    EventLoop& operator=(const EventLoop&) = delete;

    // button, field: the ids with the focus (0 for none). cursor and mode:
    // the focused field's cursor offset and editing mode, in and out.
    void RunWindowEvents(int button, int field, int& cursor, int& mode);
    void RunWindowEvents(DialogFocus& focus) {
        RunWindowEvents(focus.button, focus.field, focus.cursor, focus.mode);
    }
    // 0: takes the pending event and gives its code; 1, 2, 3, 17, 18, 19:
    // the taken event's Button, EditField, OtherWindow, Row, Column, Position.
    int TakeDialogEvent(int n);

    DialogEventRecord PendingDialogEvent;
    DialogEventRecord CurrentDialogEvent;
    // The hot-spot lists of the call that runs (built when it starts and
    // after a move).
    HotSpotList PressList;
    HotSpotList ReleaseList;

private:
    void BuildHotSpotLists();
    void SetEvent(int code);
    void ShowCursorOnButton(int id);
    void HandleMouse(bool fieldFocused, int button);
    void ReleaseAt(int row, int col);
    void PressAction(const HotSpot& spot, int row, int col);
    void PressCommandButton(int id);
    void GiveBackPressedButton();
    void MoveOrResize(bool resize, int row, int col);
    void LiftWindow(const WindowRecord& w, bool resize, const std::string& style);
    Rect FollowPointer(const WindowRecord& w, bool resize, Point pressed, const std::string& style);
    void PutWindowDown(WindowRecord& w, bool resize, Rect frame, const std::string& style);
    std::string ReadKey(bool modal);
    void HandleKey(const std::string& key, bool fieldFocused);

    Toolkit& tk_;
    bool eventSet_ = false;
    int pressedButton_ = 0;  // the command button shown pressed, 0 for none
    int pressedSavedState_ = 0;
};

}  // namespace toolkit
