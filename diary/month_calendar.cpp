// The month calendar.

#include "diary/month_calendar.h"

#include "core/dates.h"
#include "core/device_services.h"
#include "core/file_services.h"
#include "core/shared_dialogs.h"
#include "diary/day_page.h"
#include "platform/file.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

// Shows a month as a grid with marks for busy days and alarms, next to a window listing one day's
// events. Run opens both windows and then hands one event at a time to ActOnEvent, which moves the
// highlight, changes the month or opens the day page. The picked day lives in the shared state as
// a running day number; DrawMonthGrid turns it into a month and a cell, and Highlight turns the
// cell back into the number. Any change of month therefore sets the number first and redraws,
// while a move within the month changes only the cell.
constexpr toolkit::Rect kCalendarArea{4, 2, 22, 37};
constexpr int kPageUpButton = 4, kPageDownButton = 5, kHomeButton = 6, kEscButton = 7,
              kEnterButton = 8;
constexpr int kLegendRow = 22;

// The two characters of a day's number, right-aligned.
std::string DayDigits(int day) {
    std::string text = std::to_string(day);
    return text.size() < 2 ? " " + text : text;
}

class MonthCalendar {
public:
    MonthCalendar(toolkit::Toolkit& tk, DiaryServices& s, const std::string& path)
        : tk_(tk), s_(s), path_(path) {}

    void Run();

private:
    void OpenCalendarWindow();
    // Draws the month of the day with its marks; the day's cell becomes the
    // highlighted one.
    void DrawMonthGrid(int32_t dayNumber);
    void WriteMark(int row, int column, bool alarm);
    // Redraws the grid for CalendarPickedDay and highlights its day.
    void Redraw() {
        DrawMonthGrid(tk_.shared.CalendarPickedDay);
        Highlight();
    }
    // Month and year ends need no case here, because the picked day is a running number and the
    // grid is drawn anew from it.
    void MoveBy(int days) {
        tk_.shared.CalendarPickedDay += days;
        Redraw();
    }
    void NewMonth(int step);
    // Moves the highlight to a cell of the grid, or by days when it is blank.
    void MoveTo(int week, int weekday, int daysWhenBlank);
    void Highlight();
    void UnhighlightDayCell();
    void PickWithMouse();
    void OpenDayPage() {
        RunDayPage(tk_, s_, calendarHandle_, dayHandle_, lastListed_, path_, leave_);
    }
    void ActOnEvent(int code);

    int Row() const { return CalendarRow(week_); }
    int Column() const { return CalendarColumn(weekday_); }

    toolkit::Toolkit& tk_;
    DiaryServices& s_;
    // A reference, so the string must outlive the object; RunCalendar keeps the object local to
    // its call.
    const std::string& path_;
    // 0 stands for no window.
    int dayHandle_ = 0, calendarHandle_ = 0;
    // Read once in Run. Home returns to this day even if midnight has passed since.
    int32_t today_ = 0;
    int32_t lastListed_ = 0;
    bool leave_ = false;
    int month_ = 1, year_ = 2000;
    // The grid now on the screen. Highlighting, moves and the mouse all look days up in it, so it
    // changes only when DrawMonthGrid draws a month.
    MonthLayout layout_;
    int week_ = 0, weekday_ = 0;  // the highlighted cell
};

// Only -1 selects the first attribute; any other value, 1 included, gets the second.
uint8_t MarkAttribute(const toolkit::Toolkit& tk) { return tk.shared.ColourScreen == -1 ? 0x1C : 0x70; }

// row and column are screen positions, not window ones. The note glyph is drawn at the cursor,
// which is why the cursor is moved there and put back afterwards.
void MonthCalendar::WriteMark(int row, int column, bool alarm) {
    if (!alarm) {
        tk_.screen.WriteScreenText(row, column, std::string(1, BUSY_MARK), MarkAttribute(tk_));
        return;
    }
    const int cursorRow = tk_.console.CursorRow(), cursorColumn = tk_.console.CursorColumn();
    tk_.console.Locate(row, column);
    core::DrawNoteGlyph(tk_);
    tk_.console.Locate(cursorRow, cursorColumn);
}

void MonthCalendar::OpenCalendarWindow() {
    toolkit::Window& w = tk_.window;
    calendarHandle_ = w.FindFreeWindowHandle();
    if (calendarHandle_ == 0) return;
    w.PushWindow(calendarHandle_, kCalendarArea, w.StandardColours(), 15, toolkit::kPlainWindow,
                 toolkit::FrameKind::Single, "Calendar");
    w.DrawWindowRule(3);
    w.SetWindowCursor(2, 2);
    w.WriteInWindow(toolkit::TextMode::PlainStay, " su   mo   tu   we   th   fr   sa ");
    w.DrawWindowRule(16);
    const struct {
        int id, row, column;
        const char* text;
    } buttons[] = {{kPageUpButton, 17, 28, "Pg-Up"}, {kPageDownButton, 18, 28, "Pg-Dn"},
                   {kHomeButton, 17, 1, "Home"},     {kEscButton, 17, 10, "Esc"},
                   {kEnterButton, 17, 18, "Enter"}};
    for (const auto& b : buttons)
        tk_.controls.AddButton(b.id, toolkit::kStateDefault, b.text,
                               core::CommandButtonPlace(b.row, b.column, b.text),
                               toolkit::ButtonKind::Command);
    w.SetWindowCursor(18, 1);
    w.WriteInWindow(toolkit::TextMode::PlainStay, "Today      Stop    Diary ");
    // Leaves a gap in front of "= Alarm"; the note glyph is written into it at column 13 by the
    // next statement.
    tk_.screen.WriteScreenText(kLegendRow, 2, std::string(1, BUSY_MARK) + " = Busy     = Alarm",
                               MarkAttribute(tk_));
    WriteMark(kLegendRow, 13, true);
}

void MonthCalendar::DrawMonthGrid(int32_t dayNumber) {
    const core::Date date = core::DayNumberToDate(dayNumber);
    year_ = date.year;
    month_ = date.month;
    layout_ = LayOutMonth(month_, year_);
    // The file is read again for each drawing, so events saved in the meantime get their marks.
    // When the file is gone, the month is drawn without marks.
    const MonthMarks marks = core::CountMatchingFiles(s_.machine.dos(), path_) != 0
                                 ? MarkMonth(ReadDiaryFile(s_.machine.dos(), path_), month_, year_)
                                 : MonthMarks{};

    toolkit::Window& w = tk_.window;
    const std::string title = MonthTitle(month_, year_);
    // The old title and all week rows are blanked first, since a shorter title or a month with
    // fewer weeks would leave remains of the last one.
    w.SetWindowCursor(1, 6);
    w.WriteInWindow(toolkit::TextMode::PlainStay, std::string(31, ' '));
    for (int row = 5; row <= 15; ++row) {
        w.SetWindowCursor(row, 2);
        w.WriteInWindow(toolkit::TextMode::PlainStay, std::string(35, ' '));
    }
    // Centres the title in 27 columns from column 5: one of 12 characters starts at (27 - 12) / 2
    // + 5 = 12.
    w.SetWindowCursor(1, (27 - static_cast<int>(title.size())) / 2 + 5);
    w.WriteInWindow(toolkit::TextMode::PlainStay, title);

    for (int week = 0; week < CALENDAR_WEEKS; ++week) {
        std::string line;
        for (int weekday = 0; weekday < CALENDAR_WEEKDAYS; ++weekday) {
            const int d = layout_.DayAt(week, weekday);
            // A cell is five columns wide: two blanks, two digits and one blank for the mark.
            line += "  ";
            line += d ? DayDigits(d) : std::string("  ");
            line += " ";
        }
        // Window rows lie 3 less than screen rows, because the window starts at screen row 4.
        w.SetWindowCursor(CalendarRow(week) - 3, 1);
        w.WriteInWindow(toolkit::TextMode::PlainStay, line);
        for (int weekday = 0; weekday < CALENDAR_WEEKDAYS; ++weekday) {
            const size_t d = static_cast<size_t>(layout_.DayAt(week, weekday));
            // Marks go on after the week's line, whose blanks would otherwise wipe them out.
            if (d != 0 && marks.busy[d])
                WriteMark(CalendarRow(week), CalendarColumn(weekday), marks.alarm[d]);
        }
    }
    // Keeps the cell on a day that the grid has. Only the cell is set here; Highlight must follow
    // to show it.
    const int shown = std::min<int>(date.day, layout_.days);
    week_ = layout_.WeekOf(shown);
    weekday_ = layout_.WeekdayOf(shown);
}

// The cell must hold a day, as a blank one would yield day 0 and a wrong picked day. MoveTo and
// PickWithMouse test for that before they change the cell.
void MonthCalendar::Highlight() {
    const int day = layout_.DayAt(week_, weekday_);
    tk_.screen.WriteScreenText(Row(), Column() - 2, DayDigits(day), HIGHLIGHT_ATTRIBUTE);
    tk_.shared.CalendarPickedDay = core::DateToDayNumber(
        static_cast<int16_t>(year_), static_cast<int16_t>(month_), static_cast<int16_t>(day));
}

// Writes the digits again in the window's own colours. It works on the current cell, so it must be
// called before week_ and weekday_ change.
void MonthCalendar::UnhighlightDayCell() {
    tk_.window.SetWindowCursor(Row() - 3, Column() - 3);
    tk_.window.WriteInWindow(toolkit::TextMode::PlainStay,
                             DayDigits(layout_.DayAt(week_, weekday_)));
}

// Picks the first day of the month reached. It handles one step at a time: month 0 becomes
// December of the year before, month 13 January of the next.
void MonthCalendar::NewMonth(int step) {
    int month = month_ + step, year = year_;
    if (month < 1) month = 12, --year;
    if (month > 12) month = 1, ++year;
    tk_.shared.CalendarPickedDay =
        core::DateToDayNumber(static_cast<int16_t>(year), static_cast<int16_t>(month), 1);
    Redraw();
}

void MonthCalendar::MoveTo(int week, int weekday, int daysWhenBlank) {
    // A blank cell lies before the first or after the last day, so the move goes on by days into
    // the next month or the one before. Down from the 30th of a 30-day month gives the 7th.
    if (layout_.DayAt(week, weekday) == 0) {
        MoveBy(daysWhenBlank);
        return;
    }
    UnhighlightDayCell();
    week_ = week;
    weekday_ = weekday;
    Highlight();
}

void MonthCalendar::PickWithMouse() {
    toolkit::PointerHidden hidden(tk_.mouse);
    int row = 0, column = 0;
    bool left = false, right = false;
    tk_.mouse.ReadMouse(row, column, left, right);
    const int day = ReadDayUnderMouse(layout_, row, column);
    // A click beside the days leaves the highlight where it is.
    if (day == 0) return;
    UnhighlightDayCell();
    week_ = layout_.WeekOf(day);
    weekday_ = layout_.WeekdayOf(day);
    Highlight();
}

void MonthCalendar::ActOnEvent(int code) {
    using namespace toolkit;
    const int last = CALENDAR_WEEKDAYS - 1;
    switch (code) {
    case EVENT_BUTTON:
        switch (tk_.events.TakeDialogEvent(kTakeButton)) {
        case kPageUpButton: NewMonth(-1); break;
        case kPageDownButton: NewMonth(+1); break;
        // Passed on as the key's event, so button and key do the same.
        case kHomeButton: ActOnEvent(EVENT_HOME); break;
        case kEscButton: leave_ = true; break;
        case kEnterButton: OpenDayPage(); break;
        default: break;
        }
        break;
    case EVENT_PAGE_UP: NewMonth(-1); break;
    case EVENT_PAGE_DOWN: NewMonth(+1); break;
    case EVENT_HOME:
        // Today is picked and drawn before the day page opens, so calendar and page start from the
        // same day.
        tk_.shared.CalendarPickedDay = today_;
        Redraw();
        OpenDayPage();
        break;
    case EVENT_ESCAPE:
    case EVENT_MENU: leave_ = true; break;
    case EVENT_ENTER: OpenDayPage(); break;
    case EVENT_UP:
        // There is no row above the first week, so the move goes by days at once: 7 days before
        // the 3rd is the 27th of a 31-day month.
        if (week_ == 0)
            MoveBy(-7);
        else
            MoveTo(week_ - 1, weekday_, -7);
        break;
    case EVENT_DOWN:
        if (week_ == CALENDAR_WEEKS - 1)
            MoveBy(+7);
        else
            MoveTo(week_ + 1, weekday_, +7);
        break;
    case EVENT_LEFT:
        // From a Sunday the move goes to Saturday one row up; in the first row there is none, so
        // it goes back a day into the month before.
        if (weekday_ == 0 && week_ == 0)
            MoveBy(-1);
        else if (weekday_ == 0)
            MoveTo(week_ - 1, last, -1);
        else
            MoveTo(week_, weekday_ - 1, -1);
        break;
    case EVENT_RIGHT:
        // From a Saturday on to Sunday of the next row; if that cell is blank, MoveTo steps one
        // day into the next month.
        if (weekday_ == last)
            MoveTo(week_ + 1, 0, +1);
        else
            MoveTo(week_, weekday_ + 1, +1);
        break;
    case EVENT_OTHER_WINDOW: {
        // The event carries the handle of the window that was clicked: the calendar picks a day,
        // the day window opens its page.
        const int window = tk_.events.TakeDialogEvent(kTakeOtherWindow);
        if (window == calendarHandle_)
            PickWithMouse();
        else if (window == dayHandle_)
            OpenDayPage();
        break;
    }
    default: break;
    }
}

void MonthCalendar::Run() {
    platform::Dos& dos = s_.machine.dos();
    if (core::CountMatchingFiles(dos, path_) == 0) {
        int answer = 0;
        core::AskCreateMissingFile(tk_, path_, answer);
        // Any answer but 1 leaves before a window is open or the picked day has changed.
        if (answer != 1) return;
        // Opened and closed at once, just to make an empty file for the reads that follow.
        platform::File::OpenOrCreate(dos, path_, platform::Share::DenyWrite).close();
    }
    today_ = core::DateToDayNumber(core::GetToday(s_.machine.clock()));
    dayHandle_ = OpenDayWindow(tk_, today_);
    if (dayHandle_ == 0) return;
    tk_.shared.CalendarPickedDay = today_;
    ShowDayEvents(tk_, today_, path_, lastListed_);
    OpenCalendarWindow();
    if (calendarHandle_ == 0) {
        // The day window is already open at this point and has to be closed again.
        tk_.window.PopWindow(dayHandle_);
        return;
    }
    Redraw();
    while (!leave_) {
        // Painted again before each wait, because the last action may have drawn over the cell.
        tk_.screen.SetAreaAttribute(Row(), Column() - 2, 1, 2, HIGHLIGHT_ATTRIBUTE);
        int cursor = 0, mode = 0;
        tk_.events.RunWindowEvents(0, 0, cursor, mode);
        ActOnEvent(tk_.events.TakeDialogEvent(0));
    }
    // Takes the two windows off from the top, whichever of them lies uppermost, instead of going
    // by the stored handles.
    tk_.window.PopWindow(tk_.window.GetTopWindowHandle());
    tk_.window.PopWindow(tk_.window.GetTopWindowHandle());
}

}  // namespace

int ReadDayUnderMouse(const MonthLayout& layout, int row, int column) {
    const int offset = row - CALENDAR_FIRST_WEEK_ROW;
    // Weeks lie two rows apart, so an odd offset is the empty row between two of them.
    if (offset < 0 || offset % 2 != 0) return 0;
    // Column 4 + 5 x weekday holds the tens, the next one the units.
    const int from = column - (CALENDAR_SUNDAY_COLUMN - 2);
    // Of each five columns only the first two hold digits: column 15 gives 11, remainder 1, the
    // units of weekday 2; column 16 leaves 2, the mark, and is refused.
    if (from < 0 || from % 5 > 1) return 0;
    const int day = layout.DayAt(offset / 2, from / 5);
    // Days below 10 have a blank in the tens column, and a click there does not count.
    if (day == 0 || (from % 5 == 0 && day < 10)) return 0;
    return day;
}

// Returns when the calendar is left; the day picked last remains in the shared state.
void RunCalendar(toolkit::Toolkit& tk, DiaryServices& s, const std::string& diaryFilePath) {
    MonthCalendar calendar(tk, s, diaryFilePath);
    calendar.Run();
}

}  // namespace diary
