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

// status: STATUS_DONE shown, STATUS_FILE_MISSING diary missing,
// STATUS_OLD_DIARY_LAYOUT the previous record layout (no window).
void ShowTodayPage(toolkit::Toolkit& tk, const std::string& diaryFilePath, int16_t& status);

}  // namespace diary
