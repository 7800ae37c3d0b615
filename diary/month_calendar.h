#pragma once
// Diary-Reports > Calendar (F5): the month grid "Calendar" over the day
// window "Diary". The highlighted day moves with the arrow keys, PgUp, PgDn,
// Home and the mouse; Enter (or a click in the day window) opens the day
// page of the picked day. Days with events carry the busy mark, days with an
// alarm the alarm mark. The picked day stays in CalendarPickedDay for the
// diary entry form.

#include <cstdint>
#include <string>

#include "diary/calendar_days.h"
#include "diary/diary_ui.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

// Screen places of the grid: week rows 8, 10 .. 18; a day's number stands
// in the two columns left of its weekday's column 6, 11 .. 36, which holds
// its mark.
inline constexpr int CALENDAR_FIRST_WEEK_ROW = 8;
inline constexpr int CALENDAR_SUNDAY_COLUMN = 6;
inline constexpr char BUSY_MARK = '\xAE';  // «
inline constexpr char ALARM_MARK = '\x0D';  // the note sign
inline constexpr uint8_t HIGHLIGHT_ATTRIBUTE = 0x0F;

inline int CalendarRow(int week) { return CALENDAR_FIRST_WEEK_ROW + 2 * week; }
inline int CalendarColumn(int weekday) { return CALENDAR_SUNDAY_COLUMN + 5 * weekday; }

// The day of the month whose number a click at a screen row and column hits
// (either digit of it); 0 for anything else: a blank cell, a mark, the rows
// above the grid.
int ReadDayUnderMouse(const MonthLayout& layout, int row, int column);

// The calendar command. A missing diary is offered to be created first.
void RunCalendar(toolkit::Toolkit& tk, DiaryServices& s, const std::string& diaryFilePath);

}  // namespace diary
