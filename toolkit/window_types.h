#pragma once
// Named values for the toolkit's drawing, window, box and control
// operations: a screen point and a rectangle of screen rows and columns, a
// window's colours, its options, the text-output modes, the frame kinds, the
// button kinds, a dialog's focus and an edit field's place.

#include <cstdint>

namespace toolkit {

// A row and a column of the screen, 1-based.
struct Point {
    int row = 0, column = 0;
    bool operator==(const Point&) const = default;
};

// Rows 1 to 25 and columns 1 to 80, inclusive. For a window it is the
// interior; for a control or an inner frame it is relative to the window
// interior; for the screen routines it is the cells they draw, save or
// recolour. Each routine says what it does with corners off the screen or
// out of order.
struct Rect {
    int top = 0, left = 0, bottom = 0, right = 0;
    int Height() const { return bottom - top + 1; }
    int Width() const { return right - left + 1; }
    Point TopLeft() const { return {top, left}; }
    // One cell larger on every side: a window's interior with its frame.
    Rect Outset() const { return {top - 1, left - 1, bottom + 1, right + 1}; }
    bool operator==(const Rect&) const = default;
};

// Text foreground and background, frame foreground and background.
struct ColourSet {
    int textFore = 0, textBack = 0, frameFore = 0, frameBack = 0;
    bool operator==(const ColourSet&) const = default;
};

// A foreground and a background colour.
struct TextColours {
    int fore = 0, back = 0;
    bool operator==(const TextColours&) const = default;
};

// What the user may do with a window.
struct WindowOptions {
    bool movable = false, closable = false, sizable = false, modal = false;
    bool operator==(const WindowOptions&) const = default;
};

inline constexpr WindowOptions kPlainWindow{};
inline constexpr WindowOptions kModalWindow{false, false, false, true};

// Text output into a window: plain, broken at the right edge, word-wrapped
// or centred. The ...Line modes end the line, the ...Stay modes stay on it.
enum class TextMode : int {
    PlainLine = 1,
    PlainStay = -1,
    BrokenLine = 2,
    BrokenStay = -2,
    WrappedLine = 3,
    WrappedStay = -3,
    Centred = 4,
};

// The frame kinds of PushWindow.
enum class FrameKind : int {
    None = 0,
    Single = 1,
    Double = 2,
    SinglePlain = 24,  // single line, no marks, no shadow
    DoubleClose = 25,  // double line with close box, no shadow
};

// Button kinds.
enum class ButtonKind : int {
    Command = 1,
    CheckBox = 2,
    Option = 3,
    HotPress = 4,    // invisible, acts on press
    HotRelease = 5,  // invisible, acts on release
    VScroll = 6,
    HScroll = 7,
};

// Where a dialog's focus stands between its calls of RunWindowEvents: on a
// button or on an edit field, the other 0, with the focused field's cursor
// offset and editing mode. The offset belongs to the field it was taken in,
// so a new focus starts without one.
struct DialogFocus {
    int button = 0, field = 0;
    int cursor = 0, mode = 0;
    void FocusField(int id) { button = 0, field = id, cursor = 0; }
    void FocusButton(int id) { button = id, field = 0, cursor = 0; }
};

// An edit field's place in the window interior and its lengths.
struct FieldPlace {
    int row = 0, column = 0;
    int visibleLength = 0, maxLength = 0;
};

}  // namespace toolkit
