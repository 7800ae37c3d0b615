// The field selection window and its help box.

#include "addressbook/field_selection.h"

#include "addressbook/address_file.h"
#include "addressbook/address_screen.h"
#include "core/device_services.h"
#include "core/message_box.h"
#include "toolkit/toolkit.h"

namespace addressbook {

namespace {

// Numbers of the window's buttons and press areas. The two real buttons also serve as focus
// values, next to kListFocus.
constexpr int kOkButton = 2, kCancelButton = 3, kUpArea = 4, kListArea = 5, kDownArea = 6;
constexpr int kListFocus = 0;
constexpr int kFirstListRow = 2, kListColumn = 8, kLineWidth = 20;

// One run of the selection window. The order, count and result are references to the caller's
// variables, so each mark is written there at once and not only on "OK".
class Selection {
public:
    Selection(toolkit::Toolkit& tk, FieldOrderList& order, int16_t& count, int16_t& result)
        : tk_(tk), order_(order), count_(count), result_(result) {}
    void Run(const std::string& title, const std::function<void()>& openHelp);

private:
    void Open(const std::string& title);
    void Draw();
    void Toggle();
    void MoveCursor(int line) { cursor_ = std::clamp(line, 1, ADDRESS_FIELD_COUNT); }
    // The focus moves on; "Cancel" shows as the default while it has the
    // focus, "OK" otherwise.
    void FocusOn(int focus) {
        // Exactly one of the two buttons is the default from the start, so flipping both swaps
        // them. The test avoids a flip when the focus moves between the list and "OK", where the
        // default stays the same.
        focus_ = focus;
        const int wanted = focus_ == kCancelButton ? kCancelButton : kOkButton;
        if (tk_.controls.GetButtonState(wanted) != toolkit::kStateDefault) {
            tk_.controls.FlipButton(kOkButton);
            tk_.controls.FlipButton(kCancelButton);
        }
    }
    // false when the selection is done.
    bool Act(int code);
    // A press on a list line stays visible for the next read; unless the
    // button is let go first, one click would toggle the field back.
    void WaitForRelease() {
        // left starts as true so that the mouse is read at least once.
        int row = 0, column = 0;
        bool left = true, right = false;
        while (left) tk_.mouse.ReadMouse(row, column, left, right);
    }

    toolkit::Toolkit& tk_;
    FieldOrderList& order_;
    int16_t& count_;
    int16_t& result_;
    int cursor_ = 1;
    int focus_ = kOkButton;
};

void Selection::Open(const std::string& title) {
    toolkit::Window& w = tk_.window;
    const int handle = w.FindFreeWindowHandle();
    w.PushWindow(handle, toolkit::Rect{4, 34, 22, 67}, w.StandardColours(), 15, toolkit::kModalWindow,
                 toolkit::FrameKind::Single, title);
    w.DrawWindowRule(18);
    toolkit::Controls& c = tk_.controls;
    c.AddButton(kOkButton, toolkit::kStateDefault, "OK", toolkit::Rect{19, 6, 19, 11},
                toolkit::ButtonKind::Command);
    c.AddButton(kCancelButton, toolkit::kStateNormal, "Cancel", toolkit::Rect{19, 20, 19, 29},
                toolkit::ButtonKind::Command);
    c.AddButton(kUpArea, 1, "", toolkit::Rect{1, 8, 1, 27}, toolkit::ButtonKind::HotPress);
    // The area covers rows 2 to 15, one for each of the fourteen fields, and one column more than
    // the text on either side.
    c.AddButton(kListArea, 1, "", toolkit::Rect{kFirstListRow, 7, kFirstListRow + 13, 28},
                toolkit::ButtonKind::HotPress);
    c.AddButton(kDownArea, 1, "", toolkit::Rect{16, 8, 16, 27}, toolkit::ButtonKind::HotPress);
}

void Selection::Draw() {
    // Drawing goes to whichever window is on top, so the selection must be raised above the help
    // box before the list is drawn again.
    const toolkit::WindowRecord* w = tk_.window.TopWindow();
    if (!w) return;
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) {
        // Padding to 20 blanks out a rank that was shown before and is now gone.
        const std::string line = FitText(SelectionLine(k, order_[static_cast<size_t>(k - 1)]), kLineWidth);
        const bool atCursor = k == cursor_;
        // Window rows and columns count from 1, and Top and Left are the screen position of the
        // first, hence one less: field 1 stands in window row 2, screen row Top + 1. The cursor
        // line swaps the two colours.
        tk_.window.PutScreenText(w->Top + kFirstListRow + k - 2, w->Left + kListColumn - 1, line,
                                 atCursor ? w->TextBack : w->TextFore,
                                 atCursor ? w->TextFore : w->TextBack);
    }
}

// Marks the field under the cursor with the next rank, or unmarks it and moves the higher ranks
// down, so that the ranks stay 1 to count without gaps. With fields 1, 3 and 5 ranked 1, 2 and 3,
// unmarking field 1 leaves field 3 with rank 1 and field 5 with rank 2.
void Selection::Toggle() {
    int16_t& rank = order_[static_cast<size_t>(cursor_ - 1)];
    if (rank == 0) {
        rank = ++count_;
    } else {
        // rank refers into the list and is cleared next, so the old value is kept for the
        // comparison. If it was the highest rank, the lowered count is below it and nothing needs
        // to move.
        const int16_t r = rank;
        rank = 0;
        --count_;
        if (count_ >= r)
            for (int16_t& other : order_)
                if (other > r) --other;
    }
    // Drawn here as well as in Run, because a mouse click waits for the release before Run gets to
    // draw, and the mark should show meanwhile.
    Draw();
}

bool Selection::Act(int code) {
    using namespace toolkit;
    switch (code) {
    case EVENT_BUTTON:
        switch (tk_.events.TakeDialogEvent(kTakeButton)) {
        case kOkButton: return false;
        case kCancelButton: result_ = -1; return false;
        case kUpArea: MoveCursor(cursor_ - 1); break;
        case kDownArea: MoveCursor(cursor_ + 1); break;
        case kListArea:
            // The row of the press serves directly as the line number; MoveCursor keeps it within
            // 1 to 14.
            MoveCursor(tk_.events.TakeDialogEvent(kTakeRow));
            Toggle();
            core::WaitTicks(tk_.machine, 3);
            WaitForRelease();
            break;
        default: break;
        }
        break;
    case EVENT_ESCAPE: result_ = -1; return false;
    case EVENT_ENTER:
        // Enter counts as "OK" from the list too; only the focus on "Cancel" turns it into a
        // cancel.
        if (focus_ == kCancelButton) result_ = -1;
        return false;
    case EVENT_TAB:
    case EVENT_RIGHT:
        // Forward the focus goes list, "OK", "Cancel" and back to the list; the backward keys
        // below take the same round in reverse.
        FocusOn(focus_ == kListFocus ? kOkButton : focus_ == kOkButton ? kCancelButton : kListFocus);
        break;
    case EVENT_BACK_TAB:
    case EVENT_LEFT:
        FocusOn(focus_ == kListFocus ? kCancelButton : focus_ == kCancelButton ? kOkButton : kListFocus);
        break;
    case EVENT_SPACE: Toggle(); break;
    case EVENT_UP: MoveCursor(cursor_ - 1); break;
    case EVENT_DOWN: MoveCursor(cursor_ + 1); break;
    case EVENT_HOME:
    case EVENT_PAGE_UP: MoveCursor(1); break;
    case EVENT_END:
    case EVENT_PAGE_DOWN: MoveCursor(ADDRESS_FIELD_COUNT); break;
    default: break;
    }
    return true;
}

void Selection::Run(const std::string& title, const std::function<void()>& openHelp) {
    // Any earlier choice of the caller is wiped here. After a cancel the order and count keep what
    // was marked until then, so the caller must look at the result before using them.
    count_ = 0;
    result_ = 0;
    order_.fill(0);
    Open(title);
    Draw();
    // The handle is taken before the help box opens, while the selection is still the top window;
    // RaiseWindow needs it to bring the selection back in front.
    const int handle = tk_.window.GetTopWindowHandle();
    if (openHelp)
        openHelp();
    else
        ShowFieldSelectionHelp(tk_);
    tk_.window.RaiseWindow(handle);
    for (;;) {
        int cursor = 0, mode = 0;
        tk_.events.RunWindowEvents(focus_, 0, cursor, mode);
        if (!Act(tk_.events.TakeDialogEvent(0))) break;
        Draw();
    }
    // "OK" with no field marked ends like a cancel, so a result of 0 promises at least one rank.
    if (count_ == 0) result_ = -1;
    tk_.window.PopWindow(0);
}

}  // namespace

std::string SelectionLine(int field, int16_t rank) {
    std::string line(FieldInfo(field).selectionLabel);
    if (rank != 0) line.append(" ").append(std::to_string(rank));
    return line;
}

void SelectFieldOrder(toolkit::Toolkit& tk, FieldOrderList& fieldOrder, const std::string& title,
                      int16_t& count, int16_t& result, const std::function<void()>& openHelp) {
    Selection selection(tk, fieldOrder, count, result);
    selection.Run(title, openHelp);
}

void ShowFieldSelectionHelp(toolkit::Toolkit& tk) {
    const int handle = tk.window.FindFreeWindowHandle();
    // Without a free window the help is left out and the selection goes on alone.
    if (handle == 0) return;
    tk.window.PushWindow(handle, toolkit::Rect{5, 3, 11, 30},
                         core::GetSchemeWhiteOnLightGreen(tk.shared), 15, toolkit::kPlainWindow,
                         toolkit::FrameKind::Single, "");
    const char* lines[] = {"Indicate with space-bar or", "mouse, which fields need",
                           "to be selected/deselected.", "The order of selecting",
                           "determines the rank."};
    int row = 2;
    for (const char* line : lines) WriteAt(tk, row++, 2, line);
}

}  // namespace addressbook
