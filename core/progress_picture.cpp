// The cyclist picture on screen rows 22 to 24.

#include "core/progress_picture.h"

#include <cstring>

namespace core {

namespace {

// A text in one attribute from a 1-based row and column.
void WriteText(platform::Screen& screen, int row, int col, const char* text, uint8_t attr) {
    const size_t len = std::strlen(text);
    for (size_t k = 0; k < len; ++k) {
        screen.setCell(row - 1, col - 1 + static_cast<int>(k),
                       platform::Cell{static_cast<uint8_t>(text[k]), attr});
    }
}

}  // namespace

void AnimateCyclist(platform::Screen& screen, int16_t& column) {
    // A column past the last one (never handed in by the program itself) is
    // taken like the last, so the picture never rides off the screen.
    if (column >= CYCLIST_LAST_COLUMN || column < 0) {
        const char* blanks = "           ";
        for (int r = 0; r < CYCLIST_ROWS; ++r) {
            WriteText(screen, CYCLIST_TOP_ROW + r, CYCLIST_LAST_COLUMN, blanks, CYCLIST_ATTRIBUTE);
        }
        column = 1;
    } else {
        column = static_cast<int16_t>(column + 1);
    }
    for (int r = 0; r < CYCLIST_ROWS; ++r) {
        WriteText(screen, CYCLIST_TOP_ROW + r, column, CYCLIST_PICTURE[r], CYCLIST_ATTRIBUTE);
    }
}

void ProgressPicture::Begin() {
    for (int r = 0; r < CYCLIST_ROWS; ++r) {
        for (int c = 0; c < platform::Screen::kCols; ++c) {
            rows_[r * platform::Screen::kCols + c] = screen_.cell(CYCLIST_TOP_ROW - 1 + r, c);
        }
    }
    saved_ = true;
    column_ = 0;
}

void ProgressPicture::RestoreRows() {
    if (!saved_) return;
    for (int r = 0; r < CYCLIST_ROWS; ++r) {
        for (int c = 0; c < platform::Screen::kCols; ++c) {
            screen_.setCell(CYCLIST_TOP_ROW - 1 + r, c, rows_[r * platform::Screen::kCols + c]);
        }
    }
}

}  // namespace core
