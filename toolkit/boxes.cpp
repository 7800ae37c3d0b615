/*
 * Runs two kinds of modal box, a scrolling pick list and a message with up to three buttons. Both
 * take a free window handle, push a window, confirm that it became the top one, add numbered
 * buttons, and then loop over dialog events until the result is no longer negative. The window is
 * popped after that loop, so a new way out has to set the result instead of returning. The public
 * PickFromList and ShowNoticeBox overloads only prepare arguments for these two loops.
 */
#include "toolkit/boxes.h"

#include <algorithm>
#include <cctype>

#include "toolkit/colour_schemes.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

constexpr int kBoxTitleFore = 15;

// a / b rounded to the nearest integer, halves to the even one (a >= 0, b > 0).
int RoundHalfEven(long a, long b) {
    long q = a / b;
    const long twice = 2 * (a % b);
    // An exact half goes up only when q is odd: 5 / 2 stays 2, while 7 / 2 goes from 3 to 4.
    if (twice > b || (twice == b && (q & 1))) ++q;
    return static_cast<int>(q);
}

std::string Upper(std::string s) {
    // toupper is undefined for negative values, so characters above 127 must pass through unsigned
    // char.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// ---- List box ----

// Buttons of the list box.
constexpr int kListScrollBar = 1, kListOk = 2, kListCancel = 3, kListLineUp = 4, kListLines = 5,
              kListLineDown = 6;
// JumpTo turns a scroll bar position from 1 to 10 into an item, and DrawPage does the reverse.
constexpr int kThumbPositions = 10;

// The order is the Tab order, since MoveFocus steps through the numeric values.
enum class ListFocus { List, Ok, Cancel };

// Items are numbered from 1. The toolkit and the item callback are held by reference and must
// outlive Run.
class ListBox {
public:
    ListBox(Toolkit& tk, const ListLines& items, int count, int width)
        : tk_(tk), items_(items), count_(count), width_(width) {}

    int Run(int scheme);

private:
    // With top_ 3 and line_ 2 this is item 4. An empty list still gives 1, so Run checks count_
    // before returning it.
    int Selected() const { return top_ + line_ - 1; }
    void LineUp();
    void LineDown();
    void PageUp();
    void PageDown();
    void JumpTo(int position);
    void SelectLine(int row);
    void DrawPage();
    void ShowFocus();
    void MoveFocus(int step);

    Toolkit& tk_;
    const ListLines& items_;
    const int count_;
    const int width_;
    // top_ is the item on the first row and line_ the highlighted row, both counted from 1.
    int top_ = 1, line_ = 1;
    ListFocus focus_ = ListFocus::Ok;
    int fore_ = 0, back_ = 7;
};

void ListBox::LineUp() {
    // On the first row the page scrolls instead of the highlight; at item 1 both stay put.
    if (--line_ < 1) {
        top_ = std::max(1, top_ - 1);
        line_ = 1;
    }
}

void ListBox::LineDown() {
    if (count_ > kListPageLines) {
        if (++line_ > kListPageLines) {
            line_ = kListPageLines;
            // Scrolls only while an item lies below the page, so a long list never shows a partly
            // empty last page.
            if (top_ + kListPageLines <= count_) ++top_;
        }
    } else if (line_ + 1 <= count_) {
        ++line_;
    }
}

void ListBox::PageUp() {
    top_ -= kListPageLines;
    // The highlighted row is kept unless the page would start before item 1; then item 1 is
    // selected.
    if (top_ < 1) top_ = 1, line_ = 1;
}

void ListBox::PageDown() {
    if (count_ > kListPageLines) {
        top_ += kListPageLines;
        if (top_ > count_ - (kListPageLines - 1)) {
            top_ = count_ - (kListPageLines - 1);
            line_ = kListPageLines;
        }
    } else {
        // A list that fits on one page never scrolls, so Page Down goes to its last item, or to
        // row 1 if it is empty.
        line_ = std::max(1, count_);
    }
}

void ListBox::JumpTo(int position) {
    if (count_ < 1) return;
    // Positions between the ends are proportional: position 5 of 45 items is 22.5, rounded to item
    // 22. In a list of 2, position 2 rounds to 0, which the clamp below lifts to 1.
    int target = position <= 1 ? 1
                 : position >= kThumbPositions
                     ? count_
                     : RoundHalfEven(long(count_) * position, kThumbPositions);
    target = std::clamp(target, 1, count_);
    // A target already on the page only moves the highlight. One above the page becomes its first
    // row, one below it the last row.
    if (target < top_) {
        top_ = target;
        line_ = 1;
    } else if (target > top_ + kListPageLines - 1) {
        line_ = kListPageLines;
        top_ = target - (kListPageLines - 1);
    } else {
        line_ = target - top_ + 1;
    }
}

void ListBox::SelectLine(int row) {
    if (row < 1 || row > kListPageLines) return;
    // A row below the last item selects that item: with 3 items and top_ 1, row 5 gives 3.
    line_ = std::min(row, std::max(1, count_ - top_ + 1));
}

void ListBox::DrawPage() {
    const WindowRecord* w = tk_.window.TopWindow();
    if (!w) return;
    for (int i = 1; i <= kListPageLines; ++i) {
        const int item = top_ + i - 1;
        // These rows need no erasing, because top_ stays 1 in a list shorter than a page and
        // longer lists always fill the page.
        if (item > count_) continue;
        std::string text(items_(item).substr(0, static_cast<size_t>(width_ + 1)));
        // Padding gives the highlight an even width and wipes longer text left by the previous
        // page.
        text.resize(static_cast<size_t>(width_ + 1), ' ');
        const bool selected = i == line_;
        tk_.window.PutScreenText(w->Top + i, w->Left + 7, text, selected ? back_ : fore_,
                                 selected ? fore_ : back_);
    }
    // The first item is set apart because the ratio would misplace it: in a list of 2 it gives 10
    // / 2 = 5, mid-bar. Item 22 of 45 gives 220 / 45, rounded to 5, the position that JumpTo maps
    // back to 22.
    const int thumb =
        (Selected() == 1 && top_ == 1)
            ? 1
            : std::clamp(RoundHalfEven(long(Selected()) * kThumbPositions, std::max(1, count_)), 1,
                         kThumbPositions);
    tk_.controls.ChangeButtonState(kListScrollBar, thumb);
}

void ListBox::ShowFocus() {
    const bool onCancel = focus_ == ListFocus::Cancel;
    // OK also shows as default while the list has the focus, since Enter then takes the selected
    // item.
    tk_.controls.ChangeButtonState(kListOk, onCancel ? kStateNormal : kStateDefault);
    tk_.controls.ChangeButtonState(kListCancel, onCancel ? kStateDefault : kStateNormal);
}

void ListBox::MoveFocus(int step) {
    // Adding 3 keeps the remainder from going negative: a step back from List is (0 - 1 + 3) % 3 =
    // 2, Cancel.
    const int n = (static_cast<int>(focus_) + step + 3) % 3;
    focus_ = static_cast<ListFocus>(n);
    ShowFocus();
}

// Returns the chosen item number, or 0 for a cancel, an empty list or a window that did not open.
int ListBox::Run(int scheme) {
    Window& win = tk_.window;
    const int handle = win.FindFreeWindowHandle();
    if (handle == 0) return 0;
    const ColourSet colours = scheme == 1   ? win.StandardColours()
                              : scheme == 2 ? GetSchemeWhiteOnMagenta(tk_.shared)
                                            : GetSchemeBlackOnWhite(tk_.shared);
    fore_ = colours.frameFore;
    back_ = colours.frameBack;

    // Centres the box on 80 columns: width_ 55 leaves 11, halved to 5.5 and rounded to 6, so the
    // right edge is 75.
    const int left = RoundHalfEven(80 - (width_ + 14), 2);
    win.PushWindow(handle, Rect{4, left, 20, left + width_ + 14}, colours, kBoxTitleFore,
                   kModalWindow, FrameKind::Single, "");
    if (win.GetTopWindowHandle() != handle) return 0;

    Controls& c = tk_.controls;
    const int w = width_;
    win.DrawInnerFrame(1, 6, 14, w + 10);
    c.AddButton(kListScrollBar, 1, "", Rect{2, w + 10, 13, w + 10}, ButtonKind::VScroll);
    c.AddButton(kListOk, kStateDefault, "OK", Rect{16, 6, 16, 11}, ButtonKind::Command);
    c.AddButton(kListCancel, kStateNormal, "Cancel", Rect{16, w + 1, 16, w + 10},
                ButtonKind::Command);
    c.AddButton(kListLineUp, 1, "", Rect{1, 8, 1, w + 8}, ButtonKind::HotPress);
    c.AddButton(kListLines, 1, "", Rect{2, 7, 13, w + 9}, ButtonKind::HotPress);
    c.AddButton(kListLineDown, 1, "", Rect{14, 8, 14, w + 8}, ButtonKind::HotPress);
    DrawPage();

    EventLoop& events = tk_.events;
    int result = -1;
    while (result < 0) {
        const int focusButton = focus_ == ListFocus::Ok       ? kListOk
                                : focus_ == ListFocus::Cancel ? kListCancel
                                                              : 0;
        int cursor = 0, mode = kEditNormal;
        events.RunWindowEvents(focusButton, 0, cursor, mode);
        const int code = events.TakeDialogEvent(0);
        const int before = Selected(), beforeTop = top_;
        const int ok = count_ >= 1 ? Selected() : 0;
        switch (code) {
        case EVENT_BUTTON:
            switch (events.TakeDialogEvent(kTakeButton)) {
            case kListOk: result = ok; break;
            case kListCancel: result = 0; break;
            case kListLineUp: LineUp(); break;
            case kListLineDown: LineDown(); break;
            case kListLines: SelectLine(events.TakeDialogEvent(kTakeRow)); break;
            case kListScrollBar: {
                const int p = events.TakeDialogEvent(kTakePosition);
                // -1 and -2 move by one line; other values are thumb positions.
                if (p == -1)
                    LineUp();
                else if (p == -2)
                    LineDown();
                else
                    JumpTo(p);
                break;
            }
            default: break;
            }
            break;
        case EVENT_ENTER:
        case EVENT_SPACE: result = focus_ == ListFocus::Cancel ? 0 : ok; break;
        case EVENT_ESCAPE: result = 0; break;
        case EVENT_TAB:
        case EVENT_RIGHT: MoveFocus(+1); break;
        case EVENT_BACK_TAB:
        case EVENT_LEFT: MoveFocus(-1); break;
        case EVENT_UP: LineUp(); break;
        case EVENT_DOWN: LineDown(); break;
        case EVENT_PAGE_UP: PageUp(); break;
        case EVENT_PAGE_DOWN: PageDown(); break;
        case EVENT_HOME: JumpTo(1); break;
        case EVENT_END: JumpTo(kThumbPositions); break;
        default: break;
        }
        if (result < 0 && (Selected() != before || top_ != beforeTop)) DrawPage();
    }
    win.PopWindow(handle);
    return result;
}

}  // namespace

// Returns nothing if the box could not be shown, 0 for Escape without a Cancel button, otherwise
// the button number from 1. The defaults filled in below are written back to the caller's strings.
std::optional<int> Boxes::RunButtonBox(const ButtonBoxLayout& layout, std::string& b1,
                                       std::string& b2, std::string& b3) {
    const Rect& r = layout.interior;
    if (!(r.top > 1 && r.bottom < 26 && r.left > 0 && r.right < 81)) return std::nullopt;
    if (b1.empty()) {
        b1 = "OK";
        b2.clear();
        b3.clear();
    }
    // Buttons are filled from the left without holes, which the count n below relies on.
    if (b2.empty()) b3.clear();

    Window& win = tk_.window;
    const int handle = win.FindFreeWindowHandle();
    if (handle == 0) return std::nullopt;

    // Button texts as the button table holds them.
    std::string texts[3] = {b1.substr(0, kButtonTextLength), b2.substr(0, kButtonTextLength),
                            b3.substr(0, kButtonTextLength)};
    const int n = texts[2].empty() ? (texts[1].empty() ? 1 : 2) : 3;
    int lengths[3] = {0, 0, 0}, needed = 3;
    for (int i = 0; i < n; ++i) {
        lengths[i] = static_cast<int>(texts[i].size());
        // A button takes its text plus 4 columns, and the rest guarantees gaps of at least 3. OK
        // and Cancel need 3 + 9 + 13 = 25, and at that width the gap is (25 - 8 - 8) / 3 = 3.
        needed += lengths[i] + 7;
    }
    const int width = r.right - r.left + 1, height = r.bottom - r.top + 1;
    if (width < needed || height < 3) return std::nullopt;

    win.PushWindow(handle, r, layout.colours, kBoxTitleFore, kModalWindow, FrameKind::Single, "");
    if (win.GetTopWindowHandle() != handle) return std::nullopt;

    win.DrawWindowRule(height - 1);
    // The added bar ends the last line. Without it find would return npos, npos + 1 wraps to 0,
    // and erase would remove nothing, so the loop would never finish.
    std::string rest = layout.text + "|";
    while (!rest.empty()) {
        const size_t bar = rest.find('|');
        win.WriteInWindow(layout.mode, rest.substr(0, bar));
        rest.erase(0, bar + 1);
    }

    // Equal gaps before and between the buttons; what is left stays at the right.
    const int gap = (width - lengths[0] - lengths[1] - lengths[2] - 4 * n) / (n + 1);
    int column = gap + 1;
    for (int i = 0; i < n; ++i) {
        tk_.controls.AddButton(i + 1, i == 0 ? kStateDefault : kStateNormal, texts[i],
                               Rect{height, column, height, column + lengths[i] + 3},
                               ButtonKind::Command);
        column += gap + lengths[i] + 4;
    }

    EventLoop& events = tk_.events;
    int focus = 1, result = -1;
    auto moveFocus = [&](int step) {
        tk_.controls.ChangeButtonState(focus, kStateNormal);
        // Focus counts from 1, so it is shifted to 0 for the wrap: with three buttons, a step back
        // from 1 gives 3.
        focus = (focus - 1 + step + n) % n + 1;
        tk_.controls.ChangeButtonState(focus, kStateDefault);
    };
    while (result < 0) {
        int cursor = 0, mode = kEditNormal;
        events.RunWindowEvents(focus, 0, cursor, mode);
        switch (events.TakeDialogEvent(0)) {
        case EVENT_BUTTON: {
            const int b = events.TakeDialogEvent(kTakeButton);
            if (b >= 1 && b <= n) result = b;
            break;
        }
        case EVENT_ENTER:
        case EVENT_SPACE: result = focus; break;
        case EVENT_TAB: moveFocus(+1); break;
        case EVENT_BACK_TAB: moveFocus(-1); break;
        case EVENT_RIGHT:
            if (layout.arrowsMoveFocus) moveFocus(+1);
            break;
        case EVENT_LEFT:
            if (layout.arrowsMoveFocus) moveFocus(-1);
            break;
        case EVENT_ESCAPE:
            // Escape counts as pressing a button labelled Cancel in any letter case, so callers
            // get that button's number instead of 0.
            result = 0;
            for (int i = 0; i < n; ++i)
                if (Upper(texts[i]) == "CANCEL") result = i + 1;
            break;
        default: break;
        }
    }
    win.PopWindow(handle);
    return result;
}

int Boxes::ShowNoticeBox(TextMode mode, const std::string& text, Rect interior, std::string& b1,
                         std::string& b2, std::string& b3) {
    const ButtonBoxLayout layout{mode, text, interior, ColourSet{0, 7, 0, 7}, false};
    // A box that could not be shown also gives 0, so callers cannot tell it from Escape.
    return RunButtonBox(layout, b1, b2, b3).value_or(0);
}

int Boxes::ShowNoticeBox(TextMode mode, const std::string& text, Rect interior,
                         const std::string& b1, const std::string& b2, const std::string& b3) {
    // Works on copies, since the other overload may fill in or clear the button texts.
    std::string t1 = b1, t2 = b2, t3 = b3;
    return ShowNoticeBox(mode, text, interior, t1, t2, t3);
}

int Boxes::PickFromList(const std::vector<std::string>& items, int count, int& width, int scheme) {
    // The caller's width is updated to the value in use.
    width = std::clamp(width, 14, 55);
    // The lookup below indexes without a check, so count must not exceed the vector's size.
    count = std::clamp(count, 0, static_cast<int>(items.size()));
    const ListLines lines = [&items](int i) {
        return std::string_view(items[static_cast<size_t>(i - 1)]);
    };
    return ListBox(tk_, lines, count, width).Run(scheme);
}

int Boxes::PickFromList(const ListLines& items, int count, int width, int scheme) {
    width = std::clamp(width, 14, 55);
    // Here count cannot be checked against the source, so the callback must serve every number
    // from 1 to count.
    return ListBox(tk_, items, std::max(count, 0), width).Run(scheme);
}

int Boxes::PickFromList(const std::vector<std::string>& items, int count, const int& width,
                        int scheme) {
    // The non-const copy selects the overload taking int&; passing width itself would call this
    // function again without end.
    int w = width;
    return PickFromList(items, count, w, scheme);
}

}  // namespace toolkit
