// The removal list.

#include "diary/remove_list.h"

#include <array>

#include "core/dates.h"
#include "diary/alarm_handoff.h"
#include "diary/diary_list.h"
#include "diary/diary_rewrite.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

// Shows the diary as a paged list and takes one chosen event out of it. The tables describe the
// buttons and the focus moves; RemoveDiaryEvents hands them to the list loop together with a
// handler for Select and Search. The rows and the file bytes they came from belong to
// RemoveDiaryEvents and are changed in place by RemoveEventByNumber, so the two must describe the
// same diary. An event leaves the rows first, and the file is then rewritten from what remains.
constexpr std::array<ButtonPlace, 7> kButtons = {{
    {LIST_UP, "Up", 16, 2},
    {LIST_DOWN, "Down", 17, 2},
    {LIST_TOP, "Top", 16, 13},
    {LIST_BOTTOM, "Bottom", 17, 13},
    {LIST_SELECT, "Select", 16, 25},
    {LIST_STOP, "Stop", 17, 25},
    {LIST_SEARCH, "Search", 16, 37},
}};
// Tab and Right run through all seven; Left keeps to its row.
constexpr std::array<FocusMove, 7> kForward = {{{LIST_UP, LIST_TOP},
                                                {LIST_TOP, LIST_SELECT},
                                                {LIST_SELECT, LIST_SEARCH},
                                                {LIST_SEARCH, LIST_DOWN},
                                                {LIST_DOWN, LIST_BOTTOM},
                                                {LIST_BOTTOM, LIST_STOP},
                                                {LIST_STOP, LIST_UP}}};
constexpr std::array<FocusMove, 7> kBack = {{{LIST_UP, LIST_SEARCH},
                                             {LIST_SEARCH, LIST_SELECT},
                                             {LIST_SELECT, LIST_TOP},
                                             {LIST_TOP, LIST_UP},
                                             {LIST_DOWN, LIST_STOP},
                                             {LIST_STOP, LIST_BOTTOM},
                                             {LIST_BOTTOM, LIST_DOWN}}};
// Search has no button beneath it and goes to Stop, while Stop goes up to Select, so this one move
// is not undone by repeating it.
constexpr std::array<FocusMove, 7> kColumn = {{{LIST_UP, LIST_DOWN},
                                               {LIST_DOWN, LIST_UP},
                                               {LIST_TOP, LIST_BOTTOM},
                                               {LIST_BOTTOM, LIST_TOP},
                                               {LIST_SELECT, LIST_STOP},
                                               {LIST_STOP, LIST_SELECT},
                                               {LIST_SEARCH, LIST_STOP}}};
constexpr DiaryListLayout kLayout{"Remove", kButtons, kForward, kBack, kColumn};

// A removed event of today whose alarm is still to come changes today's alarms.
void NoteRemovedAlarm(DiaryServices& s, const DiaryRow& row) {
    if (DisplayDateToDayNumber(row.DateText, s.shared.DateFormat) !=
        core::DateToDayNumber(core::GetToday(s.machine.clock())))
        return;
    // The times are compared as text, and an alarm equal to the clock no longer counts as still to
    // come.
    if (row.AlarmTime != NO_ALARM && CurrentAlarmClock(s.machine.clock()) < row.AlarmTime)
        s.shared.AlarmListChanged = true;
}

}  // namespace

BoxRequest RemoveReadOnlyBox() {
    return MakeBox(toolkit::Rect{9, 20, 15, 60}, BoxColours::WhiteOnRed,
                   " The Norvane file has a read-only| status.|| Nothing can be removed!|");
}

bool RemoveEventByNumber(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows,
                         std::string& loaded, bool diaryReadOnly,
                         const std::string& diaryFilePath) {
    if (diaryReadOnly) {
        s.ui.PlayErrorTones();
        s.ui.PlayErrorTones();
        s.ui.ShowMessageBox(RemoveReadOnlyBox());
        return true;
    }
    RecordNumberDialog dialog(tk, s.ui, rows.size(), "Enter the record-number to be",
                              "removed and press OK");
    // Ask ends the loop with 0. The subscript below relies on any other answer lying between 1 and
    // rows.size(), the count given to the dialog.
    while (const int n = dialog.Ask()) {
        const DiaryRow& row = rows[static_cast<size_t>(n - 1)];
        const BoxRequest confirm =
            MakeBox(toolkit::Rect{18, 15, 22, 65}, BoxColours::WhiteOnRed,
                    std::string("| Please confirm remove of  : ").append(dialog.Text()) + "| " +
                        row.DateText + "  " +
                        row.Name,
                    {"OK", "Not OK"});
        // Any answer but the first button returns to the number dialog with nothing changed.
        if (s.ui.ShowMessageBox(confirm) != 1) continue;
        // This has to precede the erase: row refers to an element of rows and is no longer valid
        // afterwards.
        NoteRemovedAlarm(s, row);
        rows.erase(rows.begin() + (n - 1));
        if (RewriteDiaryFromRows(s, rows, diaryFilePath, loaded)) {
            // Numbers must follow positions, since the next removal uses n - 1 as its subscript.
            // Removing 2 from 1, 2, 3, 4 leaves 1, 3, 4, which become 1, 2, 3.
            for (size_t i = 0; i < rows.size(); ++i) rows[i].RecordNo = static_cast<int32_t>(i + 1);
        } else {
            // Another user's diary is shown as it is now.
            loaded = ReadDiaryFile(s.machine.dos(), diaryFilePath);
            // Rebuilding the rows from the file also undoes the erase above, so an event that is
            // still in the diary reappears.
            rows = RowsOfDiaryBytes(loaded, s.shared.DateFormat);
        }
        return true;
    }
    return false;
}

void RemoveDiaryEvents(toolkit::Toolkit& tk, DiaryServices& s, int16_t& status,
                       const std::string& diaryFilePath, bool diaryReadOnly) {
    std::string loaded;
    std::vector<DiaryRow> rows;
    // A diary that cannot be listed returns before the window is opened, so the PopWindow at the
    // end always has its matching open.
    if (!ReadDiaryForList(s, diaryFilePath, status, loaded, rows)) return;
    OpenDiaryListWindow(tk, kLayout);
    RunDiaryList(tk, kLayout, rows, [&](int button, int& pageTop) {
        if (button == LIST_SELECT) {
            if (!RemoveEventByNumber(tk, s, rows, loaded, diaryReadOnly, diaryFilePath))
                return ListReply::Stay;
            // The step back is made through the reference, so the list loop sees it, and it is
            // made for the read-only box too, where no row has gone.
            pageTop -= LIST_PAGE_ROWS;
            return ListReply::Draw;
        }
        if (button == LIST_SEARCH) return SearchFromList(tk, s, rows.size(), diaryFilePath, pageTop);
        return ListReply::Stay;
    });
    tk.window.PopWindow(DIARY_LIST_HANDLE);
}

}  // namespace diary
