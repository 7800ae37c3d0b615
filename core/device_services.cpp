#include "core/device_services.h"

#include <algorithm>

#include "platform/machine.h"
#include "toolkit/toolkit.h"

namespace core {

namespace {
constexpr int kRows = platform::Screen::kRows;
constexpr int kCols = platform::Screen::kCols;
constexpr int kUnitsPerTick = 44;
constexpr size_t kMouseStateBuffer = 1024;

bool ControlShiftBit(platform::Machine& m, int n, uint8_t bit) {
    uint8_t flags = m.shiftFlags();
    if (n == 0) {
        flags = static_cast<uint8_t>(flags & ~bit);
        m.setShiftFlags(flags);
    } else if (n == 1) {
        flags = static_cast<uint8_t>(flags | bit);
        m.setShiftFlags(flags);
    }
    return (flags & bit) != 0;
}

// ax is the driver function number; the other three are registers that carry arguments in and
// results out, so callers must load them afresh before each call.
void MouseCall(toolkit::Mouse& mouse, int ax, int& bx, int& cx, int& dx) {
    mouse.CallMouseInterrupt(ax, bx, cx, dx);
}

// The bx register goes in as the button number (0 left, 1 right) and comes back as the count,
// hence the local copy. Function 5 asks for presses, 6 for releases.
void ButtonEvents(toolkit::Mouse& mouse, int function, int button, int& count, int& x, int& y) {
    int bx = button, cx = 0, dx = 0;
    MouseCall(mouse, function, bx, cx, dx);
    count = bx;
    x = cx;
    y = dx;
}

// Blanks a rectangle (0-based, inclusive) through the scroll service.
void ClearCells(platform::Screen& s, int top, int left, int bottom, int right, uint8_t attr) {
    // A line count of 0 makes the scroll service blank the whole rectangle instead of moving it.
    s.scrollUp(top, left, bottom, right, 0, attr);
}
}  // namespace

// ---- The routines the program calls ----

void Chirp(platform::Machine& m) {
    // The eleven bursts at divisor 477 with inaudible pauses between them;
    // the machine's speaker is silent again afterwards.
    m.chime();
}

void WaitTicks(platform::Machine& m, int n) {
    if (n <= 0) return;
    // Only a change of the low word counts, not its size or direction. A wrap from FFFFh to 0 is
    // therefore one ordinary change, and so is a jump over several ticks.
    uint16_t last = static_cast<uint16_t>(m.clock().ticks());
    for (int i = 0; i < n; ++i) {
        uint16_t now;
        // An unchanged read yields for a moment, so the wait costs no processor.
        while ((now = static_cast<uint16_t>(m.clock().ticks())) == last) {
        }
        last = now;
    }
}

bool IsReadyPrinterStatus(uint8_t status) {
    return status != 0 && (status & 0x2F) == 0;
}

bool IsPrinterReady(platform::Machine& m, int printer) {
    return IsReadyPrinterStatus(m.printerStatus(printer));
}

bool ControlInsertFlag(platform::Machine& m, int n) {
    return ControlShiftBit(m, n, platform::shiftbit::Insert);
}

void DrawNoteGlyph(toolkit::Toolkit& tk) {
    toolkit::PointerHidden hidden(tk.mouse);
    const uint8_t attr = tk.shared.ColourScreen == -1 ? 0x1C : 0x70;
    // Written as a cell, 13 shows as a glyph; sent to the console as text it would act as a
    // carriage return.
    tk.machine.screen().writeAtCursor(13, attr, 1);
}

// ---- Video ----

void CopyVideoWord(toolkit::ScreenPrimitives& screen, uint16_t charAndAttr) {
    screen.StoreVideoWord(charAndAttr);
}

uint16_t LoadVideoWord(toolkit::ScreenPrimitives& screen) { return screen.LoadVideoWord(); }

// Both colours are masked, so they cannot spill into each other's bits. Fore 30 on back 1 gives 16
// + 14 + 128 = 158 (9Eh), blinking yellow on blue.
int MakeAttribute(int fore, int back) {
    // Only the low nibble of the foreground is a colour; bit 4 asks for blinking.
    return ((back & 15) * 16) | (fore & 15) | ((fore & 16) ? 0x80 : 0);
}

void ClearToLineEnd(toolkit::Toolkit& tk, int below, int attribute) {
    platform::Screen& s = tk.machine.screen();
    const uint8_t attr =
        attribute != 0 ? static_cast<uint8_t>(attribute) : s.readAtCursor().attr;
    toolkit::PointerHidden hidden(tk.mouse);
    // The cursor column is 0-based: on 80 columns, a cursor in column 70 blanks the ten cells 70
    // to 79.
    s.writeAtCursor(' ', attr, kCols - s.cursorCol());
    // On the last row nothing lies below, and the rectangle would start under its own bottom edge.
    if (below >= 1 && s.cursorRow() < kRows - 1)
        ClearCells(s, s.cursorRow() + 1, 0, kRows - 1, kCols - 1, attr);
}

int GetActivePage(platform::Machine&) { return 0; }

void HideCursor(platform::Machine& m) {
    platform::Screen& s = m.screen();
    // The line number in the low five bits survives, so ShowCursor brings back the same shape: 06h
    // becomes 26h and then 06h again.
    s.setCursorLines(static_cast<uint8_t>(s.cursorStartLine() | 0x20), s.cursorEndLine());
}

void ShowCursor(platform::Machine& m) {
    platform::Screen& s = m.screen();
    s.setCursorLines(static_cast<uint8_t>(s.cursorStartLine() & 0x1F), s.cursorEndLine());
}

int GetScreenRows(toolkit::ScreenPrimitives& screen) {
    // The probe must come first, as the size is read from the field afterwards.
    screen.ProbeVideoState();
    return screen.rows;
}

int GetScreenColumns(toolkit::ScreenPrimitives& screen) {
    screen.ProbeVideoState();
    return screen.columns;
}

void ScrollRectangle(toolkit::Toolkit& tk, int direction, int top, int left, int bottom, int right,
                     int count, int attribute) {
    // One-row and one-column rectangles are refused too, not just those off the screen.
    if (top < 1 || left < 1 || bottom > kRows || right > kCols || top >= bottom || left >= right)
        return;
    platform::Screen& s = tk.machine.screen();
    const uint8_t attr = static_cast<uint8_t>(attribute);
    toolkit::PointerHidden hidden(tk.mouse);
    const int t = top - 1, l = left - 1, b = bottom - 1, r = right - 1;
    if (direction == 0) {
        s.scrollUp(t, l, b, r, count & 0xFF, attr);
    } else if (direction == 1) {
        s.scrollDown(t, l, b, r, count & 0xFF, attr);
    } else if (direction == 2 || direction == 3) {
        const int width = r - l + 1;
        // At the full width each source column falls outside the rectangle, so all of it is
        // blanked.
        if (count <= 0 || count > width) count = width;
        for (int row = t; row <= b; ++row)
            for (int i = 0; i < width; ++i) {
                // Left: each cell takes the one count columns to its right;
                // right: the one to its left, walking from the far end.
                const int col = direction == 2 ? l + i : r - i;
                // With columns 0 to 9 and a count of 3 to the left, column 0 takes column 3, while
                // column 7 would need column 10 and turns blank. Walking towards the source side
                // means no cell is overwritten before it has been read.
                const int from = direction == 2 ? col + count : col - count;
                const bool inside = from >= l && from <= r;
                s.setCell(row, col, inside ? s.cell(row, from) : platform::Cell{' ', attr});
            }
    }
}

// ---- Mouse ----

void WaitLeftButtonUp(toolkit::Mouse& mouse) {
    for (;;) {
        // Reset on each round, so a call that leaves bx alone ends the wait at once.
        int bx = 0, cx = 0, dx = 0;
        MouseCall(mouse, 3, bx, cx, dx);
        if ((bx & 1) == 0) return;
    }
}

void MouseShowPointer(toolkit::Mouse& mouse) { mouse.ShowMousePointer(); }

void MouseHidePointer(toolkit::Mouse& mouse) { mouse.HideMousePointer(); }

void MouseReadPosition(toolkit::Mouse& mouse, bool& left, bool& right, int& x, int& y) {
    int bx = 0, cx = x, dx = y;
    MouseCall(mouse, 3, bx, cx, dx);
    left = (bx & 1) != 0;
    right = (bx & 2) != 0;
    x = cx;
    y = dx;
}

void MouseLimitArea(toolkit::Mouse& mouse, int left, int top, int right, int bottom) {
    // The driver takes the limits as two calls, 7 for the horizontal range and 8 for the vertical
    // one.
    int bx = 0, cx = left, dx = right;
    MouseCall(mouse, 7, bx, cx, dx);
    bx = 0, cx = top, dx = bottom;
    MouseCall(mouse, 8, bx, cx, dx);
}

void MouseReadMotion(toolkit::Mouse& mouse, int& horizontal, int& vertical) {
    int bx = 0, cx = 0, dx = 0;
    // Motion comes in the mouse's own counts since the last such call, not in pixels.
    MouseCall(mouse, 0x0B, bx, cx, dx);
    horizontal = cx;
    vertical = dx;
}

void MouseSetPosition(toolkit::Mouse& mouse, int x, int y) {
    int bx = 0, cx = x, dx = y;
    MouseCall(mouse, 4, bx, cx, dx);
}

void MouseSetSpeed(toolkit::Mouse& mouse, int horizontal, int vertical) {
    // The driver takes counts per 8 pixels, so a larger value makes the pointer slower.
    int bx = 0, cx = horizontal, dx = vertical;
    MouseCall(mouse, 0x0F, bx, cx, dx);
}

void MouseSetDoubleSpeed(toolkit::Mouse& mouse, int speed) {
    int bx = 0, cx = 0, dx = speed;
    MouseCall(mouse, 0x13, bx, cx, dx);
}

void MouseLeftPresses(toolkit::Mouse& mouse, int& count, int& x, int& y) {
    ButtonEvents(mouse, 5, 0, count, x, y);
}

void MouseRightPresses(toolkit::Mouse& mouse, int& count, int& x, int& y) {
    ButtonEvents(mouse, 5, 1, count, x, y);
}

void MouseLeftReleases(toolkit::Mouse& mouse, int& count, int& x, int& y) {
    ButtonEvents(mouse, 6, 0, count, x, y);
}

void MouseRightReleases(toolkit::Mouse& mouse, int& count, int& x, int& y) {
    ButtonEvents(mouse, 6, 1, count, x, y);
}

// ---- Keyboard ----

int ReadKeyCode(platform::Machine& m) {
    // The sign keeps the two kinds of key apart: F1 (character 0, scan code 59) gives -59, Enter
    // gives 13.
    const platform::DosKey k = m.readKey();
    // E0h marks the grey keys of an enhanced keyboard; with scan code 0 it
    // is the typed character 224.
    if (k.ch == 0 || (k.ch == 0xE0 && k.scan != 0)) return -static_cast<int>(k.scan);
    return k.ch;
}

bool IsKeyWaiting(platform::Machine& m) { return m.keyWaiting(); }

int ReadShiftFlagsWord(platform::Machine& m) { return m.shiftFlags(); }

void FlushKeyboard(platform::Machine& m) {
    while (m.keyWaiting()) m.readKeyNoWait();
}

bool ControlCapsLock(platform::Machine& m, int n) {
    return ControlShiftBit(m, n, platform::shiftbit::CapsLock);
}

bool ControlNumLock(platform::Machine& m, int n) {
    return ControlShiftBit(m, n, platform::shiftbit::NumLock);
}

bool ControlScrollLock(platform::Machine& m, int n) {
    return ControlShiftBit(m, n, platform::shiftbit::ScrollLock);
}

// ---- Printer ----

int ReadPrinterStatus(platform::Machine& m, int printer) { return m.printerStatus(printer); }

// ---- Texts ----

int32_t ParseCodeNumber(const std::string& text) {
    // Ten letters Z come to 45,555,555,551, more than 32 bits hold, so the sum is kept in 64.
    uint64_t value = 0;
    int taken = 0;
    for (unsigned char c : text) {
        // Counts accepted characters only; blanks and signs in between do not use up the ten
        // places.
        if (taken == 10) break;
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'A' && c <= 'Z')
            v = c - 'A' + 16;
        else if (c >= 'a' && c <= 'z')
            v = c - 'a' + 16;
        else
            continue;
        // Letters are worth more than 9 and carry into the next place, so different texts can
        // share a number: "1A" is 1 x 10 + 16 = 26, the same as "26".
        value = value * 10 + static_cast<uint64_t>(v);
        ++taken;
    }
    // Results above 2,147,483,647 come out negative: "4294967295" gives -1.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

int FindTextInArray(const std::string& text, int upper, int lower,
                    const std::vector<std::string>& array) {
    if (upper < lower) return -1;
    // A negative lower starts the search at index 0, but the result still counts from lower: with
    // lower -2, a match at index 0 gives 3.
    for (int i = std::max(lower, 0); i <= upper && i < static_cast<int>(array.size()); ++i)
        if (array[static_cast<size_t>(i)] == text) return i - lower + 1;
    return 0;
}

// ---- DeviceLibrary ----

void DeviceLibrary::DelayUnits(platform::Machine& m, int n) {
    if (n <= 0) return;
    // With 40 units owed, a call for 10 makes 50: one tick is waited and 6 units stay owed for the
    // next call.
    delayUnitsOwed_ += n;
    const int ticks = delayUnitsOwed_ / kUnitsPerTick;
    delayUnitsOwed_ %= kUnitsPerTick;
    WaitTicks(m, ticks);
}

void DeviceLibrary::WipeScreen(toolkit::Toolkit& tk, int pause, int attribute) {
    platform::Screen& s = tk.machine.screen();
    const platform::Cell blank{' ', static_cast<uint8_t>(attribute)};
    for (int pass = 0; pass < 7; ++pass) {
        // The pause comes before the guard, so the pointer is hidden only while cells are written.
        DelayUnits(tk.machine, pause);
        toolkit::PointerHidden hidden(tk.mouse);
        for (int cell = 0; cell < kRows * kCols; ++cell) {
            // On 80 columns, a multiple of 8, each pass hits the same columns in every row, so the
            // wipe shows as vertical stripes.
            const int phase = cell % 8;
            if (phase == pass || (pass == 6 && phase == 7))
                s.setCell(cell / kCols, cell % kCols, blank);
        }
    }
}

void DeviceLibrary::OpenRectangle(toolkit::Toolkit& tk, int top, int left, int bottom, int right,
                                  int attribute, int pause) {
    // Edges off the screen are pulled in rather than refused, unlike in ScrollRectangle.
    top = std::max(top, 1);
    left = std::max(left, 1);
    bottom = std::min(bottom, kRows);
    right = std::min(right, kCols);
    if (top > bottom || left > right) return;
    pause = std::max(pause, 1);
    platform::Screen& s = tk.machine.screen();
    const uint8_t attr = static_cast<uint8_t>(attribute);
    const int midRow = (top + bottom) / 2, midCol = (left + right) / 2;
    // Ends once all four sides have reached their limits. For rows 5 to 15 and columns 20 to 60
    // the centre is 10, 40: the rows are full at step 5, the columns at step 7, so eight areas are
    // cleared.
    for (int step = 0;; ++step) {
        const int t = std::max(top, midRow - step), b = std::min(bottom, midRow + step);
        const int l = std::max(left, midCol - 3 * step), r = std::min(right, midCol + 3 * step);
        {
            // The inner block ends the guard before the pause, so the pointer is back during the
            // wait.
            toolkit::PointerHidden hidden(tk.mouse);
            ClearCells(s, t - 1, l - 1, b - 1, r - 1, attr);
        }
        DelayUnits(tk.machine, pause);
        if (t == top && b == bottom && l == left && r == right) return;
    }
}

void DeviceLibrary::SeedRandom(int, int seed) {
    // The seed sets only the first generator, so seeds 30269 apart give the same sequence. A
    // negative remainder is lifted into range: -1 becomes 30268.
    int s = seed % 30269;
    if (s < 0) s += 30269;
    // A zero state would stay zero for ever.
    random_ = {s == 0 ? 1 : s, 10000, 3000};
}

int DeviceLibrary::RandomBetween(int a, int b) {
    // Held in 64 bits because hi - lo + 1 can exceed an int.
    const int64_t lo = std::min(a, b), hi = std::max(a, b);
    random_[0] = 171 * random_[0] % 30269;
    random_[1] = 172 * random_[1] % 30307;
    random_[2] = 170 * random_[2] % 30323;
    double r = random_[0] / 30269.0 + random_[1] / 30307.0 + random_[2] / 30323.0;
    // The sum lies below 3; dropping its whole part leaves a fraction from 0 to below 1.
    r -= static_cast<int>(r);
    // For 6 and 1 with r = 0.5 this is 1 + 3 = 4. The cap at hi below catches a product that
    // rounds up to the full span.
    const int64_t v = lo + static_cast<int64_t>(r * static_cast<double>(hi - lo + 1));
    return static_cast<int>(std::min(v, hi));
}

bool DeviceLibrary::SaveMouseState(toolkit::Mouse& mouse) {
    int bx = 0, cx = 0, dx = 0;
    MouseCall(mouse, 0x15, bx, cx, dx);
    if (bx <= 0 || static_cast<size_t>(bx) > kMouseStateBuffer) return false;
    mouseState_.assign(static_cast<size_t>(bx), 0);
    bx = 0, cx = 0, dx = 0;
    MouseCall(mouse, 0x16, bx, cx, dx);
    mouseStateSaved_ = true;
    return true;
}

bool DeviceLibrary::RestoreMouseState(toolkit::Mouse& mouse) {
    if (!mouseStateSaved_) return false;
    int bx = 0, cx = 0, dx = 0;
    MouseCall(mouse, 0x17, bx, cx, dx);
    return true;
}

void DeviceLibrary::PrintScreen(platform::Machine& m) {
    if (printScreenStatus == 1) return;  // a print is under way, or the key is disabled
    if (!IsPrinterReady(m, 1)) return;
    printScreenStatus = 1;
    std::string page;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kCols; ++c) page += static_cast<char>(m.screen().cell(r, c).ch);
        page += "\r\n";
    }
    const bool ok = m.printerWrite(page) && m.printerEndJob();
    printScreenStatus = ok ? 0 : 0xFF;
}

}  // namespace core
