// Text output into the top window: the print position, the five ways of
// writing a text, scrolling and clearing the interior, divider rules and
// inner frames.

#include <algorithm>
#include <string>

#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

// Puts text, divider rules and inner frames into the window that TopWindow returns, and does
// nothing when there is none. WriteInWindow cuts a text to suit its mode and passes the pieces
// through WriteAtCursor to WriteInterior, which clips them and turns interior positions into
// screen cells. The print position in the window record is the state these calls share:
// SetWindowCursor sets it, NewLine and the Stay modes move it. Rules, frames and top-line text
// bypass that clipping and leave the print position alone.
constexpr char kRuleChar = static_cast<char>(196);

// A negative count gives an empty string; cast to size_t unclamped, it would become a huge length
// and return the whole text.
std::string Head(const std::string& text, int count) {
    return text.substr(0, static_cast<size_t>(std::max(count, 0)));
}

// substr throws when it starts beyond the end, so a count that large is answered with an empty
// string.
std::string Tail(const std::string& text, int count) {
    const size_t from = static_cast<size_t>(std::max(count, 0));
    return from >= text.size() ? std::string() : text.substr(from);
}

}  // namespace

// Writes at an interior row and column; only the cells inside the interior
// are written, so a print position off the interior never reaches the frame.
void Window::WriteInterior(WindowRecord& w, int row, int col, const std::string& text) {
    if (row < 1 || row > w.Bottom - w.Top + 1) return;
    const int width = w.Right - w.Left + 1;
    std::string part = text;
    if (col < 1) {
        // Drops what falls left of column 1: with col -1, "ABCDE" loses 1 - (-1) = 2 characters
        // and "CDE" starts at column 1.
        part = Tail(part, 1 - col);
        col = 1;
    }
    part = Head(part, width - col + 1);
    if (part.empty()) return;
    PutScreenText(w.Top + row - 1, w.Left + col - 1, part, w.TextFore, w.TextBack);
}

void Window::WriteAtCursor(WindowRecord& w, const std::string& text) {
    WriteInterior(w, w.CursorRow, w.CursorCol, text);
}

// Past the last row the interior scrolls by one line and the position stays on that row. The
// scroll acts on the top window, so w must be that window.
void Window::NewLine(WindowRecord& w) {
    const int height = w.Bottom - w.Top + 1;
    ++w.CursorRow;
    w.CursorCol = 1;
    if (w.CursorRow > height) {
        ScrollWindowLines(1);
        w.CursorRow = static_cast<int16_t>(height);
    }
}

void Window::WriteInWindow(TextMode textMode, const std::string& text) {
    const int mode = static_cast<int>(textMode);
    WindowRecord* wp = TopWindow();
    if (!wp) return;
    WindowRecord& w = *wp;
    const int width = w.Right - w.Left + 1;
    auto room = [&] { return width - w.CursorCol + 1; };
    // Stops one past the right edge, where room() is 0: a further plain text then writes nothing,
    // while broken or wrapped text first moves to a new line.
    auto advance = [&](size_t length) {
        w.CursorCol = static_cast<int16_t>(
            std::min<long>(static_cast<long>(w.CursorCol) + static_cast<long>(length), width + 1));
    };

    switch (mode) {
    case 1:
    case -1:
        WriteAtCursor(w, Head(text, room()));
        if (mode > 0) NewLine(w);
        else advance(text.size());
        break;

    case 2:
    case -2: {
        std::string rest = text;
        // An empty text skips the loop, so no line is ended for it.
        while (!rest.empty()) {
            const int r = room();
            WriteAtCursor(w, Head(rest, r));
            if (static_cast<int>(rest.size()) > r) {
                rest = Tail(rest, r);
                NewLine(w);
            } else {
                if (mode > 0) NewLine(w);
                else advance(rest.size());
                break;
            }
        }
        break;
    }

    case 3:
    case -3: {
        std::string rest = text;
        while (!rest.empty()) {
            const int r = room();
            if (static_cast<int>(rest.size()) <= r) {
                WriteAtCursor(w, rest);
                if (mode > 0) NewLine(w);
                else advance(rest.size());
                break;
            }
            const std::string head = Head(rest, r);
            const size_t blank = head.rfind(' ');
            // Cuts just after the last blank that fits. With 10 columns, "hello brave world" has
            // its blank at index 5 of "hello brav", so "hello " is written and "brave world" goes
            // on. Without a blank the text is split at the edge.
            const int cut = blank == std::string::npos ? r : static_cast<int>(blank) + 1;
            WriteAtCursor(w, Head(rest, cut));
            rest = Tail(rest, cut);
            const size_t first = rest.find_first_not_of(' ');
            rest = first == std::string::npos ? std::string() : rest.substr(first);
            NewLine(w);
        }
        break;
    }

    case 4: {
        const int length = static_cast<int>(text.size());
        if (length < width) {
            // floor(W / 2 + 0.9) - length / 2, rounded half to even, counted in halves.
            const int twice = 2 * ((width + 1) / 2) - length;
            // Halves go to the even column: width 20 and length 5 give 15 halves, 7.5, so 8;
            // length 7 gives 13 halves, 6.5, which stays 6.
            int offset = twice / 2;
            if (twice % 2 != 0 && offset % 2 != 0) ++offset;
            // A text one shorter than an even width would start on the
            // frame; it starts at the first interior column instead.
            offset = std::max(offset, 1);
            WriteInterior(w, w.CursorRow, offset, text);
        } else {
            WriteInterior(w, w.CursorRow, 1, text);
        }
        NewLine(w);
        break;
    }

    default:
        break;
    }
}

// Takes a position off the interior as it is; WriteInterior clips what is written there.
void Window::SetWindowCursor(int row, int column) {
    WindowRecord* w = TopWindow();
    if (!w) return;
    w->CursorRow = static_cast<int16_t>(row);
    w->CursorCol = static_cast<int16_t>(column);
}

void Window::SetWindowTextColours(int fore, int back) {
    WindowRecord* w = TopWindow();
    if (!w) return;
    w->TextFore = static_cast<int16_t>(fore);
    w->TextBack = static_cast<int16_t>(back);
}

// Leaves the print position where it was.
void Window::ClearWindow() { ScrollWindowLines(0); }

void Window::ScrollWindowLines(int lines) {
    const WindowRecord* w = TopWindow();
    if (!w) return;
    int top = w->Top, left = w->Left, bottom = w->Bottom, right = w->Right;
    tk_.mouse.HideMousePointer();
    // The scroll gets Back, the background of rules and inner frames, not TextBack.
    tk_.general.ScrollArea(top, left, bottom, right, lines, w->Back);
    tk_.mouse.ShowMousePointer();
}

void Window::DrawWindowRule(int row) {
    const WindowRecord* w = TopWindow();
    if (!w || row < 1 || row > w->Bottom - w->Top + 1) return;
    const int width = w->Right - w->Left + 1;
    const std::string style = GetFrameStyle(w->Style);
    std::string rule;
    if (style[kStyleDividerPos] != ' ') {
        // The rule runs from one frame column to the other, so an interior 20 wide takes 22
        // characters, the end pieces lying on the frame.
        rule = style[kStyleDividerPos - 1] +
               std::string(static_cast<size_t>(width), style[kStyleDividerPos]) +
               style[kStyleDividerPos + 1];
    } else {
        rule.assign(static_cast<size_t>(width + 2), kRuleChar);
    }
    PutScreenText(w->Top + row - 1, w->Left - 1, rule, w->Fore, w->Back);
}

void Window::DrawInnerFrame(int top, int left, int bottom, int right) {
    const WindowRecord* w = TopWindow();
    if (!w) return;
    tk_.general.DrawFrame(w->Top + top - 1, w->Left + left - 1, w->Top + bottom - 1,
                          w->Left + right - 1, w->Fore, w->Back, kDefaultFrame, false);
}

void WriteAt(Toolkit& tk, int row, int column, const std::string& text) {
    tk.window.SetWindowCursor(row, column);
    tk.window.WriteInWindow(TextMode::PlainStay, text);
}

void WriteOnTopLine(Toolkit& tk, int column, const std::string& text) {
    const WindowRecord* w = tk.window.TopWindow();
    if (!w || column < 1) return;
    // Counts the columns up to the interior's right edge, which keeps the corner intact: width 20
    // and column 15 leave 6.
    const int room = w->Right - w->Left + 1 - column + 1;
    if (room <= 0) return;
    tk.window.PutScreenText(w->Top - 1, w->Left + column - 1,
                            text.substr(0, static_cast<size_t>(room)), w->TextFore, w->TextBack);
}

// Both texts are 11 characters long, so each fully covers the other.
void WriteInsertIndicator(Toolkit& tk, int column) {
    WriteOnTopLine(tk, column, tk.shared.InsertMode ? "Insert= On " : "Insert= Off");
}

}  // namespace toolkit
