#pragma once
// Waits for a key on screens that do not run the window event loop (the boot
// reporter, the desk calculator, the help and information texts). They keep
// the time of day running on screen while they wait.

#include <cstdint>
#include <string>

namespace platform {
class Clock;
}

namespace toolkit {
class Toolkit;
}

namespace core {

// Without a key for this long, the reporter's wait answers as if Enter had come.
inline constexpr int KEY_WAIT_TIMEOUT_SECONDS = 300;

// A key comes back as one character and a flag: an ordinary key is its
// character with extended false; an extended key is the character whose code
// is its scan code, with extended true (Up gives "H", F1 gives ";").
//
// Writes the time at the top window's interior row 2, column 2 while it
// waits; after 300 seconds without a key (counted across midnight) it gives
// Enter (character 13, extended false), also for a key read in that same pass.
void WaitKeyWithTimeout(toolkit::Toolkit& tk, std::string& key, bool& extended);
// The same without a time limit.
void WaitKeyWithClock(toolkit::Toolkit& tk, std::string& key, bool& extended);
// Waits for any key (taken and dropped) or the left mouse button down,
// writing the time straight onto the screen at the desktop clock's place.
void WaitKeyOrClick(toolkit::Toolkit& tk);

// The time of day as hh:mm:ss.
std::string TimeOfDayText(const toolkit::Toolkit& tk);

// Seconds from a time of day (seconds since midnight, as the clock gives
// them) until now, counted on across midnight.
double SecondsElapsedSince(const platform::Clock& clock, double start);

}  // namespace core
