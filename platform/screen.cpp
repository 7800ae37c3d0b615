/*
 * Holds the cells and cursor of a text screen and counts changes in generation_, so that a reader
 * can tell cheaply whether to look again. Scrolling, clearing and writing at the cursor all go
 * through setCell, which ignores positions off the screen and does not count a cell rewritten with
 * its own value.
 */
#include "platform/screen.h"

#include <algorithm>

namespace platform {

namespace {

// Clips a scroll rectangle to the screen and settles the line count (the
// whole height for 0 or more); false when nothing of it is on the screen.
bool ClipScroll(int& top, int& left, int& bottom, int& right, int& lines) {
    top = std::max(top, 0);
    left = std::max(left, 0);
    bottom = std::min(bottom, Screen::kRows - 1);
    right = std::min(right, Screen::kCols - 1);
    if (top > bottom || left > right) return false;
    // The height is that of the clipped part: rows 20 to 30 become 20 to 24, so 5 lines or more
    // blank it all, as does a negative count.
    int height = bottom - top + 1;
    if (lines <= 0 || lines > height) lines = height;
    return true;
}

}  // namespace

Screen::Screen() { cells_.fill(Cell{' ', 0x07}); }

Cell Screen::cell(int row, int col) const {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return Cell{' ', 0x07};
    return cells_[row * kCols + col];
}

void Screen::setCell(int row, int col, Cell c) {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
    Cell& dst = cells_[row * kCols + col];
    if (dst == c) return;
    dst = c;
    ++generation_;
}

void Screen::setChar(int row, int col, uint8_t ch) {
    // Checked here as well as in setCell, because the old attribute is read from cells_ first.
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
    setCell(row, col, Cell{ch, cells_[row * kCols + col].attr});
}

void Screen::setAttr(int row, int col, uint8_t attr) {
    if (row < 0 || row >= kRows || col < 0 || col >= kCols) return;
    setCell(row, col, Cell{cells_[row * kCols + col].ch, attr});
}

void Screen::setCursor(int row, int col) {
    row = std::clamp(row, 0, kRows - 1);
    col = std::clamp(col, 0, kCols - 1);
    if (row == curRow_ && col == curCol_) return;
    curRow_ = row;
    curCol_ = col;
    ++generation_;
}

void Screen::setCursorVisible(bool v) {
    if (v == cursorVisible_) return;
    cursorVisible_ = v;
    // Hiding is also bit 0x20 of the start line, so both must change together; the underline start
    // 6 becomes 0x26.
    curStart_ = v ? (curStart_ & 0x1F) : (curStart_ | 0x20);
    ++generation_;
}

void Screen::setCursorShape(CursorShape s) {
    if (s == shape_) return;
    shape_ = s;
    // A hidden cursor stays hidden when its shape changes.
    uint8_t hidden = curStart_ & 0x20;
    curStart_ = static_cast<uint8_t>((s == CursorShape::Block ? 0 : 6) | hidden);
    curEnd_ = 7;
    ++generation_;
}

void Screen::setCursorLines(uint8_t start, uint8_t end) {
    curStart_ = start;
    curEnd_ = end;
    cursorVisible_ = (start & 0x20) == 0;
    shape_ = (start & 0x1F) < 4 ? CursorShape::Block : CursorShape::Underline;
    // Counted even when nothing changed; Renderer::wouldSend can still find that there is nothing
    // to send.
    ++generation_;
}

void Screen::scrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr) {
    if (!ClipScroll(top, left, bottom, right, lines)) return;
    // Rows move in place, so the copy runs from the top and reads each source row before
    // overwriting it. With rows 0 to 4 and 2 lines, row 0 takes row 2, and rows 3 and 4 become
    // blank.
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c)
            setCell(r, c, r + lines <= bottom ? cell(r + lines, c) : Cell{' ', attr});
}

void Screen::scrollDown(int top, int left, int bottom, int right, int lines, uint8_t attr) {
    if (!ClipScroll(top, left, bottom, right, lines)) return;
    // Runs from the bottom for the same reason, as the sources now lie above.
    for (int r = bottom; r >= top; --r)
        for (int c = left; c <= right; ++c)
            setCell(r, c, r - lines >= top ? cell(r - lines, c) : Cell{' ', attr});
}

Cell Screen::readAtCursor() const { return cell(curRow_, curCol_); }

// Counts along the cells row by row, so a run continues on the next row: 4 copies from row 0,
// column 78 end at row 1, column 1.
void Screen::writeAtCursor(uint8_t ch, uint8_t attr, int count) {
    int pos = curRow_ * kCols + curCol_;
    for (int i = 0; i < count && pos < kRows * kCols; ++i, ++pos)
        setCell(pos / kCols, pos % kCols, Cell{ch, attr});
}

void Screen::clear(uint8_t attr) {
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kCols; ++c) setCell(r, c, Cell{' ', attr});
}

}  // namespace platform
