// The system date and time dialog.

#include "utilities/system_time.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "core/dates.h"
#include "core/device_services.h"
#include "core/message_box.h"
#include "toolkit/desktop_clock.h"
#include "toolkit/toolkit.h"

namespace utilities {

namespace {

// Shows a small window with a time field and a date field and sets the system clock from what the
// user enters. Both fields start from the clock's current values, and Enter handles only the field
// in focus: first the time, then the date, whose acceptance ends the dialog. Text goes through a
// digit check, is cut into numbers by character position, and is then passed to the clock, which
// can still refuse it. A refusal beeps and keeps the dialog open.
constexpr int kTimeField = 1;
constexpr int kDateField = 2;

std::string CurrentTimeText(const platform::Clock& clock) {
    return toolkit::ClockText(clock.getTime());
}

// A dateFormat of -1 puts the day first, any other value the month. The year is padded to four
// digits because it is read back from characters 7 to 10.
std::string TodayText(const platform::Clock& clock, int16_t dateFormat) {
    const core::Date today = core::GetToday(clock);
    const std::string dd = toolkit::TwoDigits(today.day % 100);
    const std::string mm = toolkit::TwoDigits(today.month % 100);
    char yyyy[8];
    std::snprintf(yyyy, sizeof yyyy, "%04d", static_cast<int>(today.year));
    return (dateFormat == -1 ? dd + "/" + mm : mm + "/" + dd) + "/" + yyyy;
}

// Whether the digit places of a time (hh:mm:ss) or date (dd/mm/yyyy) text
// all hold digits. The cursor steps over the separators by itself, so a
// separator typed as well lands in a digit place ("23:59:30" typed gives
// "23::5:9:"), and reading that text would set another time than the one
// the user typed.
bool DigitsInPlace(std::string_view text, size_t length) {
    if (text.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        // Positions 2 and 5 are the separators in both layouts, so one test serves time and date;
        // what stands there is not checked.
        const bool separator = i == 2 || i == 5;
        if (!separator && (text[i] < '0' || text[i] > '9')) return false;
    }
    return true;
}

}  // namespace

// Here first counts from 1, and reading stops at the first non-digit: "23:59:30" with first 4 and
// count 2 gives 59. A start outside the text gives 0, which the result alone does not tell apart
// from a real zero.
int CharactersValue(std::string_view text, size_t first, size_t count) {
    if (first < 1 || first > text.size()) return 0;
    const std::string_view part = text.substr(first - 1, count);
    int value = 0;
    for (char c : part) {
        if (c < '0' || c > '9') break;
        value = value * 10 + (c - '0');
    }
    return value;
}

void SetSystemTimeAndDate(toolkit::Toolkit& tk, bool& dateSet) {
    core::ControlInsertFlag(tk.machine, 0);
    tk.shared.InsertMode = false;

    const int handle = tk.window.FindFreeWindowHandle();
    if (handle == 0) return;
    tk.window.PushWindow(handle, toolkit::Rect{8, 30, 18, 49},
                         core::GetSchemeWhiteOnLightCyan(tk.shared), 15, toolkit::kPlainWindow,
                         toolkit::FrameKind::Single, "System-time");

    platform::Clock& clock = tk.machine.clock();
    // Kept to recognise a field left unchanged; setting the clock from the opening time would turn
    // it back by as long as the dialog had been open.
    const std::string startTime = CurrentTimeText(clock);
    const std::string startDate = TodayText(clock, tk.shared.DateFormat);
    tk.window.DrawInnerFrame(3, 4, 5, 16);
    tk.window.DrawInnerFrame(6, 4, 8, 16);
    tk.controls.AddEditField(kTimeField, startTime, toolkit::FieldPlace{4, 6, 9, 8});
    tk.controls.AddEditField(kDateField, startDate, toolkit::FieldPlace{7, 5, 11, 10});

    int focus = kTimeField;
    int cursor = 0;
    for (bool leave = false; !leave;) {
        int mode = 0;
        tk.events.RunWindowEvents(0, focus, cursor, mode);
        switch (tk.events.TakeDialogEvent(0)) {
        case toolkit::EVENT_EDIT_FIELD: {
            const int clicked = tk.events.TakeDialogEvent(toolkit::kTakeEditField);
            if (clicked == kTimeField || clicked == kDateField) focus = clicked;
            break;
        }
        case toolkit::EVENT_TAB:
        case toolkit::EVENT_BACK_TAB:
        case toolkit::EVENT_UP:
        case toolkit::EVENT_DOWN:
            focus = focus == kTimeField ? kDateField : kTimeField;
            break;
        // Leaving this way reads neither field, but a time already accepted with Enter stays set.
        case toolkit::EVENT_ESCAPE:
        case toolkit::EVENT_MENU:
            leave = true;
            break;
        case toolkit::EVENT_ENTER:
            if (focus == kTimeField) {
                const std::string text = tk.controls.GetEditFieldText(kTimeField);
                focus = kDateField;
                // The digit check must come before setTime: "23::5:9:" would otherwise be read as
                // 23, 0 and 9.
                if (text != startTime &&
                    (!DigitsInPlace(text, 8) || !clock.setTime(CharactersValue(text, 1, 2), CharactersValue(text, 4, 2),
                                   CharactersValue(text, 7, 2), 0))) {
                    tk.machine.beep();
                    focus = kTimeField;
                }
            } else {
                const std::string text = tk.controls.GetEditFieldText(kDateField);
                if (text == startDate) {
                    leave = true;
                    break;
                }
                const int year = CharactersValue(text, 7, 4);
                const int first = CharactersValue(text, 1, 2);
                const int second = CharactersValue(text, 4, 2);
                // With the day first, "03/04/2025" is passed on as year 2025, month 4, day 3;
                // otherwise as month 3, day 4.
                const bool dayFirst = tk.shared.DateFormat == -1;
                // An unchanged date or Escape never gets here, so dateSet then keeps the value it
                // had.
                dateSet = true;
                if (DigitsInPlace(text, 10) &&
                    clock.setDate(year, dayFirst ? second : first, dayFirst ? first : second)) {
                    leave = true;
                } else {
                    tk.machine.beep();
                    dateSet = false;
                }
            }
            break;
        default:
            break;
        }
    }

    tk.window.PopWindow(handle);
    if (tk.shared.ClockSuppressed) {
        tk.console.Locate(22, 1);
        core::HideCursor(tk.machine);
    }
}

}  // namespace utilities
