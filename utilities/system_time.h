#pragma once
// The dialog that sets the system's time of day and date: two fields, the
// time as hh:mm:ss and the date in the configured order, each handed to DOS
// when Enter is pressed on a changed text. DOS refuses what it cannot take,
// with the standard beep; only the clock's offset ever changes.

#include <cstdint>
#include <string_view>

namespace toolkit {
class Toolkit;
}

namespace utilities {

// The number the characters first .. first + count - 1 (1-based) form when
// read as a decimal number from their start: a non-digit ends it, no digit
// gives 0.
int CharactersValue(std::string_view text, size_t first, size_t count);

// dateSet becomes true when DOS took a new date and false when it refused
// one; otherwise it keeps the caller's value, so callers clear it first.
void SetSystemTimeAndDate(toolkit::Toolkit& tk, bool& dateSet);

}  // namespace utilities
