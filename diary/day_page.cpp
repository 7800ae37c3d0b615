// The day window, its event list and the day page.

#include "diary/day_page.h"

#include <vector>

#include "core/file_services.h"
#include "core/shared_dialogs.h"
#include "diary/calendar_days.h"
#include "diary/calendar_entry_form.h"
#include "diary/diary_checks.h"
#include "platform/file.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

constexpr int kTitleColour = 15;
// Rows 4 to 13 lie between the rules on rows 3 and 14. Events fill rows 4 to 12; row 13 is left
// for the line that counts the events that did not fit.
constexpr int kDateRow = 2, kFirstListRow = 4, kLastListRow = 13, kListColumn = 3;
constexpr int kDayWindowDateColumn = 21;
constexpr toolkit::Rect kDayWindowArea{6, 21, 20, 79};

// A missing diary counts as 0 records and is not opened, so the first event can be booked before
// the file exists.
int64_t DiaryRecords(platform::Dos& dos, const std::string& path) {
    if (core::CountMatchingFiles(dos, path) == 0) return 0;
    platform::File f = platform::File::Open(dos, path, platform::Access::Read, platform::Share::DenyWrite);
    const int64_t n = f.recordCount(DIARY_RECORD_LENGTH);
    f.close();
    return n;
}

}  // namespace

// The 50 blanks wipe columns 20 to 69 first, otherwise a shorter date would leave the end of a
// longer one standing.
void WriteDayDate(toolkit::Toolkit& tk, int32_t dayNumber, int dateColumn) {
    WriteAt(tk, kDateRow, 20, std::string(50, ' '));
    WriteAt(tk, kDateRow, dateColumn, DayPageDateText(dayNumber, tk.shared.DateFormat));
}

int OpenDayShapedWindow(toolkit::Toolkit& tk, toolkit::Rect area, int32_t dayNumber,
                        int dateColumn) {
    const int handle = tk.window.FindFreeWindowHandle();
    if (handle == 0) return 0;
    // The window must be pushed before the rules and the date are drawn, because WriteDayDate
    // writes to whichever window is on top.
    tk.window.PushWindow(handle, area, tk.window.StandardColours(), kTitleColour,
                         toolkit::kPlainWindow, toolkit::FrameKind::Double, "Diary");
    tk.window.DrawWindowRule(3);
    WriteDayDate(tk, dayNumber, dateColumn);
    tk.window.DrawWindowRule(14);
    return handle;
}

int OpenDayWindow(toolkit::Toolkit& tk, int32_t dayNumber) {
    const int handle = OpenDayShapedWindow(tk, kDayWindowArea, dayNumber, kDayWindowDateColumn);
    if (handle == 0) return 0;
    const struct {
        int id, column;
        const char* text;
    } buttons[] = {{DAY_CALENDAR_BUTTON, 7, "Calendar"}, {DAY_ENTRY_BUTTON, 24, "Entry"},
                   {DAY_STOP_BUTTON, 39, "Stop"}};
    for (const auto& b : buttons)
        tk.controls.AddButton(b.id, toolkit::kStateDefault, b.text,
                              core::CommandButtonPlace(15, b.column, b.text),
                              toolkit::ButtonKind::Command);
    return handle;
}

// The diary is read from disk again for each newly shown day, so the list follows what is in the
// file. The day window must be on top when this is called.
void ShowDayEvents(toolkit::Toolkit& tk, int32_t dayNumber, const std::string& diaryFilePath,
                   int32_t& lastListed) {
    if (dayNumber == lastListed) return;
    // Row 13 is cleared along with the event rows, since the previous day may have left its count
    // of hidden events there.
    for (int row = kFirstListRow; row <= kLastListRow; ++row)
        WriteAt(tk, row, kListColumn, std::string(57, ' '));
    platform::Dos& dos = tk.machine.dos();
    std::vector<DiaryRecord> events;
    if (core::CountMatchingFiles(dos, diaryFilePath) != 0)
        events = EventsOfDay(ReadDiaryFile(dos, diaryFilePath), dayNumber);
    // With 12 events, nine go on rows 4 to 12 and row 13 reads "3 diary-events not shown..".
    const int shown = std::min<int>(static_cast<int>(events.size()), DAY_LIST_ROWS);
    for (int k = 1; k <= shown; ++k)
        WriteAt(tk, k + 3, kListColumn, DayListLine(events[static_cast<size_t>(k - 1)]));
    lastListed = dayNumber;
    if (events.size() > DAY_LIST_ROWS)
        WriteAt(tk, 13, 20,
           NumberText(static_cast<int>(events.size()) - DAY_LIST_ROWS) + " diary-events not shown..");
    else if (events.empty())
        WriteAt(tk, 8, 22, "Empty Page..");
}

void RunDayPage(toolkit::Toolkit& tk, DiaryServices& s, int calendarHandle, int dayHandle,
                int32_t& lastListed, const std::string& diaryFilePath, bool& leave) {
    // Counted once: entries made on the page count against the limit only
    // the next time it opens.
    const int64_t records = DiaryRecords(s.machine.dos(), diaryFilePath);
    tk.window.RaiseWindow(dayHandle);
    WriteDayDate(tk, tk.shared.CalendarPickedDay, kDayWindowDateColumn);
    ShowDayEvents(tk, tk.shared.CalendarPickedDay, diaryFilePath, lastListed);
    for (;;) {
        // The choice is set back to 1, the Calendar button, before each wait.
        int choice = 1;
        core::WaitForButtonChoice(tk, choice);
        const int code = tk.events.PendingDialogEvent.Code;
        if (code == toolkit::EVENT_OTHER_WINDOW) {
            // A click in the page itself changes nothing; one in the
            // calendar goes back there.
            if (tk.events.TakeDialogEvent(toolkit::kTakeOtherWindow) == dayHandle) continue;
            break;
        }
        // Leaving this way returns at once and does not raise the calendar; the other ways out
        // reach the RaiseWindow after the loop.
        if (code == toolkit::EVENT_ESCAPE || code == toolkit::EVENT_MENU ||
            choice == DAY_STOP_BUTTON) {
            leave = true;
            return;
        }
        // Stop was dealt with above, so anything but Entry goes back to the calendar.
        if (choice != DAY_ENTRY_BUTTON) break;
        if (records >= CALENDAR_ENTRY_LIMIT) {
            ShowDiaryFullMessage(s);
            continue;
        }
        bool saved = false;
        EnterCalendarEvent(tk, s, tk.shared.CalendarPickedDay, diaryFilePath, saved);
        if (saved) {
            // The picked day is still the last one listed, so without this reset ShowDayEvents
            // would return early and the new event would not appear.
            lastListed = 0;
            ShowDayEvents(tk, tk.shared.CalendarPickedDay, diaryFilePath, lastListed);
        }
    }
    tk.window.RaiseWindow(calendarHandle);
}

}  // namespace diary
