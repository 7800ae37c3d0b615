#pragma once
// Diary-Reports > Today: a window with today's date and today's events,
// closed by any key or click. Today becomes the picked day, so that a
// following Diary > Entry starts with today's date.

#include <cstdint>
#include <string>

namespace toolkit {
class Toolkit;
}

namespace diary {

// status: 0 shown, 1 diary missing, 4 the previous record layout (no window).
void ShowTodayPage(toolkit::Toolkit& tk, const std::string& diaryFilePath, int16_t& status);

}  // namespace diary
