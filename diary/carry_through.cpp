// Carry-through: the series of copies and its single write.

#include "diary/carry_through.h"

#include <algorithm>

#include "core/dates.h"
#include "core/device_services.h"
#include "core/progress_picture.h"
#include "core/sort.h"
#include "diary/diary_checks.h"
#include "diary/diary_list.h"
#include "diary/diary_rewrite.h"
#include "diary/edit_box_loop.h"
#include "toolkit/colour_schemes.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

// The series' place in time: the day reached and, for month and year steps,
// the month and year counted so far with the start's day.
class SeriesStepper {
public:
    // The start is split once into year, month and day of the month; the start itself is never
    // returned, since the first call of Next already takes a step.
    explicit SeriesStepper(const CarrySeries& series) : series_(series), day_(series.Start) {
        const core::Date start = core::DayNumberToDate(series.Start);
        year_ = start.year;
        month_ = start.month;
        dayOfMonth_ = start.day;
    }

    // Moves one step on and returns the day reached. It checks neither the until day nor the
    // calendar's end; CarryThroughDays does that. Day and week steps are plain sums on the day
    // number, so a weekly series with interval 2 adds 14.
    int32_t Next() {
        switch (series_.Period) {
        case CarryPeriod::Day: day_ += series_.Interval; break;
        case CarryPeriod::Week: day_ += 7 * series_.Interval; break;
        case CarryPeriod::Month: {
            // The interval may span several years, hence the loop: from month 11 with interval 26
            // the sum is 37, which comes down to month 1 three years later.
            int month = month_ + series_.Interval;
            int year = year_;
            while (month > 12) {
                month -= 12;
                ++year;
            }
            SetMonth(year, month);
            break;
        }
        case CarryPeriod::Year: SetMonth(year_ + 1, month_); break;
        }
        return day_;
    }

private:
    // The cap keeps the year within four digits and inside int16_t. dayOfMonth_ stays as the start
    // gave it, so a monthly series from 31 January of a common year gives 3 March and then 31
    // March.
    void SetMonth(int year, int month) {
        year_ = static_cast<int16_t>(std::min(year, 9999));
        month_ = static_cast<int16_t>(month);
        day_ = core::DateToDayNumber(year_, month_, dayOfMonth_);
    }

    // Held by reference, so the series must outlive the stepper.
    const CarrySeries& series_;
    int32_t day_;
    int16_t year_ = 0, month_ = 0, dayOfMonth_ = 0;
};

constexpr toolkit::Rect kStatusWindow{12, 20, 16, 60};

}  // namespace

std::vector<int32_t> CarryThroughDays(const CarrySeries& series, size_t most) {
    std::vector<int32_t> days;
    // Refused for each period, also for a yearly series, whose steps do not use the interval.
    if (series.Interval < 1) return days;
    SeriesStepper stepper(series);
    // Starting `last` at the start day means the first copy must lie after the event itself.
    int32_t last = series.Start;
    // The cap is tested before a day is stored, so `most` 0 gives an empty list. With start 1000,
    // a weekly step and until 1020 the result is 1007 and 1014; 1021 ends the loop.
    for (int32_t day = stepper.Next(); days.size() < most; day = stepper.Next()) {
        // A step that does not move on (no valid date) ends the series too.
        if (day <= last || day > series.Until || day >= FIRST_PINBOARD_YEAR_DAY) break;
        days.push_back(day);
        last = day;
    }
    return days;
}

int32_t CarryThroughStartDay(const DiaryRow& row, int16_t dateFormat) {
    const std::string text = FitText(row.DateText, DATE_TEXT_WIDTH);
    // The part from the sixth character on holds the year. Five blanks there mean an event without
    // a year, and the comparison can match only when the fitted text is ten characters long.
    if (text.find(">>") != std::string::npos || text.substr(5) == "     ") return -1;
    const int32_t day = DisplayDateToDayNumber(text, dateFormat);
    // The upper bound is the one CarryThroughDays uses, so a start from 2099 on is refused here
    // instead of giving an empty series.
    if (day < FIRST_DIARY_DAY || day >= FIRST_PINBOARD_YEAR_DAY) return -1;
    return core::DayNumberToDate(day).year == NO_YEAR ? -1 : day;
}

bool WriteDiaryAndCarryThrough(DiaryServices& s, const std::string& path,
                               std::vector<DiaryRow>& rows, size_t chosen,
                               const CarrySeries& series, bool& dateChanged,
                               bool& alarmTimeChanged, const std::string& loaded) {
    // Remembered before the caller's marks are cleared, because the sort further down still needs
    // it. The marks are cleared even when the write is refused later.
    const bool orderChanged = dateChanged || alarmTimeChanged;
    dateChanged = false;
    alarmTimeChanged = false;
    DiaryUi& ui = s.ui;
    auto pause = [&s] { core::WaitTicks(s.machine, CARRY_STATUS_WAIT_TICKS); };

    ui.OpenStatusWindowAt(kStatusWindow, BoxColours::WhiteOnLightCyan);
    ui.WriteStatusText(2, 2, "Writing corrections to disk..");
    // Must come before any RecordFromKeyedRow, which takes rows whose dates are already keys. It
    // changes the caller's rows in place, so they no longer hold display dates afterwards.
    ConvertRowDatesToKeys(rows, s.shared.DateFormat);
    std::vector<std::string> records;
    // The extra place is for the one copy that is still added when the rows alone reach the limit.
    records.reserve(std::max<size_t>(rows.size(), DIARY_RECORD_LIMIT) + 1);
    // Rows with record number 0 are left out of the file, so a position in `records` need not
    // match a position in `rows`.
    for (const DiaryRow& row : rows)
        if (row.RecordNo != 0) records.push_back(RecordFromKeyedRow(row).ToBytes());
    pause();
    ui.ClearStatusWindow();

    ui.WriteStatusText(2, 2, "Writing carry-through to disk");
    ui.WriteStatusText(3, 2, std::string(9, ' '));
    // Taken from `rows`, not `records`, because `chosen` counts list rows. Only the day key
    // changes from copy to copy; the other fields stay those of the chosen row. A `chosen` outside
    // the list throws here, before anything is written.
    DiaryRecord copy = RecordFromKeyedRow(rows.at(chosen - 1));
    // Caps the number of copies so that the last one just reaches the limit; with the limit
    // already reached the cap is 1, not 0.
    const size_t room = records.size() < static_cast<size_t>(DIARY_RECORD_LIMIT)
                            ? DIARY_RECORD_LIMIT - records.size()
                            : 1;
    // May be empty: a weekly event with an until day three days after the start has no copy. The
    // rows and their pending changes are still written then.
    const std::vector<int32_t> days = CarryThroughDays(series, room);
    for (int32_t day : days) {
        copy.DayKey = MakeDayKey(day);
        records.push_back(copy.ToBytes());
        // Shown once at most, since the cap on `days` makes the copy that reaches the limit the
        // last one.
        if (records.size() >= static_cast<size_t>(DIARY_RECORD_LIMIT)) ShowDiaryFullMessage(s);
        std::string line = "New record :  ";
        line += std::to_string(records.size());
        ui.WriteStatusText(4, 2, line);
    }
    pause();
    ui.ClearStatusWindow();

    // A copy's day, or a date changed in the list, may stand anywhere.
    if (!days.empty() || orderChanged) {
        ui.WriteStatusText(2, 2, "Sorting and reorganizing");
        ui.WriteStatusText(3, 2, "file in memory       ");
        core::ProgressPicture picture(s.machine.screen());
        // The key is the front part of each record: the day key alone once copies are present, day
        // key and alarm time when only the list's own changes call for a sort.
        core::CombSortDiary(records, static_cast<int>(records.size()), 1,
                            days.empty() ? DAY_KEY_WIDTH + ALARM_WIDTH : DAY_KEY_WIDTH, picture);
        picture.RestoreRows();
        ui.ClearStatusWindow();
        ui.WriteStatusText(2, 2, "Writing result to file  ");
        ui.WriteStatusText(3, 2, "on disk..");
    }
    // The whole file is built in memory first, so the replacement below is a single step.
    std::string bytes;
    bytes.reserve(records.size() * DIARY_RECORD_LENGTH);
    for (const std::string& r : records) bytes += r;
    // `loaded` is the content the list was read from; the write goes through only if the file
    // still equals it. The status window is closed before the message on failure.
    if (!ReplaceDiaryIfUnchanged(s.machine.dos(), path, loaded, bytes)) {
        ui.CloseStatusWindow();
        ShowDiaryChangedByOtherUser(s);
        return false;
    }
    ui.ShowNoticeBox(DoneReorganizingBox());
    ui.CloseStatusWindow();
    return true;
}

}  // namespace diary

// ---- The dialog ----

namespace diary {

namespace {

// These ids must stay consecutive and in the order of CarryPeriod: Open loops over them, OnPeriod
// tests their range, and Test turns kMonth into 18 - 16 + 1 = 3, CarryPeriod::Month.
constexpr int kDay = 16, kWeek = 17, kMonth = 18, kYear = 19;
constexpr int kTabButton = 20, kOkButton = 21, kStopButton = 22, kHelpButton = 23;
constexpr int kIntervalField = 1, kUntilField = 2;

const char* PeriodName(int id) {
    switch (id) {
    case kDay: return "Day";
    case kMonth: return "Month";
    case kYear: return "Year";
    default: return "Week";
    }
}

// Run opens the window and handles one event at a time; Test alone fills the series. The focus is
// on a button or on a field, and the other of button_ and field_ is 0. row_ refers to the caller's
// list, so the list must stay unchanged while the dialog runs.
class CarryThroughDialog {
public:
    CarryThroughDialog(toolkit::Toolkit& tk, DiaryServices& s, const DiaryRow& row)
        : tk_(tk), s_(s), row_(row) {}

    // True when the user confirmed a series, which `series` then holds.
    bool Run(CarrySeries& series);

private:
    void Open();
    void At(int row, int column, const std::string& text) { WriteAt(tk_, row, column, text); }
    void FocusButton(int id) {
        button_ = id;
        field_ = 0;
        cursor_ = 0;
    }
    void FocusField(int id) {
        field_ = id;
        button_ = 0;
        cursor_ = 0;
    }
    bool OnPeriod() const { return button_ >= kDay && button_ <= kYear; }
    // The old button goes off before the new one goes on, so choosing the period already selected
    // leaves it on.
    void Select(int id) {
        tk_.controls.ChangeButtonState(period_, toolkit::kStateOff);
        period_ = id;
        tk_.controls.ChangeButtonState(period_, toolkit::kStateOn);
        FocusButton(id);
    }
    // Interval field, until field, OK, STOP, HELP, the selected period.
    void StepForward() {
        // Any focus not named here, which is a period button, leads to the interval field and
        // closes the circle.
        if (field_ == kIntervalField) return FocusField(kUntilField);
        if (field_ == kUntilField) return FocusButton(kOkButton);
        if (button_ == kOkButton) return FocusButton(kStopButton);
        if (button_ == kStopButton) return FocusButton(kHelpButton);
        if (button_ == kHelpButton) return FocusButton(period_);
        FocusField(kIntervalField);
    }
    void Refuse(int field) {
        s_.machine.beep();
        FocusField(field);
    }
    // The entries checked and confirmed.
    bool Test(CarrySeries& series);

    toolkit::Toolkit& tk_;
    DiaryServices& s_;
    const DiaryRow& row_;
    int handle_ = 0;
    // Must name the same period that Open draws as on.
    int period_ = kWeek;
    int button_ = kWeek, field_ = 0;
    int cursor_ = 0, mode_ = 0;
};

void CarryThroughDialog::Open() {
    using namespace toolkit;
    Window& w = tk_.window;
    handle_ = w.FindFreeWindowHandle();
    // Without a free window handle nothing is drawn, and Run reports the dialog as not confirmed.
    if (handle_ == 0) return;
    w.PushWindow(handle_, Rect{5, 20, 20, 52}, GetSchemeBlackOnWhite(tk_.shared), 4,
                 WindowOptions{true, false, false, false}, FrameKind::Double, "CarryThrough");
    At(1, 2, row_.Item);
    At(2, 2, row_.DateText);
    At(3, 2, row_.Name);
    w.DrawWindowRule(4);
    At(6, 3, "Enter period:");
    // The row follows from the id, so kDay to kYear land on rows 7 to 10.
    for (int id = kDay; id <= kYear; ++id) {
        const std::string name = PeriodName(id);
        tk_.controls.AddButton(id, id == kWeek ? kStateOn : kStateOff, name,
                               Rect{id - kDay + 7, 5, id - kDay + 7, 8 + static_cast<int>(name.size())},
                               ButtonKind::Option);
    }
    w.DrawInnerFrame(5, 2, 12, 17);
    At(6, 20, "Interval:");
    tk_.controls.AddEditField(kIntervalField, "  1", FieldPlace{8, 23, 4, 3});
    w.DrawInnerFrame(5, 19, 10, 30);
    w.DrawInnerFrame(7, 22, 9, 27);
    AddCommandButton(tk_, kTabButton, "TAB", 11, 19, kStatePressed);
    At(11, 26, "=Swap");
    At(13, 3, "Until date   :");
    // The default until date is the last day of the clock's current year, written day first when
    // DateFormat is -1 and month first otherwise.
    const int16_t year = core::GetToday(s_.machine.clock()).year;
    tk_.controls.AddEditField(kUntilField,
                              std::string(tk_.shared.DateFormat == -1 ? "31/12/" : "12/31/") +
                                  std::to_string(year),
                              FieldPlace{13, 19, 11, 10});
    w.DrawInnerFrame(12, 18, 14, 30);
    w.DrawWindowRule(15);
    AddCommandButton(tk_, kOkButton, "OK", 16, 4, kStatePressed);
    AddCommandButton(tk_, kStopButton, "STOP", 16, 13, kStatePressed);
    AddCommandButton(tk_, kHelpButton, "HELP", 16, 24, kStatePressed);
}

// Checks the interval, then the until date, then their place after the start. The first failure
// puts the focus on the field at fault and keeps the dialog open; `series` is set only after
// confirmation.
bool CarryThroughDialog::Test(CarrySeries& series) {
    const int16_t fmt = tk_.shared.DateFormat;
    const int32_t interval = RoundedValue(tk_.controls.GetEditFieldText(kIntervalField));
    if (interval < 1) {
        Refuse(kIntervalField);
        return false;
    }
    const std::string untilText = tk_.controls.GetEditFieldText(kUntilField);
    const core::Date until = SplitDisplayDate(untilText, fmt);
    // Needed before the conversion to a day number, which lets an impossible day run over into the
    // next month instead of rejecting it.
    if (ValidateDateViaDos(until.day, until.month, until.year) == 255) {
        Refuse(kUntilField);
        return false;
    }
    const int32_t untilDay = core::DateToDayNumber(until);
    const int32_t start = CarryThroughStartDay(row_, fmt);
    // An until date equal to the start is refused as well, as no copy could fall on or before it.
    if (untilDay <= start) {
        s_.ui.ShowMessageBox(MakeBox(toolkit::Rect{9, 20, 16, 50}, BoxColours::WhiteOnRed,
                                     " The finishing date you| entered lies BEFORE the|"
                                     " starting date.| Please correct this and| try again",
                                     {"Akkoord"}));
        Refuse(kUntilField);
        return false;
    }
    const BoxRequest confirm = MakeBox(toolkit::Rect{8, 15, 18, 54}, BoxColours::WhiteOnRed,
        " Please confirm:| " + row_.Item + "| " + row_.DateText + "| " + row_.Name + "|| " +
            "Period      : " + PeriodName(period_) + "| Interval    :  " + std::to_string(interval) +
            "| Finish date : " + untilText,
        {"OK", "NOT OK"});
    // Esc (0) confirms like OK.
    if (s_.ui.ShowMessageBox(confirm) == 2) {
        // NOT OK keeps the entries and returns to the selected period for corrections.
        FocusButton(period_);
        return false;
    }
    series = CarrySeries{static_cast<CarryPeriod>(period_ - kDay + 1), static_cast<int>(interval),
                         start, untilDay};
    return true;
}

bool CarryThroughDialog::Run(CarrySeries& series) {
    using namespace toolkit;
    Open();
    if (handle_ == 0) return false;
    bool confirmed = false;
    for (bool done = false; !done;) {
        // One event is handled per pass. A button or field event needs a second take to learn
        // which id it concerns.
        tk_.events.RunWindowEvents(button_, field_, cursor_, mode_);
        const int code = tk_.events.TakeDialogEvent(0);
        switch (code) {
        case EVENT_BUTTON: {
            const int id = tk_.events.TakeDialogEvent(kTakeButton);
            if (id >= kDay && id <= kYear) Select(id);
            // The step is counted from the focus held in button_ and field_, which a click on TAB
            // does not alter.
            if (id == kTabButton) StepForward();
            // A failed or declined test leaves both flags false, so the loop goes on; STOP sets
            // `done` alone and so cancels.
            if (id == kOkButton) confirmed = done = Test(series);
            if (id == kStopButton) done = true;
            if (id == kHelpButton) ShowCarryThroughHelp(s_);
            break;
        }
        case EVENT_TAB:
        case EVENT_BACK_TAB:
        case EVENT_RIGHT: StepForward(); break;
        case EVENT_ESCAPE:
        case EVENT_MENU: done = true; break;
        case EVENT_EDIT_FIELD: FocusField(tk_.events.TakeDialogEvent(kTakeEditField)); break;
        case EVENT_ENTER:
            if (OnPeriod()) FocusField(kIntervalField);
            else if (field_ == kIntervalField) FocusField(kUntilField);
            else if (field_ == kUntilField) FocusButton(kOkButton);
            else if (button_ == kOkButton) confirmed = done = Test(series);
            else if (button_ == kStopButton) done = true;
            else if (button_ == kHelpButton) ShowCarryThroughHelp(s_);
            break;
        case EVENT_LEFT:
            if (OnPeriod()) FocusField(kIntervalField);
            else if (button_ == kOkButton) FocusButton(kHelpButton);
            else if (button_ == kStopButton) FocusButton(kOkButton);
            else if (button_ == kHelpButton) FocusButton(kStopButton);
            break;
        case EVENT_UP:
            // On the period buttons the arrows change the selection itself, not just the focus,
            // and wrap between Day and Year.
            if (OnPeriod()) Select(period_ == kDay ? kYear : period_ - 1);
            else if (field_ == kIntervalField) FocusButton(kOkButton);
            else if (field_ == kUntilField) FocusField(kIntervalField);
            break;
        case EVENT_DOWN:
            if (OnPeriod()) Select(period_ == kYear ? kDay : period_ + 1);
            else if (field_ == kIntervalField) FocusField(kUntilField);
            else if (field_ == kUntilField) FocusButton(kOkButton);
            else if (button_ == kOkButton || button_ == kStopButton) FocusButton(period_);
            else if (button_ == kHelpButton) FocusField(kUntilField);
            break;
        default: break;
        }
    }
    tk_.window.PopWindow(handle_);
    return confirmed;
}

}  // namespace

BoxRequest CarryThroughHelpBox() {
    return MakeBox(toolkit::Rect{6, 11, 22, 70}, BoxColours::WhiteOnLightGreen,
                   std::string("The carry-through facility offers a fast method to|") +
                       "book a sequence of periodical returning events, like a|" +
                       "weekly meeting, in the diary.||" +
                       "At this stage it is assumed that you have already entered|" +
                       "the first of this sequence of events.||" +
                       "For a weekly appointment until the end of the year you|" +
                       "would set PERIOD to 'Week' and INTERVAL to '1'.|" +
                       "Note that the end of the year appears in the screen by|" +
                       "default and may need correction.|" + "|" +
                       "The carry-through window may be moved by the mouse by|" +
                       "clicking on the top window-bar and dragging it along.|");
}

void ShowCarryThroughHelp(DiaryServices& s) { s.ui.ShowMessageBox(CarryThroughHelpBox()); }

CarryOutcome RunCarryThroughDialog(toolkit::Toolkit& tk, DiaryServices& s, const std::string& path,
                                   std::vector<DiaryRow>& rows, size_t chosen,
                                   bool& dateChanged, bool& alarmTimeChanged,
                                   const std::string& loaded) {
    CarrySeries series;
    {
        // The dialog lives in its own block because it refers to a row that the write below
        // converts in place.
        CarryThroughDialog dialog(tk, s, rows.at(chosen - 1));
        if (!dialog.Run(series)) return CarryOutcome::Cancelled;
    }
    return WriteDiaryAndCarryThrough(s, path, rows, chosen, series, dateChanged, alarmTimeChanged,
                                     loaded)
               ? CarryOutcome::Written
               : CarryOutcome::NotWritten;
}

}  // namespace diary
