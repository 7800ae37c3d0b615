#pragma once
// The day window "Diary" of the month calendar and the Today page: the date
// of a day over the list of its events (up to nine), and the day page, where
// the calendar's picked day is looked at and a one-time event can be booked
// for it.

#include <cstdint>
#include <string>

#include "diary/diary_ui.h"
#include "toolkit/window_types.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

inline constexpr int DAY_LIST_ROWS = 9;
inline constexpr int DAY_CALENDAR_BUTTON = 1, DAY_ENTRY_BUTTON = 2, DAY_STOP_BUTTON = 3;

// A window of the day window's shape over an interior area (free handle,
// standard colours, double frame, title "Diary", rules on rows 3 and 14)
// with a day's date on row 2 from the column given. The handle, 0 when
// none is free.
int OpenDayShapedWindow(toolkit::Toolkit& tk, toolkit::Rect area, int32_t dayNumber,
                        int dateColumn);
// The date of a day on row 2 of the top window, from a column.
void WriteDayDate(toolkit::Toolkit& tk, int32_t dayNumber, int dateColumn);

// The calendar's day window (rows 6 to 20, columns 21 to 79) with its
// buttons Calendar, Entry and Stop; the handle.
int OpenDayWindow(toolkit::Toolkit& tk, int32_t dayNumber);

// Lists a day's events in the top window: up to nine on rows 4 to 12, then
// how many more there are, or "Empty Page..". Nothing when the day is the
// last one listed; lastListed becomes the day.
void ShowDayEvents(toolkit::Toolkit& tk, int32_t dayNumber, const std::string& diaryFilePath,
                   int32_t& lastListed);

// The day page of CalendarPickedDay: the day window raised with the day's
// events, until the user goes back to the calendar (Calendar, a click in
// it) or leaves (Stop, Esc, a menu choice: leave := true). Entry books a
// one-time event for the day, unless the diary holds 1000 records or more.
void RunDayPage(toolkit::Toolkit& tk, DiaryServices& s, int calendarHandle, int dayHandle,
                int32_t& lastListed, const std::string& diaryFilePath, bool& leave);

}  // namespace diary
