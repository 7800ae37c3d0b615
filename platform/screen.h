#pragma once
// The text-mode video model: 80 x 25 cells of {code-page-437 character,
// attribute}, page 0, the cursor and the video BIOS services the program uses.
// All positions here are 0-based; the toolkit converts its 1-based positions.

#include <array>
#include <cstdint>

namespace platform {

struct Cell {
    uint8_t ch = ' ';
    uint8_t attr = 0x07;
    bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, Block };

class Screen {
public:
    static constexpr int kRows = 25;
    static constexpr int kCols = 80;

    Screen();

    // Video mode as INT 10h AH=0Fh reports it: 3 (colour) or 7 (monochrome).
    int videoMode() const { return mode_; }
    void setVideoMode(int mode) { mode_ = mode; }
    // 3 in colour mode; 7 for a plain monochrome adapter, 8 for a Hercules kind.
    int adapterKind() const { return adapterKind_; }
    void setAdapterKind(int kind) { adapterKind_ = kind; }

    // Cell access, 0-based. Out-of-range positions read as a blank and write nothing.
    Cell cell(int row, int col) const;
    void setCell(int row, int col, Cell c);
    void setChar(int row, int col, uint8_t ch);
    void setAttr(int row, int col, uint8_t attr);
    const std::array<Cell, kRows * kCols>& cells() const { return cells_; }

    // Cursor (0-based), visibility and shape. The BIOS start line bit 20h hides it.
    int cursorRow() const { return curRow_; }
    int cursorCol() const { return curCol_; }
    void setCursor(int row, int col);
    bool cursorVisible() const { return cursorVisible_; }
    void setCursorVisible(bool v);
    CursorShape cursorShape() const { return shape_; }
    void setCursorShape(CursorShape s);
    // BIOS cursor start/end scan lines (INT 10h AH=01h / 03h). Setting them
    // derives visibility (start bit 20h) and shape (start line below 4: block).
    uint8_t cursorStartLine() const { return curStart_; }
    uint8_t cursorEndLine() const { return curEnd_; }
    void setCursorLines(uint8_t start, uint8_t end);

    // INT 10h AH=06h/07h: scroll a rectangle (0-based, inclusive) up or down by
    // lines rows; 0 lines (or more than its height) clears it. New rows are
    // blanks in attr.
    void scrollUp(int top, int left, int bottom, int right, int lines, uint8_t attr);
    void scrollDown(int top, int left, int bottom, int right, int lines, uint8_t attr);
    // INT 10h AH=08h: the character and attribute under the cursor.
    Cell readAtCursor() const;
    // INT 10h AH=09h: count copies of ch in attr from the cursor on; the cursor
    // does not move; stops at the end of the screen.
    void writeAtCursor(uint8_t ch, uint8_t attr, int count);
    // Fill the whole screen.
    void clear(uint8_t attr);

    // Change tracking for the renderer: a counter bumped by every change.
    uint64_t generation() const { return generation_; }

private:
    std::array<Cell, kRows * kCols> cells_{};
    int mode_ = 3;
    int adapterKind_ = 3;
    int curRow_ = 0, curCol_ = 0;
    bool cursorVisible_ = true;
    CursorShape shape_ = CursorShape::Underline;
    uint8_t curStart_ = 6, curEnd_ = 7;
    uint64_t generation_ = 0;
};

}  // namespace platform
