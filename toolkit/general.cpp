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
constexpr AltRun kAltRuns[] = {
    {0x78, "1234567890"}, {0x10, "QWERTYUIOP"}, {0x1E, "ASDFGHJKL"},
    {0x2C, "ZXCVBNM"},    {0x82, "-="},
};
}  // namespace

void General::DrawFrame(Rect box, TextColours colours, const std::string& frame, bool fill) {
    const std::string f = frame.size() > 8 ? frame : std::string(kDefaultFrame, 9);
    if (box.left < 1 || box.top < 2 || box.right > kCols || box.bottom > kRows ||
        box.right - box.left < 2 || box.bottom - box.top < 2)
        return;
    PointerHidden hidden(tk_.mouse);
    Console& con = tk_.console;
    con.Color(colours.fore, colours.back);
    const int inner = box.Width() - 2;
    con.Locate(box.top, box.left);
    con.Print(f[TopLeft] + std::string(inner, f[TopEdge]) + f[TopRight]);
    for (int row = box.top + 1; row < box.bottom; ++row) {
        con.Locate(row, box.left);
        if (fill) {
            con.Print(f[LeftEdge] + std::string(inner, f[Fill]) + f[RightEdge]);
        } else {
            con.Print(std::string(1, f[LeftEdge]));
            con.Locate(row, box.right);
            con.Print(std::string(1, f[RightEdge]));
        }
    }
    con.Locate(box.bottom, box.left);
    con.Print(f[BottomLeft] + std::string(inner, f[BottomEdge]) + f[BottomRight]);
    con.Locate(box.top + 1, box.left + 1);
}

void General::SaveScreenArea(Rect area, std::string& buffer) {
    // Inverted corners are refused too: they would make no rectangle.
    if (area.top < 1 || area.bottom > kRows || area.left < 1 || area.right > kCols ||
        area.top > area.bottom || area.left > area.right)
        return;
    buffer.assign(size_t(2 * area.Width() * area.Height() + 4), '\0');
    tk_.screen.ReadScreenBlock(area, buffer);
}

void General::RestoreScreenArea(Point topLeft, const std::string& buffer) {
    if (topLeft.row < 1 || topLeft.row > kRows || topLeft.column < 1 || topLeft.column > kCols)
        return;
    PointerHidden hidden(tk_.mouse);
    tk_.screen.WriteScreenBlock(topLeft, buffer);
}

void General::ScrollArea(Rect& area, int lines, int colour) {
    if (area.top > area.bottom) std::swap(area.top, area.bottom);
    if (area.left > area.right) std::swap(area.left, area.right);
    if (area.top < 2 || area.bottom > kRows || area.left < 1 || area.right > kCols) return;
    PointerHidden hidden(tk_.mouse);
    // AL takes the low byte of the count; 0 (or more than the height) clears.
    const uint8_t attr = static_cast<uint8_t>((colour % 8) * 16);
    tk_.machine.screen().scrollUp(area.top - 1, area.left - 1, area.bottom - 1, area.right - 1,
                                  lines & 0xFF, attr);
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
        if (scan >= run.firstScan && scan < run.firstScan + keys.size())
            return std::string(1, keys[scan - run.firstScan]);
    }
    return {};
}

}  // namespace toolkit
