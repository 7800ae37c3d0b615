#pragma once
// The calendar's quick entry "Diary-Entry": a name and an optional alarm
// time for the picked day, appended as a one-time event of the item "Agenda"
// and sorted into the diary. Also the two boxes of the calendar's help.

#include <cstdint>
#include <string>

#include "diary/diary_ui.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

inline constexpr const char* CALENDAR_ENTRY_ITEM = "Agenda";
inline constexpr int CALENDAR_NAME_FIELD = 1, CALENDAR_ALARM_FIELD = 2;
inline constexpr int CALENDAR_ENTER_BUTTON = 9, CALENDAR_HELP_BUTTON = 10,
                     CALENDAR_TAB_BUTTON = 11;

// One event for the day. saved := whether a record was written. A
// read-only diary, a refused create question or a day before today opens
// no form.
void EnterCalendarEvent(toolkit::Toolkit& tk, DiaryServices& s, int32_t dayNumber,
                        const std::string& diaryFilePath, bool& saved);

// The refusal of a day before today, with the way to the help.
void ShowPassedDateMessage(DiaryServices& s);
// The two boxes that explain the calendar's entry and the alarm time.
void ShowCalendarHelp(DiaryServices& s);

}  // namespace diary
