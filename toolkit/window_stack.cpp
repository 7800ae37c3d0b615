// The window stack: opening, closing and raising windows, their frames,
// titles and shadows, and the saved screen areas under and of each window.

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

// Single and double line frames (corners, edges, fill) and their dividers.
const char kSingleFrame[] = "\xDA\xC4\xBF\xB3 \xB3\xC0\xC4\xD9\xC3\xC4\xB4";
const char kDoubleFrame[] = "\xC9\xCD\xBB\xBA \xBA\xC8\xCD\xBC\xCC\xCD\xB9";

// Positions are 1-based, hence the - 1 on each index. The marks overwrite characters of the frame
// already in the string, so the frame must be copied in before this runs.
void PutFeatureMarks(std::string& style, int features) {
    if (features & kStyleMovable) style[kStyleMoveBarPos - 1] = kMoveBarChar;
    if (features & kStyleClosable) style[kStyleCloseBoxPos - 1] = '=';
    if (features & kStyleSizable) style[kStyleResizePos - 1] = '+';
}

}  // namespace

// The range test comes first, so any number may be passed in. The top handle's values 0 and -1,
// meaning no window, fail here without touching the table.
bool Window::IsOpen(int handle) const {
    return handle >= 1 && handle <= kWindowSlots && WindowTable[handle].Handle != -1;
}

// Places count from 1 at the bottom of the stack, which leaves 0 free to mean that the handle is
// not stacked.
int Window::StackPosition(int handle) const {
    for (int i = 1; i <= WindowDepth; ++i)
        if (WindowStack[i] == handle) return i;
    return 0;
}

WindowRecord* Window::TopWindow() {
    return IsOpen(TopWindowHandle) ? &WindowTable[TopWindowHandle] : nullptr;
}

const WindowRecord* Window::TopWindow() const {
    return IsOpen(TopWindowHandle) ? &WindowTable[TopWindowHandle] : nullptr;
}

std::string Window::TopStyleString() const {
    const WindowRecord* w = TopWindow();
    return w ? GetFrameStyle(w->Style) : std::string(kStyleStringLength, ' ');
}

void Window::PutScreenText(int row, int column, const std::string& text, int fore, int back) {
    if (row < 1 || row > 25 || column > 80 || text.empty()) return;
    std::string part = text;
    // A text starting left of the screen loses the characters that fall outside it: "ABCDE" at
    // column -1 drops two and prints "CDE" at column 1.
    if (column < 1) {
        const size_t drop = static_cast<size_t>(1 - column);
        if (drop >= part.size()) return;
        part.erase(0, drop);
        column = 1;
    }
    // Cut at column 80; from column 78 on, at most three characters remain.
    part.resize(std::min(part.size(), static_cast<size_t>(80 - column + 1)));
    tk_.mouse.HideMousePointer();
    tk_.console.Color(fore, back);
    tk_.console.Locate(row, column);
    tk_.console.Print(part);
    tk_.mouse.ShowMousePointer();
}

// Builds the string that drives drawing and hit marks from the numeric code. The sign is dropped
// because it only marks a modal window. Codes outside the listed ranges, kStyleNone among them,
// get no frame and no feature marks but keep the shadow and title marks.
std::string Window::GetFrameStyle(int styleCode) {
    const int code = std::abs(styleCode);
    std::string style(kStyleStringLength, ' ');
    style[kStyleShadowPos - 1] = 'S';
    style[kStyleTitlePos - 1] = 'T';
    if (code >= 1 && code <= 7) {
        PutFeatureMarks(style, code);
    } else if (code >= 8 && code <= 15) {
        style.replace(0, 12, kSingleFrame, 12);
        // Taking off the frame part leaves the feature bits 0 to 7. Code 11, for example, is 8 +
        // 3: a single frame that is movable and closable.
        PutFeatureMarks(style, code - kStyleSingleLine);
    } else if (code >= 16 && code <= 23) {
        style.replace(0, 12, kDoubleFrame, 12);
        PutFeatureMarks(style, code - kStyleDoubleLine);
    } else if (code == kStyleSinglePlain) {
        style.replace(0, 12, kSingleFrame, 12);
        style[kStyleShadowPos - 1] = ' ';
    } else if (code == kStyleDoubleClose) {
        style.replace(0, 12, kDoubleFrame, 12);
        PutFeatureMarks(style, kStyleClosable);
        style[kStyleShadowPos - 1] = ' ';
    }
    return style;
}

// Opens a window on top of the stack. A handle or rectangle out of range returns before anything
// is changed, so a window already open under that handle stays as it was.
void Window::PushWindow(int handle, Rect interior, ColourSet colours, int titleFore,
                        WindowOptions options, FrameKind frame, const std::string& title) {
    int top = interior.top, left = interior.left, bottom = interior.bottom, right = interior.right;
    if (handle < 1 || handle > kWindowSlots) return;
    if (top > bottom) std::swap(top, bottom);
    if (left > right) std::swap(left, right);
    // The frame lies one cell outside the interior, so these limits keep it within columns 1 to 80
    // and rows 2 to 25. Row 1 is never covered by a window.
    if (!(left > 1 && top > 2 && right < 80 && bottom < 25)) return;

    // Reusing an open handle closes its old window first, so that a handle stands on the stack
    // only once and its saved screen is put back before the record is overwritten.
    PopWindow(handle);

    int code;
    if (frame == FrameKind::SinglePlain || frame == FrameKind::DoubleClose) {
        code = static_cast<int>(frame);
    } else {
        code = (options.movable ? kStyleMovable : 0) + (options.closable ? kStyleClosable : 0) +
               (options.sizable ? kStyleSizable : 0);
        if (frame == FrameKind::Single) code += kStyleSingleLine;
        if (frame == FrameKind::Double) code += kStyleDoubleLine;
        // A sum of 0 could not carry the minus sign of a modal window, so it is replaced before
        // the negation. A movable, closable, modal window with a single frame ends up as -(1 + 2 +
        // 8) = -11.
        if (code == 0) code = kStyleNone;
        if (options.modal) code = -code;
    }
    const std::string style = GetFrameStyle(code);

    tk_.mouse.HideMousePointer();
    // Only the top window has a shadow, and there is one pair of buffers for it. The old shadow
    // must go before the area under the new window is saved, or closing that window would bring
    // shaded cells back.
    if (WindowDepth > 0 && TopHasShadow()) EraseShadow();

    WindowRecord& w = WindowTable[handle];
    w.Handle = static_cast<int16_t>(handle);
    w.Top = static_cast<int16_t>(top);
    w.Left = static_cast<int16_t>(left);
    w.Bottom = static_cast<int16_t>(bottom);
    w.Right = static_cast<int16_t>(right);
    w.CursorRow = 1;
    w.CursorCol = 1;
    w.TextFore = static_cast<int16_t>(colours.textFore);
    w.TextBack = static_cast<int16_t>(colours.textBack);
    w.Fore = static_cast<int16_t>(colours.frameFore);
    w.Back = static_cast<int16_t>(colours.frameBack);
    w.TitleFore = static_cast<int16_t>(titleFore);
    w.Style = static_cast<int16_t>(code);
    w.Title = title.substr(0, kTitleLength);
    w.Title.resize(kTitleLength, ' ');

    // Needs the handle and rectangle already in the record, and must come before the frame is
    // drawn over the cells it keeps.
    SaveUnderWindow(handle);
    tk_.general.DrawFrame(top - 1, left - 1, bottom + 1, right + 1, colours.frameFore,
                          colours.frameBack, style.substr(0, 9), true);
    tk_.mouse.ShowMousePointer();

    // The title and the shadow are drawn for whichever window is on top, so the stack has to be
    // updated before them.
    TopWindowHandle = static_cast<int16_t>(handle);
    ++WindowDepth;
    WindowStack[WindowDepth] = static_cast<int16_t>(handle);

    DrawWindowTitle();
    if (StyleHasMark(style, kStyleShadowPos, 'S')) CastShadow();
}

void Window::PopWindow(int handle) {
    if (handle == 0) {
        while (WindowDepth > 0) {
            const int before = WindowDepth;
            // Taking the top entry each time means no window has to be re-stacked on the way.
            PopWindow(WindowStack[WindowDepth]);
            if (WindowDepth == before) break;  // a damaged stack entry; never loop on it
        }
        return;
    }
    if (!IsOpen(handle)) return;

    // The window must be on top before the screen under it is put back; otherwise the restore
    // would overwrite parts of the windows above. If it could not be raised, nothing is closed.
    RaiseWindow(handle);
    if (TopWindowHandle != handle) return;
    if (TopHasShadow()) EraseShadow();
    tk_.controls.RemoveEditField(0);
    tk_.controls.RemoveButton(0);

    tk_.mouse.HideMousePointer();
    RestoreUnderWindow(handle);
    ScreenBuffers[handle][1].clear();
    ScreenBuffers[handle][2].clear();
    WindowTable[handle].Handle = -1;
    WindowStack[WindowDepth] = -1;
    --WindowDepth;
    if (WindowDepth > 0) {
        TopWindowHandle = WindowStack[WindowDepth];
        // The window now on top lost its shadow when another was placed over it, so it is cast
        // afresh.
        if (TopHasShadow()) CastShadow();
    } else {
        TopWindowHandle = 0;
    }
    tk_.mouse.ShowMousePointer();
}

// Brings an open window to the top by rebuilding the screen. With the stack 1, 2, 3, raising 1
// peels off 3, 2 and 1, puts back 2 and 3, then 1, and leaves 2, 3, 1. Windows below the raised
// one are not touched.
void Window::RaiseWindow(int handle) {
    if (!IsOpen(handle) || handle == TopWindowHandle) return;
    const int pos = StackPosition(handle);
    if (pos == 0) return;

    tk_.mouse.HideMousePointer();
    if (TopHasShadow()) EraseShadow();

    // Peel the screen from the top window down to this one.
    for (int i = WindowDepth; i >= pos; --i) {
        // Working from the top down, each window is uncovered by the time its image is taken, so
        // the image is complete.
        SaveWindowImage(WindowStack[i]);
        RestoreUnderWindow(WindowStack[i]);
    }
    // Put the windows above it back in their order, each one place lower,
    // then this one on top.
    for (int i = pos + 1; i <= WindowDepth; ++i) {
        const int w = WindowStack[i];
        // What lies under a window changes with the order, so the old saved area is replaced
        // before the window is drawn again.
        SaveUnderWindow(w);
        RestoreWindowImage(w);
        ScreenBuffers[w][2].clear();
        WindowStack[i - 1] = static_cast<int16_t>(w);
    }
    SaveUnderWindow(handle);
    RestoreWindowImage(handle);
    ScreenBuffers[handle][2].clear();
    WindowStack[WindowDepth] = static_cast<int16_t>(handle);

    tk_.mouse.ShowMousePointer();
    // Set before the shadow is cast, since both the style test and the cast look at the top
    // window.
    TopWindowHandle = static_cast<int16_t>(handle);
    if (TopHasShadow()) CastShadow();
}

// Gives the lowest free handle without reserving it; the slot is taken only by PushWindow. With
// all ten in use the result is 0, which PushWindow ignores.
int Window::FindFreeWindowHandle() const {
    for (int h = 1; h <= kWindowSlots; ++h)
        if (WindowTable[h].Handle == -1) return h;
    return 0;
}

int Window::LocateWindowAt(int row, int column) const {
    // Searched from the top down, so where windows overlap the visible one is found. The frame
    // counts as part of the window, the shadow does not.
    for (int i = WindowDepth; i >= 1; --i) {
        const int h = WindowStack[i];
        if (!IsOpen(h)) continue;
        const WindowRecord& w = WindowTable[h];
        if (row >= w.Top - 1 && row <= w.Bottom + 1 && column >= w.Left - 1 &&
            column <= w.Right + 1)
            return h;
    }
    return 0;
}

int Window::GetInteriorWidth(int handle) const {
    // Both edges belong to the interior: columns 10 to 29 give 20.
    return IsOpen(handle) ? WindowTable[handle].Right - WindowTable[handle].Left + 1 : 0;
}

int Window::GetInteriorHeight(int handle) const {
    return IsOpen(handle) ? WindowTable[handle].Bottom - WindowTable[handle].Top + 1 : 0;
}

void Window::DrawWindowTitle() {
    const WindowRecord* w = TopWindow();
    if (!w || !StyleHasMark(GetFrameStyle(w->Style), kStyleTitlePos, 'T')) return;
    const std::string title = Trimmed(w->Title);
    if (title.empty()) return;

    const int width = w->Right - w->Left + 1;
    const int length = static_cast<int>(title.size());
    const std::string shown = " " + title + " ";
    if (length + 2 < width) {
        // Left - 1 + floor(W / 2 - length / 2); width - length is positive here.
        const int column = w->Left - 1 + (width - length) / 2;
        // With Left 10, width 20 and a title of 5, the column is 9 + 15 / 2 = 16; the text with
        // its two blanks covers columns 16 to 22.
        PutScreenText(w->Top - 1, column, shown, w->TitleFore, w->Back);
    } else {
        // A title that fills or exceeds the width starts at the interior's left edge and is cut
        // there, which leaves the frame's corners intact.
        PutScreenText(w->Top - 1, w->Left, shown.substr(0, static_cast<size_t>(width)),
                      w->TitleFore, w->Back);
    }
}

void Window::SaveFramedArea(int handle, int kind) {
    if (!IsOpen(handle)) return;
    const WindowRecord& w = WindowTable[handle];
    tk_.general.SaveScreenArea(w.Top - 1, w.Left - 1, w.Bottom + 1, w.Right + 1,
                               ScreenBuffers[handle][kind]);
}

void Window::RestoreFramedArea(int handle, int kind) {
    // A block starts with two size bytes, so a shorter buffer holds nothing to restore. The
    // position comes from the record, which must therefore not change between save and restore.
    if (!IsOpen(handle) || ScreenBuffers[handle][kind].size() < 2) return;
    const WindowRecord& w = WindowTable[handle];
    tk_.general.RestoreScreenArea(w.Top - 1, w.Left - 1, ScreenBuffers[handle][kind]);
}

void Window::SaveUnderWindow(int handle) { SaveFramedArea(handle, 1); }
void Window::RestoreUnderWindow(int handle) { RestoreFramedArea(handle, 1); }
void Window::SaveWindowImage(int handle) { SaveFramedArea(handle, 2); }
void Window::RestoreWindowImage(int handle) { RestoreFramedArea(handle, 2); }

void Window::CastShadow() {
    const WindowRecord* w = TopWindow();
    if (!w) return;
    // One less than the width of the right strip, which starts at Right + 2. Up to Right 77 it is
    // two columns wide, at 78 only column 80 is left, and at 79 there is no right strip and -1
    // ends the bottom strip at column 80.
    const int c = w->Right == 78 ? 0 : (w->Right >= 79 ? -1 : 1);
    tk_.mouse.HideMousePointer();
    shadowRight_ = w->Right < 79;
    if (shadowRight_) {
        shadowRightRow_ = w->Top;
        shadowRightCol_ = w->Right + 2;
        tk_.general.SaveScreenArea(w->Top, w->Right + 2, w->Bottom + 1, w->Right + 2 + c,
                                   ScreenBuffers[11][1]);
        tk_.screen.PaintScreenAttribute(w->Top, w->Right + 2, w->Bottom + 1, w->Right + 2 + c,
                                        kShadowAttribute);
    }
    // At Bottom 24 the frame already occupies row 25, so there is no row left for this strip. It
    // starts below the last row of the right strip, so the two never share a cell.
    shadowBottom_ = w->Bottom < 24;
    if (shadowBottom_) {
        shadowBottomRow_ = w->Bottom + 2;
        shadowBottomCol_ = w->Left + 1;
        tk_.general.SaveScreenArea(w->Bottom + 2, w->Left + 1, w->Bottom + 2, w->Right + 2 + c,
                                   ScreenBuffers[11][2]);
        tk_.screen.PaintScreenAttribute(w->Bottom + 2, w->Left + 1, w->Bottom + 2,
                                        w->Right + 2 + c, kShadowAttribute);
    }
    tk_.mouse.ShowMousePointer();
}

// Must run while the cells around the window are as CastShadow left them, so callers erase the
// shadow before they draw, re-stack or close windows.
void Window::EraseShadow() {
    // The strips go back where they were cast, and only once.
    tk_.mouse.HideMousePointer();
    if (shadowRight_ && ScreenBuffers[11][1].size() >= 2)
        tk_.general.RestoreScreenArea(shadowRightRow_, shadowRightCol_, ScreenBuffers[11][1]);
    if (shadowBottom_ && ScreenBuffers[11][2].size() >= 2)
        tk_.general.RestoreScreenArea(shadowBottomRow_, shadowBottomCol_, ScreenBuffers[11][2]);
    shadowRight_ = shadowBottom_ = false;
    tk_.mouse.ShowMousePointer();
}

// Forgets all windows without restoring the screen under them. The shadow flags are cleared too,
// so that a later EraseShadow does not write old strips onto the new screen.
void Window::ResetWindowTables() {
    TopWindowHandle = -1;
    WindowDepth = 0;
    for (int h = 1; h <= kWindowSlots; ++h) WindowTable[h] = WindowRecord{};
    WindowStack.fill(-1);
    shadowRight_ = shadowBottom_ = false;
    tk_.controls.ResetControlTables();
}

ColourSet Window::StandardColours() const {
    if (tk_.shared.ColourScreen) return ColourSet{15, 9, 15, 9};
    return ColourSet{0, 7, 0, 7};
}

}  // namespace toolkit
