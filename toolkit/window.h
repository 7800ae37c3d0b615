#pragma once
// The window layer: up to ten overlapping text windows on a stack, each with
// a frame, an optional title and shadow, and the text output into the top
// window. Tables are indexed from 1 as the program counts them; element 0 of
// each array is never used.

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/window_types.h"

namespace toolkit {

class Toolkit;

constexpr int kWindowSlots = 10;     // handles 1 to 10
constexpr int kBufferSlots = 11;     // saved-area slots 1 to 11 (11: the shadow)
constexpr int kTitleLength = 15;     // a window title, blank padded
constexpr int kStyleStringLength = 14;
constexpr int kShadowAttribute = 0x08;

// Style code parts; a sum of 0 becomes kStyleNone, a modal window has the
// negated code, and the frame kinds 24 and 25 are codes of their own.
constexpr int kStyleMovable = 1;
constexpr int kStyleClosable = 2;
constexpr int kStyleSizable = 4;
constexpr int kStyleSingleLine = 8;
constexpr int kStyleDoubleLine = 16;
constexpr int kStyleSinglePlain = static_cast<int>(FrameKind::SinglePlain);
constexpr int kStyleDoubleClose = static_cast<int>(FrameKind::DoubleClose);
constexpr int kStyleNone = 99;

// Style string positions (1-based, as the program counts them).
constexpr int kStyleCloseBoxPos = 1;   // "=" when closable
constexpr int kStyleMoveBarPos = 2;    // character 176 when movable
constexpr int kStyleResizePos = 9;     // "+" when sizable
constexpr int kStyleDividerPos = 10;   // left junction, line, right junction: 10..12
constexpr int kStyleShadowPos = 13;    // "S"
constexpr int kStyleTitlePos = 14;     // "T"
constexpr char kMoveBarChar = static_cast<char>(176);

// Whether a style string holds a mark at a position (1-based).
inline bool StyleHasMark(const std::string& style, int pos, char mark) {
    return static_cast<int>(style.size()) >= pos && style[static_cast<size_t>(pos - 1)] == mark;
}

struct WindowRecord {
    int16_t Handle = -1;  // -1 when the slot is free
    int16_t Top = 0, Left = 0, Bottom = 0, Right = 0;  // interior, screen rows/columns
    int16_t CursorRow = 1, CursorCol = 1;              // print position, 1-based in the interior
    int16_t TitleFore = 0;
    int16_t TextFore = 0, TextBack = 0;
    int16_t Fore = 0, Back = 0;  // frame foreground; background of frame and interior
    int16_t Style = 0;           // style code; negative: modal
    std::string Title = std::string(kTitleLength, ' ');
};

class Window {
public:
    explicit Window(Toolkit& tk) : tk_(tk) {}

    // ---- Window stack, frames and shadows ----
    void PushWindow(int handle, Rect interior, ColourSet colours, int titleFore,
                    WindowOptions options, FrameKind frame, const std::string& title);
    void PopWindow(int handle);  // 0: all windows, from the top down
    void RaiseWindow(int handle);
    int GetTopWindowHandle() const { return TopWindowHandle; }
    int FindFreeWindowHandle() const;
    int LocateWindowAt(int row, int column) const;
    int GetInteriorWidth(int handle) const;
    int GetInteriorHeight(int handle) const;
    static std::string GetFrameStyle(int styleCode);
    void DrawWindowTitle();
    void SaveUnderWindow(int handle);
    void RestoreUnderWindow(int handle);
    void SaveWindowImage(int handle);
    void RestoreWindowImage(int handle);
    void CastShadow();
    void EraseShadow();
    void ResetWindowTables();
    // White on light blue on a colour screen, black on light grey otherwise.
    ColourSet StandardColours() const;

    // ---- Text output into the top window ----
    // Plain, broken at the edge, word-wrapped or centred; the ...Line modes
    // end the line, the ...Stay modes stay on it. Any other mode writes nothing.
    void WriteInWindow(TextMode mode, const std::string& text);
    void SetWindowCursor(int row, int column);
    void SetWindowTextColours(int fore, int back);
    void ClearWindow();
    void ScrollWindowLines(int lines);
    void DrawWindowRule(int row);
    void DrawInnerFrame(int top, int left, int bottom, int right);

    // ---- Helpers for the units built on the window tables ----
    // The top window's record, nullptr when no window is open.
    WindowRecord* TopWindow();
    const WindowRecord* TopWindow() const;
    // The style string of the top window; blanks when no window is open.
    std::string TopStyleString() const;
    // Writes a text at a screen position in fore on back through the
    // ordinary text output, clipped to the screen row; hides the pointer.
    void PutScreenText(int row, int column, const std::string& text, int fore, int back);

    // ---- Tables ----
    // A window belongs to the dialog that pushed it, which pops it again;
    // after a run-time failure the error handler pops them all. Popping a
    // window puts back the screen under it and removes its controls.
    std::array<WindowRecord, kWindowSlots + 1> WindowTable{};
    std::array<int16_t, kWindowSlots + 1> WindowStack = MakeEmptyStack();
    int16_t WindowDepth = 0;
    int16_t TopWindowHandle = -1;  // 0 after the last window closed, -1 after a reset
    // ScreenBuffers[slot][kind], slots 1..11, kinds 1..2, in the screen block
    // format. (w, 1): under window w; (w, 2): window w's image while it is
    // re-stacked; (11, 1)/(11, 2): under the right/bottom shadow strip.
    // Slot (10, 1) is also borrowed by program modules as a scratch buffer.
    std::array<std::array<std::string, 3>, kBufferSlots + 1> ScreenBuffers{};

private:
    static std::array<int16_t, kWindowSlots + 1> MakeEmptyStack() {
        std::array<int16_t, kWindowSlots + 1> s{};
        s.fill(-1);
        return s;
    }
    bool IsOpen(int handle) const;
    // The top window's style string marks a shadow.
    bool TopHasShadow() const { return StyleHasMark(TopStyleString(), kStyleShadowPos, 'S'); }
    int StackPosition(int handle) const;
    // The window with its frame, kept in or put back from ScreenBuffers[handle][kind].
    void SaveFramedArea(int handle, int kind);
    void RestoreFramedArea(int handle, int kind);
    void NewLine(WindowRecord& w);
    void WriteInterior(WindowRecord& w, int row, int col, const std::string& text);
    void WriteAtCursor(WindowRecord& w, const std::string& text);

    Toolkit& tk_;
    // Where the shadow strips were cast, so that they go back to the same cells.
    bool shadowRight_ = false, shadowBottom_ = false;
    int shadowRightRow_ = 0, shadowRightCol_ = 0, shadowBottomRow_ = 0, shadowBottomCol_ = 0;
};

// ---- Small writes into the top window ----
// Text at a row and column of the interior; the print position stays on
// that row, so the window never scrolls, not even on its last row.
void WriteAt(Toolkit& tk, int row, int column, const std::string& text);
// Text on the frame line above the interior, from an interior column on, in
// the window's text colours and cut at the interior's right edge. The
// ordinary output keeps to the interior, so headings and indicators on the
// frame go through here.
void WriteOnTopLine(Toolkit& tk, int column, const std::string& text);
// "Insert= On " or "Insert= Off" by InsertMode, on the top line at a column.
void WriteInsertIndicator(Toolkit& tk, int column);

}  // namespace toolkit
