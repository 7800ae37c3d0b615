#pragma once
// The cyclist picture that shows progress during long diary operations: three
// rows of 11 characters riding along screen rows 22 to 24 in yellow on black,
// one column on per step, from column 1 to column 70 and then from column 1
// again. The rows under it are saved before it starts and put back after.
//
// It writes into the platform screen directly (1-based positions here, the
// screen's 0-based cells underneath); the mouse pointer is never drawn into
// the cell buffer, so no hiding is needed around the writes.

#include <array>
#include <cstdint>

#include "platform/screen.h"

namespace core {

inline constexpr int CYCLIST_TOP_ROW = 22;     // rows 22 to 24
inline constexpr int CYCLIST_ROWS = 3;
inline constexpr int CYCLIST_WIDTH = 11;
inline constexpr int CYCLIST_LAST_COLUMN = 70;  // its right edge then reaches column 80
inline constexpr uint8_t CYCLIST_ATTRIBUTE = 14;  // yellow on black
inline constexpr const char* CYCLIST_PICTURE[CYCLIST_ROWS] = {
    "       O   ", "    _ /-_  ", "   (_)>(_) "};

// Moves the picture one column on from column (0 = not drawn yet, 1 to 70),
// which is updated: after 70 the blanks wipe columns 70 to 80 and it starts
// again at column 1.
void AnimateCyclist(platform::Screen& screen, int16_t& column);

// One ride of the picture with the screen rows it covers saved.
class ProgressPicture {
public:
    explicit ProgressPicture(platform::Screen& screen) : screen_(screen) {}

    // Saves rows 22 to 24 (columns 1 to 80) and starts the ride afresh (column 0).
    void Begin();
    // One column on.
    void Advance() { AnimateCyclist(screen_, column_); }
    // Writes the saved rows back at row 22, column 1; nothing when none were saved.
    void RestoreRows();

    int16_t column() const { return column_; }

private:
    platform::Screen& screen_;
    int16_t column_ = 0;
    bool saved_ = false;
    std::array<platform::Cell, CYCLIST_ROWS * platform::Screen::kCols> rows_{};
};

}  // namespace core
