// The change list.

#include "diary/change_list.h"

#include <array>

#include "core/progress_picture.h"
#include "core/sort.h"
#include "diary/carry_through.h"
#include "diary/diary_list.h"
#include "diary/diary_rewrite.h"
#include "diary/edit_box_loop.h"
#include "diary/field_change_dialogs.h"
#include "toolkit/colour_schemes.h"
#include "toolkit/toolkit.h"

namespace diary {

// The marks decide how much work is done: no mark leaves the file alone, a text change rewrites it
// in list order, and an order change sorts first. The rows end up holding keys instead of display
// dates, so they must not be shown again.
void SaveChangeList(DiaryServices& s, std::vector<DiaryRow>& rows, const ChangeMarks& marks,
                    const std::string& path, std::string& loaded) {
    if (!marks.OrderChanged() && !marks.TextChanged()) return;
    if (!marks.OrderChanged()) {
        // A changed name, item or frequency does not affect the order, so the sort is skipped. The
        // dates still have to become keys before the rows can be written.
        ConvertRowDatesToKeys(rows, s.shared.DateFormat);
        RewriteDiaryAfterChange(s, rows, path, loaded);
        return;
    }
    s.ui.OpenStatusWindow(SORT_STATUS_TEXT);
    // Must come before the sort: display dates begin with the day or month and would not compare
    // in order of time.
    ConvertRowDatesToKeys(rows, s.shared.DateFormat);
    core::ProgressPicture picture(s.machine.screen());
    picture.Begin();
    core::CombSortByKey(
        std::span<DiaryRow>(rows), static_cast<int>(rows.size()),
        [](const DiaryRow& r) {
            // Both parts are brought to a fixed width so that the alarm time begins at the same
            // place in each key; rows of one day are then ordered by alarm time.
            return FitText(r.DateText, DATE_TEXT_WIDTH) + FitText(r.AlarmTime, ALARM_WIDTH);
        },
        [&picture](int, int) { picture.Advance(); });
    RewriteDiaryAfterChange(s, rows, path, loaded);
    s.ui.CloseStatusWindow();
    picture.RestoreRows();
}

}  // namespace diary

// ---- The list and its dialogs ----

namespace diary {

namespace {

// Rows 16 and 17 hold four buttons each. Each id also appears once as a starting point in the
// three focus tables below, so a new button needs an entry in all of them.
constexpr std::array<ButtonPlace, 8> kButtons = {{
    {LIST_UP, "Up", 16, 2},
    {LIST_DOWN, "Down", 17, 2},
    {LIST_TOP, "Top", 16, 12},
    {LIST_BOTTOM, "Bottom", 17, 12},
    {LIST_SELECT, "Select", 16, 23},
    {LIST_STOP, "Stop", 17, 23},
    {LIST_SEARCH, "Search", 16, 34},
    {LIST_CARRY_THROUGH, "CarryThrough", 17, 32},
}};
// Tab, Right and Left keep to their row of buttons, wrapping.
constexpr std::array<FocusMove, 8> kForward = {{{LIST_UP, LIST_TOP},
                                                {LIST_TOP, LIST_SELECT},
                                                {LIST_SELECT, LIST_SEARCH},
                                                {LIST_SEARCH, LIST_UP},
                                                {LIST_DOWN, LIST_BOTTOM},
                                                {LIST_BOTTOM, LIST_STOP},
                                                {LIST_STOP, LIST_CARRY_THROUGH},
                                                {LIST_CARRY_THROUGH, LIST_DOWN}}};
// The exact reverse of kForward; a change to one table needs the matching change in the other.
constexpr std::array<FocusMove, 8> kBack = {{{LIST_UP, LIST_SEARCH},
                                             {LIST_SEARCH, LIST_SELECT},
                                             {LIST_SELECT, LIST_TOP},
                                             {LIST_TOP, LIST_UP},
                                             {LIST_DOWN, LIST_CARRY_THROUGH},
                                             {LIST_CARRY_THROUGH, LIST_STOP},
                                             {LIST_STOP, LIST_BOTTOM},
                                             {LIST_BOTTOM, LIST_DOWN}}};
// Each pair is listed in both directions, so moving up or down leads to the other button of the
// same column.
constexpr std::array<FocusMove, 8> kColumn = {{{LIST_UP, LIST_DOWN},
                                               {LIST_DOWN, LIST_UP},
                                               {LIST_TOP, LIST_BOTTOM},
                                               {LIST_BOTTOM, LIST_TOP},
                                               {LIST_SELECT, LIST_STOP},
                                               {LIST_STOP, LIST_SELECT},
                                               {LIST_SEARCH, LIST_CARRY_THROUGH},
                                               {LIST_CARRY_THROUGH, LIST_SEARCH}}};
constexpr DiaryListLayout kLayout{"Change", kButtons, kForward, kBack, kColumn};

// The field choice's buttons, in the order Tab and Right move through them.
constexpr int kDateButton = 7, kNameButton = 8, kItemButton = 9, kFrequencyButton = 10,
              kTimeButton = 11;
// The focus in ChooseField is an index into this array, not an id; Time stands second although its
// id is the highest.
constexpr std::array<ButtonPlace, 5> kFieldButtons = {{
    {kDateButton, "Date", 5, 2},
    {kTimeButton, "Time", 5, 12},
    {kNameButton, "Name", 5, 21},
    {kItemButton, "Item", 5, 30},
    {kFrequencyButton, "Frequency", 5, 44},
}};

void Refuse(DiaryServices& s, const BoxRequest& box) {
    s.ui.PlayErrorTones();
    s.ui.ShowMessageBox(box);
}

// The green box that asks which field of the row is to change. It has no way
// out but a choice; Item is refused for a pinboard note.
int ChooseField(toolkit::Toolkit& tk, DiaryServices& s, const DiaryRow& row) {
    using namespace toolkit;
    Window& w = tk.window;
    const int handle = w.FindFreeWindowHandle();
    // 0 is no field id, so the caller's switch then changes nothing.
    if (handle == 0) return 0;
    w.PushWindow(handle, Rect{16, 12, 20, 67}, GetSchemeWhiteOnLightGreen(tk.shared), 15,
                 kModalWindow, FrameKind::Single, "");
    w.DrawWindowRule(4);
    WriteAt(tk, 2, 2, "You wish to change:");
    for (;;) {
        // Inside the outer loop because the buttons are removed after each choice and must be put
        // back when Item has been refused.
        for (const ButtonPlace& b : kFieldButtons) AddCommandButton(tk, b.id, b.caption, b.row, b.column);
        size_t focus = 0;
        int chosen = 0;
        while (chosen == 0) {
            int cursor = 0, mode = 0;
            // The cursor and mode start at 0 for each event, as the box has no edit field that
            // would need them kept.
            tk.events.RunWindowEvents(kFieldButtons[focus].id, 0, cursor, mode);
            switch (tk.events.TakeDialogEvent(0)) {
            case EVENT_BUTTON: chosen = tk.events.TakeDialogEvent(kTakeButton); break;
            case EVENT_ENTER: chosen = kFieldButtons[focus].id; break;
            case EVENT_TAB:
            case EVENT_RIGHT: focus = (focus + 1) % kFieldButtons.size(); break;
            // The size is added before 1 is taken off because focus is unsigned: from 0 it gives
            // (0 + 5 - 1) % 5 = 4, the last button.
            case EVENT_LEFT: focus = (focus + kFieldButtons.size() - 1) % kFieldButtons.size(); break;
            default: break;
            }
        }
        tk.controls.RemoveButton(0);
        // The \">>\" in the date text marks a pinboard note, the same sign CarryThroughStartDay
        // looks for.
        if (chosen == kItemButton && row.DateText.find(">>") != std::string::npos) {
            Refuse(s, PinboardItemBox());
            continue;
        }
        w.PopWindow(handle);
        return chosen;
    }
}

}  // namespace

BoxRequest ChangeReadOnlyBox() {
    return MakeBox(toolkit::Rect{9, 15, 15, 64}, BoxColours::WhiteOnRed,
                   std::string("The Norvane data-file has a|") + "read-only status." +
                       "Nothing can be changed.");
}

BoxRequest YearlyCarryThroughBox() {
    return MakeBox(toolkit::Rect{17, 15, 21, 65}, BoxColours::WhiteOnRed,
                   "You may only CarryThrough one-time events.|"
                   "The record-number you chose, is a yearly|event.");
}

// Answers each case in which CarryThroughStartDay gives -1.
BoxRequest UndatedCarryThroughBox() {
    return MakeBox(toolkit::Rect{17, 15, 21, 65}, BoxColours::WhiteOnRed,
                   "You may only CarryThrough events with a|"
                   "date. The record-number you chose has no|year, or is a pinboard-entry.");
}

BoxRequest PinboardItemBox() {
    return MakeBox(toolkit::Rect{9, 15, 15, 64}, BoxColours::WhiteOnRed,
                   "Pinboard-entries should be indicated as such|"
                   "until you enter a specific date.|"
                   "After entering a definite date you may|change the item.|");
}

// Handles one request from the list. CarriedOut tells the caller to read the diary again; Done
// means the rows in memory are still the current ones, with any change noted in marks.
ChosenRecord ChooseRecordToChange(toolkit::Toolkit& tk, DiaryServices& s,
                                  const std::string& diaryFilePath, std::vector<DiaryRow>& rows,
                                  ChangeMarks& marks, bool diaryReadOnly, bool carryThrough,
                                  const std::string& loaded) {
    // Tested before a record number is asked for, so neither a change nor a carry-through can
    // start on a read-only diary.
    if (diaryReadOnly) {
        Refuse(s, ChangeReadOnlyBox());
        return ChosenRecord::Done;
    }
    // The row count goes in so the dialog knows the list's size; the number it returns is used
    // below as a 1-based index without a further check.
    RecordNumberDialog dialog(tk, s.ui, rows.size(),
                              std::string("Enter the ") + (carryThrough ? "CarryThrough " : "changing ") +
                                  "record",
                              "and press OK");
    // 0 ends the loop without a change. A refused record leads back to the question through
    // `continue`.
    while (const int n = dialog.Ask()) {
        const size_t row = static_cast<size_t>(n);
        if (carryThrough) {
            // \"E\" marks a one-time event; other frequencies are turned away before their date is
            // looked at.
            if (rows[row - 1].Frequency != "E") {
                Refuse(s, YearlyCarryThroughBox());
                continue;
            }
            // A series needs a day to step from, and no copy may get a key
            // that is not a day.
            if (CarryThroughStartDay(rows[row - 1], s.shared.DateFormat) < 0) {
                Refuse(s, UndatedCarryThroughBox());
                continue;
            }
            dialog.Close();
            // Each outcome returns, so a carry-through never reaches the field choice below. The
            // two order marks are passed by reference because the write takes over the pending
            // changes and clears them.
            switch (RunCarryThroughDialog(tk, s, diaryFilePath, rows, row, marks.DateChanged,
                                          marks.AlarmTimeChanged, loaded)) {
            // The marks keep their values, so earlier changes are still saved when the list is
            // left.
            case CarryOutcome::Cancelled: return ChosenRecord::Done;
            case CarryOutcome::Written: return ChosenRecord::CarriedOut;
            case CarryOutcome::NotWritten:
                // The rows go; so do the changes they held.
                marks = ChangeMarks{};
                return ChosenRecord::CarriedOut;
            }
        }
        // Each dialog receives the mark for its own field; these marks later tell SaveChangeList
        // whether to sort, only rewrite or do nothing.
        switch (ChooseField(tk, s, rows[row - 1])) {
        case kDateButton: ChangeEventDate(tk, s, rows, row, marks.DateChanged); break;
        case kTimeButton: ChangeAlarmTime(tk, s, rows, row, marks.AlarmTimeChanged); break;
        case kNameButton: ChangeEventName(tk, s, rows, row, marks.NameChanged); break;
        case kItemButton: ChangeEventItem(tk, s, rows, row, marks.ItemChanged); break;
        case kFrequencyButton: ChooseFrequency(tk, s, rows, row, marks.FrequencyChanged); break;
        default: break;
        }
        // Leaves the while loop, so each request changes at most one field of one record.
        break;
    }
    return ChosenRecord::Done;
}

// Each pass of the loop reads the diary, shows the list and either saves and returns or, after a
// carry-through, starts again with fresh rows. The marks live outside the loop and so outlast a
// reload.
void ChangeDiaryEvents(toolkit::Toolkit& tk, DiaryServices& s, int16_t& status,
                       const std::string& diaryFilePath, bool diaryReadOnly) {
    ChangeMarks marks;
    for (;;) {
        marks.DateChanged = false;
        std::string loaded;
        std::vector<DiaryRow> rows;
        // `loaded` keeps the content as read, against which a later write checks for another
        // user's change. When reading fails, no window has been opened yet and nothing needs
        // closing.
        if (!ReadDiaryForList(s, diaryFilePath, status, loaded, rows)) return;
        OpenDiaryListWindow(tk, kLayout);
        bool reload = false;
        RunDiaryList(tk, kLayout, rows, [&](int button, int& pageTop) {
            if (button == LIST_SEARCH) return SearchFromList(tk, s, rows.size(), diaryFilePath, pageTop);
            if (button != LIST_SELECT && button != LIST_CARRY_THROUGH) return ListReply::Stay;
            // Select and CarryThrough share one path; the flag tells them apart. Changes stay in
            // `rows` and `marks` until the list is left.
            if (ChooseRecordToChange(tk, s, diaryFilePath, rows, marks, diaryReadOnly,
                                     button == LIST_CARRY_THROUGH, loaded) == ChosenRecord::CarriedOut) {
                // Leave alone would look like a normal end; the flag keeps SaveChangeList from
                // running on rows whose dates have already become keys.
                reload = true;
                return ListReply::Leave;
            }
            pageTop -= LIST_PAGE_ROWS;
            return ListReply::Draw;
        });
        if (reload) {
            // The window is opened anew at the top of the loop, so the old one has to go first.
            tk.window.PopWindow(DIARY_LIST_HANDLE);
            continue;
        }
        // The sort's status window stands alone.
        if (marks.OrderChanged()) tk.window.PopWindow(DIARY_LIST_HANDLE);
        SaveChangeList(s, rows, marks, diaryFilePath, loaded);
        tk.window.PopWindow(DIARY_LIST_HANDLE);
        return;
    }
}

}  // namespace diary
