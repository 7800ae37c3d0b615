/*
 * Draws frames and saves, restores and scrolls rectangles of the text screen, and answers two
 * keyboard questions: whether a shift flag is set and which character an Alt key stands for. Rows
 * and columns count from 1, and a rectangle outside the allowed range is dropped silently, with
 * nothing reported to the caller. No state is kept here; a saved area lives in the caller's
 * buffer.
 */
#include "toolkit/general.h"

#include <utility>

#include "toolkit/toolkit.h"

namespace toolkit {

const char kDefaultFrame[10] = {'\xDA', '\xC4', '\xBF', '\xB3', ' ',
                                '\xB3', '\xC0', '\xC4', '\xD9', '\0'};

namespace {
constexpr int kRows = platform::Screen::kRows;
constexpr int kCols = platform::Screen::kCols;

// Frame string positions.
enum { TopLeft, TopEdge, TopRight, LeftEdge, Fill, RightEdge, BottomLeft, BottomEdge, BottomRight };

// The Alt-key table: the first scan code of each run and the keys it stands for.
struct AltRun {
    uint8_t firstScan;
    const char* keys;
};
// Each string follows scan code order, so a key's place in it is its scan code minus firstScan.
constexpr AltRun kAltRuns[] = {
    {0x78, "1234567890"}, {0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"},
    {0x2C, "ZXCVBNM"},    {0x82, "-="},
};
}  // namespace

void General::DrawFrame(int top, int left, int bottom, int right, int fore, int back,
                        const std::string& frame, bool fill) {
    // A frame needs all nine characters; a shorter one, empty included, gives way to the default,
    // taken without its closing zero.
    const std::string f = frame.size() > 8 ? frame : std::string(kDefaultFrame, 9);
    // Row 1 is refused, and the box must have at least one inner row and column.
    if (left < 1 || top < 2 || right > kCols || bottom > kRows || right - left < 2 ||
        bottom - top < 2)
        return;
    PointerHidden hidden(tk_.mouse);
    Console& con = tk_.console;
    con.Color(fore, back);
    const int inner = right - left - 1;
    con.Locate(top, left);
    con.Print(f[TopLeft] + std::string(inner, f[TopEdge]) + f[TopRight]);
    for (int row = top + 1; row < bottom; ++row) {
        con.Locate(row, left);
        if (fill) {
            con.Print(f[LeftEdge] + std::string(inner, f[Fill]) + f[RightEdge]);
        } else {
            con.Print(std::string(1, f[LeftEdge]));
            con.Locate(row, right);
            con.Print(std::string(1, f[RightEdge]));
        }
    }
    con.Locate(bottom, left);
    con.Print(f[BottomLeft] + std::string(inner, f[BottomEdge]) + f[BottomRight]);
    // Leaves the text position on the first inner cell.
    con.Locate(top + 1, left + 1);
}

void General::SaveScreenArea(int top, int left, int bottom, int right, std::string& buffer) {
    // Inverted corners are refused too: they would make no rectangle.
    if (top < 1 || bottom > kRows || left < 1 || right > kCols || top > bottom || left > right)
        return;
    const int width = right - left + 1, height = bottom - top + 1;
    // Two bytes per cell plus four: 3 rows of 10 columns take 64 bytes. A refused area leaves the
    // buffer as it was.
    buffer.assign(size_t(2 * width * height + 4), '\0');
    tk_.screen.ReadScreenBlock(top, left, bottom, right, buffer);
}

void General::RestoreScreenArea(int top, int left, const std::string& buffer) {
    // Only the corner is checked here; the size has to come from the buffer.
    if (top < 1 || top > kRows || left < 1 || left > kCols) return;
    PointerHidden hidden(tk_.mouse);
    tk_.screen.WriteScreenBlock(top, left, buffer);
}

void General::ScrollArea(int& top, int& left, int& bottom, int& right, int lines, int colour) {
    // The swaps come before the range check, so even a refused call reorders the caller's
    // variables.
    if (top > bottom) std::swap(top, bottom);
    if (left > right) std::swap(left, right);
    if (top < 2 || bottom > kRows || left < 1 || right > kCols) return;
    PointerHidden hidden(tk_.mouse);
    // AL takes the low byte of the count; 0 (or more than the height) clears.
    const uint8_t attr = static_cast<uint8_t>((colour % 8) * 16);
    tk_.machine.screen().scrollUp(top - 1, left - 1, bottom - 1, right - 1, lines & 0xFF, attr);
}

bool General::IsShiftFlagSet(int bit) {
    if (bit < 0 || bit > 7) return false;
    return ((tk_.machine.shiftFlags() >> bit) & 1) != 0;
}

std::string General::MapAltKeyToChar(const std::string& key) {
    if (key.empty()) return {};
    const uint8_t scan = static_cast<uint8_t>(key.back());
    for (const AltRun& run : kAltRuns) {
        const std::string keys = run.keys;
        // Scan 0x1F lies in the run from 0x1E, at index 1, and gives "S".
        if (scan >= run.firstScan && scan < run.firstScan + keys.size())
            return std::string(1, keys[scan - run.firstScan]);
    }
    return {};
}

}  // namespace toolkit
