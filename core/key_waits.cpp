#include "core/key_waits.h"

#include <optional>

#include "core/resident_alarm.h"
#include "toolkit/desktop_clock.h"
#include "toolkit/dialog_keys.h"
#include "toolkit/toolkit.h"

namespace core {

namespace {

constexpr double kSecondsPerDay = 86400.0;

// The reporter's and the calculator's wait; no limit when timeout is false.
void WaitKeyInWindow(toolkit::Toolkit& tk, bool timeout, std::string& key, bool& extended) {
    extended = false;
    const platform::Clock& clock = tk.machine.clock();
    const double start = clock.secondsSinceMidnight();
    for (;;) {
        tk.window.SetWindowCursor(2, 2);
        tk.window.WriteInWindow(toolkit::TextMode::PlainLine, TimeOfDayText(tk));
        const std::optional<platform::DosKey> read = tk.machine.readKeyNoWait();
        // The deadline wins over a key read in the same pass.
        if (timeout && SecondsElapsedSince(clock, start) >= KEY_WAIT_TIMEOUT_SECONDS) {
            key = std::string(1, static_cast<char>(toolkit::keys::kEnter));
            return;
        }
        if (read) {
            key = toolkit::keys::FromDosKey(*read);
            break;
        }
    }
    if (key.size() == 2) {
        extended = true;
        key = key.substr(1);
    }
}

}  // namespace

std::string TimeOfDayText(const toolkit::Toolkit& tk) {
    return toolkit::ClockText(tk.machine.clock().getTime());
}

double SecondsElapsedSince(const platform::Clock& clock, double start) {
    double elapsed = clock.secondsSinceMidnight() - start;
    // The clock restarts at midnight: from 86300 to 200 gives -86100, and adding a day makes 300.
    // Only one day is added, so the span must stay shorter than that.
    if (elapsed < 0) elapsed += kSecondsPerDay;
    return elapsed;
}

void WaitKeyWithTimeout(toolkit::Toolkit& tk, std::string& key, bool& extended) {
    WaitKeyInWindow(tk, true, key, extended);
}

void WaitKeyWithClock(toolkit::Toolkit& tk, std::string& key, bool& extended) {
    WaitKeyInWindow(tk, false, key, extended);
}

void WaitKeyOrClick(toolkit::Toolkit& tk) {
    int attribute = 0, row = 0, column = 0;
    GetClockPlacement(tk, attribute, row, column);
    for (;;) {
        {
            toolkit::PointerHidden hidden(tk.mouse);
            tk.screen.WriteScreenText(row, column, TimeOfDayText(tk), attribute);
        }
        int mouseRow = 0, mouseColumn = 0;
        bool left = false, right = false;
        tk.mouse.ReadMouse(mouseRow, mouseColumn, left, right);
        if (left) return;
        if (tk.machine.readKeyNoWait()) return;
    }
}

}  // namespace core
