// The change list's field dialogs.

#include "diary/field_change_dialogs.h"

#include <functional>

#include "core/dates.h"
#include "core/shared_dialogs.h"
#include "diary/alarm_handoff.h"
#include "diary/diary_checks.h"
#include "diary/diary_list.h"
#include "diary/edit_box_loop.h"
#include "toolkit/colour_schemes.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

// What tells one edit dialog from another: the last interior row (the first
// is 13), the field's lengths, the inner frame's right column, the buttons'
// row and columns, the rule's row and the prompt at row 5 (and row 6).
struct EditDialogShape {
    // The top row is fixed at 13, so this alone sets the window's height: 19 leaves room for one
    // prompt line, 20 for two.
    int bottom;
    // In each shape the visible part is one position longer than the text it takes, for instance
    // 11 for the 10 characters of a date.
    int visibleLength, maxLength;
    int frameRight;
    int buttonRow, okColumn, stopColumn;
    int ruleRow;
    const char* prompt;
    // Null means a prompt of one line; RunEditDialog then leaves row 6 alone.
    const char* promptRow6 = nullptr;
};

// The values stand in the order of the struct's members, so a member added in the middle shifts
// the meaning of all four shapes.
constexpr EditDialogShape kDateShape{19, 11, 10, 23, 7, 10, 20, 6, "Change the date and press OK"};
// The second prompt line takes row 6, which pushes the rule to row 7, the buttons to row 8 and the
// bottom one row further down than in the other shapes.
constexpr EditDialogShape kAlarmShape{20,  6,  5, 9, 8, 10, 20, 7, "Please change the Alarm-time",
                                      "and press OK"};
constexpr EditDialogShape kNameShape{19, 31, 30, 43, 7, 5, 15, 6, "Please change the name and press OK"};
constexpr EditDialogShape kItemShape{19, 21, 20, 33, 7, 5, 15, 6, "Please change the item and press OK"};

// Control-A's hint ("ë", "ö"), on the buttons' row clear of the buttons.
const std::string kControlAHint = "Control-A = \x89\x94 etc";
// Chosen for the name and item shapes, whose Stop button starts at column 15. The date and alarm
// shapes have Stop at column 20 and show no hint.
constexpr int kHintColumn = 24;
// Lies right of the alarm dialog's inner frame, which ends at column 9. Only TryAlarmTime returns
// notes; in the other dialogs column 12 falls inside the edit field, so a note there would
// overwrite the text.
constexpr int kNoteRow = 3, kNoteColumn = 12;

// What an edit dialog adds to its shape: the field's old value, whether each
// attempt starts from it again, Control-A, and what the window shows besides.
struct EditDialogRun {
    // Shown when the dialog opens, and put back before later attempts when restoreEachAttempt is
    // set.
    std::string value;
    // True for date and name: a refused text is replaced by the old value. False for alarm and
    // item: the refused text stays in the field to be corrected.
    bool restoreEachAttempt;
    bool controlA;
    // Called once, after the fixed parts are drawn; may be empty.
    std::function<void()> decorate;
    // Checks the typed text and, when it accepts it, also stores it in the row and sets the change
    // mark. RunEditDialog itself never touches the rows.
    std::function<FieldAttempt(const std::string&)> attempt;
};

// Opens an edit dialog and runs its attempts until one is accepted or the
// dialog is cancelled.
void RunEditDialog(toolkit::Toolkit& tk, DiaryServices& s, const EditDialogShape& shape,
                   const EditDialogRun& run) {
    toolkit::Window& w = tk.window;
    const int handle = w.FindFreeWindowHandle();
    // Handle 0 means no window is free: the dialog does not open, and the row and its mark stay as
    // they were, just as after a cancel.
    if (handle == 0) return;
    w.PushWindow(handle, toolkit::Rect{13, 34, shape.bottom, 77},
                 toolkit::GetSchemeWhiteOnYellow(tk.shared), 15, toolkit::kModalWindow,
                 toolkit::FrameKind::Single, "");
    // All four edit dialogs use the same field and button numbers, so RunEditBoxLoop and the
    // reading of the text below need not know which dialog is open.
    tk.controls.AddEditField(EDIT_BOX_FIELD, run.value,
                             toolkit::FieldPlace{3, 3, shape.visibleLength, shape.maxLength});
    w.DrawInnerFrame(2, 2, 4, shape.frameRight);
    AddCommandButton(tk, EDIT_BOX_OK, "OK", shape.buttonRow, shape.okColumn);
    AddCommandButton(tk, EDIT_BOX_STOP, "Stop", shape.buttonRow, shape.stopColumn);
    w.DrawWindowRule(shape.ruleRow);
    WriteAt(tk, 5, 2, shape.prompt);
    if (shape.promptRow6) WriteAt(tk, 6, 2, shape.promptRow6);
    WriteInsertIndicator(tk);
    if (run.decorate) run.decorate();

    // One turn is one press of OK or Stop. The first turn skips the restore because AddEditField
    // has just been given the old value.
    for (bool first = true;; first = false) {
        if (!first && run.restoreEachAttempt) core::StoreFieldText(tk, EDIT_BOX_FIELD, run.value);
        EditBoxFocus focus;
        bool cancelled = false;
        RunEditBoxLoop(tk, focus, cancelled, run.controlA);
        // Tested before the attempt is run, so a cancelled dialog can't change the row, whatever
        // was typed.
        if (cancelled) break;
        const FieldAttempt a = run.attempt(tk.controls.GetEditFieldText(EDIT_BOX_FIELD));
        if (a.accepted) break;
        // Refused without a note: the check has already shown its own box and sounded the tones,
        // so the dialog just asks again.
        if (a.note.empty()) continue;
        if (a.tonesFirst) s.ui.PlayErrorTones();
        WriteAt(tk, kNoteRow, kNoteColumn, a.note);
        if (!a.tonesFirst) s.ui.PlayErrorTones();
    }
    w.PopWindow(handle);
}

FieldAttempt Accepted() {
    FieldAttempt a;
    a.accepted = true;
    return a;
}

// A refusal to be written into the dialog; accepted stays false.
FieldAttempt Note(const char* text, bool tonesFirst) {
    FieldAttempt a;
    a.note = text;
    a.tonesFirst = tonesFirst;
    return a;
}

// A red refusal box over the dialog, after the error tones.
FieldAttempt RefuseWithBox(DiaryServices& s, const std::string& text) {
    s.ui.PlayErrorTones();
    s.ui.ShowMessageBox(MakeBox(toolkit::Rect{9, 15, 15, 64}, BoxColours::WhiteOnRed, text));
    // Not accepted and no note, which tells RunEditDialog that the user has already been informed.
    return {};
}

// The common part of the name and item checks: field is the row's member to fill, mark its change
// mark and refusal the text of the box for a blank entry.
FieldAttempt TryText(DiaryServices& s, std::string& field, int width, const std::string& typed,
                     bool& mark, const char* refusal) {
    // Cut to the width first, then freed of leading blanks: "  Ann" becomes "Ann", but blanks in
    // front do use up some of the width.
    const std::string value = toolkit::LeftTrimmed(typed.substr(0, static_cast<size_t>(width)));
    if (value.find_first_not_of(' ') == std::string::npos) return RefuseWithBox(s, refusal);
    // Brought back to the full width, because the row's fields are kept at fixed length.
    field = FitText(value, width);
    mark = true;
    return Accepted();
}

}  // namespace

// ---- The checks ----

size_t FindDuplicateAlarmInRows(const std::vector<DiaryRow>& rows, int32_t dayNumber, size_t n,
                                const std::string& alarm, int16_t dateFormat) {
    // A negative day number stands for a date that gave no day, and NO_ALARM may occur any number
    // of times on a day; neither can clash.
    if (dayNumber < 0 || alarm == NO_ALARM) return 0;
    // Each row's day and month are placed in this year before comparing, so the row's own year and
    // its frequency play no part. With day-first dates, a row of 05/03/1990 at 09:00 clashes with
    // 5 March 2024 at 09:00.
    const int16_t year = core::DayNumberToDate(dayNumber).year;
    for (size_t i = 1; i <= rows.size(); ++i) {
        // The row being changed still holds its old values. Without this skip, confirming an
        // unchanged alarm time would clash with itself.
        if (i == n) continue;
        const DiaryRow& row = rows[i - 1];
        const core::Date own = SplitDisplayDate(row.DateText, dateFormat);
        if (core::DateToDayNumber(year, own.month, own.day) == dayNumber && row.AlarmTime != NO_ALARM &&
            row.AlarmTime == alarm)
            return i;
    }
    // The row numbers returned are 1-based, which leaves 0 free for "no clash".
    return 0;
}

bool CheckDuplicateAlarmInRows(DiaryServices& s, const std::vector<DiaryRow>& rows,
                               int32_t dayNumber, size_t n, const std::string& alarm) {
    const size_t clash = FindDuplicateAlarmInRows(rows, dayNumber, n, alarm, s.shared.DateFormat);
    if (clash == 0) return true;
    // The box takes a diary record, not a row, so a record is made with just the name of the
    // clashing event filled in.
    DiaryRecord other;
    other.Name = rows[clash - 1].Name;
    s.ui.PlayErrorTones();
    s.ui.ShowMessageBox(DuplicateAlarmBox(dayNumber, alarm, other, s.shared.DateFormat));
    return false;
}

// Tests in the order blank, existing date, alarm clash, and writes to the row only after the last
// one, so a refusal leaves it whole.
FieldAttempt TryEventDate(DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                          const std::string& typed, bool& dateChanged) {
    DiaryRow& row = rows[n - 1];
    const std::string text = FitText(typed.substr(0, DATE_TEXT_WIDTH), DATE_TEXT_WIDTH);
    if (text.find_first_not_of(' ') == std::string::npos)
        return RefuseWithBox(s, "|You may not remove a date");
    // The year as typed is stored; a shifted year is only tested.
    core::Date tested = SplitDisplayDate(text, s.shared.DateFormat);
    tested.year = DateCheckYear(tested.year);
    // 255 is the answer for a date that the system refuses.
    if (ValidateDateViaDos(tested.day, tested.month, tested.year) == 255)
        return RefuseWithBox(s, "This date is non-existent !! ");
    // The row's present alarm moves along to the new day, so it is checked against the other
    // events there. The day number carries the shifted year, in which the other rows are then
    // placed too.
    if (!CheckDuplicateAlarmInRows(s, rows, core::DateToDayNumber(tested), n, row.AlarmTime))
        return {};
    row.DateText = text;
    dateChanged = true;
    return Accepted();
}

// Tests the form of the time, then a clash, then whether it has passed. Each refusal returns
// before the row or AlarmListChanged is touched.
FieldAttempt TryAlarmTime(DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                          const std::string& typed, bool& alarmTimeChanged) {
    DiaryRow& row = rows[n - 1];
    const int32_t rowDay = DisplayDateToDayNumber(row.DateText, s.shared.DateFormat);
    const std::string alarm = AlarmFieldText(typed);
    bool hourOk = true, minuteOk = true;
    ValidateAlarmTime(alarm, hourOk, minuteOk);
    // The hour goes first, so when both parts are wrong only the hour is reported.
    if (!hourOk) return Note("Hour wrong!!      ", true);
    if (!minuteOk) return Note("Minute wrong!!    ", false);
    if (!CheckDuplicateAlarmInRows(s, rows, rowDay, n, alarm)) return {};
    if (rowDay == core::DateToDayNumber(core::GetToday(s.machine.clock())) && alarm != NO_ALARM) {
        // Both are "hh:mm" texts with two digits each, so comparing them as text follows the
        // clock: "09:05" comes before "10:00". The current minute counts as passed: at 14:30 the
        // alarm 14:30 is refused and 14:31 taken.
        if (CurrentAlarmClock(s.machine.clock()) >= alarm)
            return Note("Alarmtime has passed", false);
        s.shared.AlarmListChanged = true;
    }
    row.AlarmTime = alarm;
    alarmTimeChanged = true;
    return Accepted();
}

FieldAttempt TryEventName(DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                          const std::string& typed, bool& nameChanged) {
    return TryText(s, rows[n - 1].Name, NAME_WIDTH, typed, nameChanged, "|You may not remove a name");
}

FieldAttempt TryEventItem(DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                          const std::string& typed, bool& itemChanged) {
    return TryText(s, rows[n - 1].Item, ITEM_WIDTH, typed, itemChanged,
                   "|You may not remove an item");
}

// ---- The dialogs ----

void ChangeEventDate(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                     bool& dateChanged) {
    // The braces fill EditDialogRun by position: value, restore, Control-A, decorate, attempt. The
    // lambdas hold references to this call's arguments, which is enough because RunEditDialog
    // calls them only before it returns.
    RunEditDialog(tk, s, kDateShape,
                  {FitText(rows[n - 1].DateText, DATE_TEXT_WIDTH), true, false,
                   [&tk] { WriteAt(tk, 3, 26, tk.shared.DateFormat == -1 ? "dd/mm/yyyy" : "mm/dd/yyyy"); },
                   [&](const std::string& typed) {
                       return TryEventDate(s, rows, n, typed, dateChanged);
                   }});
}

void ChangeAlarmTime(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                     bool& alarmTimeChanged) {
    // Control-A works here too, though with an empty decorate the dialog shows no hint for it.
    RunEditDialog(tk, s, kAlarmShape,
                  {FitText(rows[n - 1].AlarmTime, ALARM_WIDTH), false, true, {},
                   [&](const std::string& typed) {
                       return TryAlarmTime(s, rows, n, typed, alarmTimeChanged);
                   }});
}

void ChangeEventName(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                     bool& nameChanged) {
    // Trimmed, so that the padding of the stored name does not fill the field; TryText pads it
    // again on storing.
    RunEditDialog(tk, s, kNameShape,
                  {toolkit::Trimmed(rows[n - 1].Name), true, true,
                   [&tk] { WriteAt(tk, kNameShape.buttonRow, kHintColumn, kControlAHint); },
                   [&](const std::string& typed) {
                       return TryEventName(s, rows, n, typed, nameChanged);
                   }});
}

void ChangeEventItem(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                     bool& itemChanged) {
    RunEditDialog(tk, s, kItemShape,
                  {toolkit::Trimmed(rows[n - 1].Item), false, true,
                   [&tk] { WriteAt(tk, kItemShape.buttonRow, kHintColumn, kControlAHint); },
                   [&](const std::string& typed) {
                       return TryEventItem(s, rows, n, typed, itemChanged);
                   }});
}

// Has no text field, so it runs its own event loop in place of RunEditDialog. The row is written
// only after the window is closed, and only when the choice was accepted.
void ChooseFrequency(toolkit::Toolkit& tk, DiaryServices&, std::vector<DiaryRow>& rows, size_t n,
                     bool& frequencyChanged) {
    using namespace toolkit;
    constexpr int kYearly = 6, kOnce = 7;
    Window& w = tk.window;
    const int handle = w.FindFreeWindowHandle();
    if (handle == 0) return;
    w.PushWindow(handle, Rect{12, 30, 17, 50}, GetSchemeWhiteOnLightGreen(tk.shared), 15,
                 kModalWindow, FrameKind::Double, "");
    WriteAt(tk, 1, 2, " Choose frequency");
    DiaryRow& row = rows[n - 1];
    // Every letter other than "E" starts as Yearly, so accepting at once stores "J" for it.
    int marked = row.Frequency == "E" ? kOnce : kYearly;
    tk.controls.AddButton(kYearly, marked == kYearly ? kStateOn : kStateOff, "Yearly",
                          Rect{3, 3, 3, 12}, ButtonKind::Option);
    tk.controls.AddButton(kOnce, marked == kOnce ? kStateOn : kStateOff, "Once", Rect{4, 3, 4, 10},
                          ButtonKind::Option);
    // Switches the old option off before the new one on, so at most one is on. Marking the option
    // already marked ends with it on again.
    auto mark = [&](int id) {
        tk.controls.ChangeButtonState(marked, kStateOff);
        marked = id;
        tk.controls.ChangeButtonState(marked, kStateOn);
    };
    bool accepted = false;
    for (bool done = false; !done;) {
        int cursor = 0, mode = 0;
        tk.events.RunWindowEvents(marked, 0, cursor, mode);
        switch (tk.events.TakeDialogEvent(0)) {
        case EVENT_BUTTON: {
            const int id = tk.events.TakeDialogEvent(kTakeButton);
            // Leaves only the switch; the loop goes on waiting.
            if (id != kYearly && id != kOnce) break;
            mark(id);
            // A click both chooses and accepts, while the arrow keys only move the mark until
            // Enter.
            accepted = done = true;
            break;
        }
        case EVENT_ENTER: accepted = done = true; break;
        case EVENT_UP:
        // With two options, up and down come to the same: a change to the other one.
        case EVENT_DOWN: mark(marked == kYearly ? kOnce : kYearly); break;
        case EVENT_ESCAPE: done = true; break;
        default: break;
        }
    }
    w.PopWindow(handle);
    if (!accepted) return;
    row.Frequency.assign(1, marked == kYearly ? 'J' : 'E');
    // Set on every accepted choice, even when the letter is the one the row already had.
    frequencyChanged = true;
}

}  // namespace diary
