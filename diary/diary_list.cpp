// The diary lists' window, paging, record-number dialog and search.

#include "diary/diary_list.h"

#include <algorithm>

#include "core/device_services.h"
#include "core/main_menu.h"
#include "core/message_box.h"
#include "core/shared_dialogs.h"
#include "core/sort.h"
#include "diary/edit_box_loop.h"
#include "toolkit/colour_schemes.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

// Loads the diary into rows, shows them ten to a page and runs the list's events until the user
// leaves it. ReadDiaryForList must fill the rows and OpenDiaryListWindow must put up the window
// before RunDiaryList draws into it. The paging state is one number, pageTop: DrawListPage shows
// the rows after it and moves it on by ten, so between draws it points past the page on screen.
// Buttons that are not for paging go to the caller's action, which can use the record-number
// dialog or the search and answers with a ListReply.
const std::string kHeader = "Number   Date   Alarm  Name                        Item";
constexpr int kBrightWhiteOnBlack = 15;

// The button a focus move leads to; the same one when the move names none.
int MoveFocus(std::span<const FocusMove> moves, int from) {
    // The first pair that names the button wins, so a second pair with the same `from` has no
    // effect.
    for (const FocusMove& m : moves)
        if (m.from == from) return m.to;
    return from;
}

// A row number in three characters (up to 99) or more, as the number's
// text form with its leading blank writes it.
std::string RowNumberText(int number) {
    // 7 becomes "  7", 12 becomes " 12" and 100 becomes " 100". The text starts at column 4 and
    // the row's own text at column 10, so up to five digits fit.
    std::string text = std::to_string(number);
    text.insert(0, text.size() == 1 ? 2 : 1, ' ');
    return text;
}

}  // namespace

int ListAttribute(const toolkit::SharedValues& shared) { return shared.ColourScreen == -1 ? 31 : 112; }

void AddCommandButton(toolkit::Toolkit& tk, int id, const std::string& caption, int row,
                      int column, int state) {
    tk.controls.AddButton(id, state, caption, core::CommandButtonPlace(row, column, caption),
                          toolkit::ButtonKind::Command);
}

// The rows are made from the same bytes that are handed back in `loaded`, not from a second read,
// so the two agree. The rewrites later compare the file with `loaded` to notice a change by
// another user. A file that passes the checks but is shorter than one record gives no rows, and
// its status ends as STATUS_FILE_EMPTY.
bool ReadDiaryForList(DiaryServices& s, const std::string& diaryFilePath, int16_t& status,
                      std::string& loaded, std::vector<DiaryRow>& rows) {
    platform::Dos& dos = s.machine.dos();
    if (!CheckDiaryBeforeReading(dos, diaryFilePath, status)) return false;
    loaded = ReadDiaryFile(dos, diaryFilePath);
    rows = RowsOfDiaryBytes(loaded, s.shared.DateFormat);
    if (!rows.empty()) return true;
    status = core::STATUS_FILE_EMPTY;
    return false;
}

// The handle is the fixed DIARY_LIST_HANDLE, and the window stays open on return; RunDiaryList
// does not close it either, so that is left to the caller. Header, rules and buttons are placed by
// window position, the legend by screen position, so moving the window means moving the legend
// too.
void OpenDiaryListWindow(toolkit::Toolkit& tk, const DiaryListLayout& layout) {
    toolkit::Window& w = tk.window;
    w.PushWindow(DIARY_LIST_HANDLE, toolkit::Rect{4, 3, 20, 77}, w.StandardColours(), 15,
                 toolkit::WindowOptions{false, true, false, false}, toolkit::FrameKind::Single,
                 layout.title);
    WriteAt(tk, 1, 2, core::PadRight(kHeader, 70));
    w.DrawWindowRule(2);
    w.DrawWindowRule(15);
    for (const ButtonPlace& b : layout.buttons) AddCommandButton(tk, b.id, b.caption, b.row, b.column);
    // The legend: a number in the list's colours is a yearly event, one in
    // bright white on black happens once.
    const int attr = ListAttribute(tk.shared);
    toolkit::ScreenPrimitives& screen = tk.screen;
    // In the PC character set C2, B3 and C1 are a T, a vertical bar and an upturned T. Together
    // they draw one line down column 50, from the lower rule to the bottom frame, that sets the
    // legend apart.
    screen.WriteScreenText(18, 50, "\xC2", attr);
    screen.WriteScreenText(19, 50, "\xB3 Number", attr);
    screen.WriteScreenText(19, 68, "Number", kBrightWhiteOnBlack);
    screen.WriteScreenText(20, 50, "\xB3 Event Yearly", attr);
    screen.WriteScreenText(20, 68, "Event 1x", attr);
    screen.WriteScreenText(21, 50, "\xC1", attr);
}

// A negative pageTop is raised to 0 first, which lets callers subtract a page without checking.
// Empty rows always give false.
bool DrawListPage(toolkit::Toolkit& tk, std::span<const DiaryRow> rows, int& pageTop) {
    pageTop = std::max(pageTop, 0);
    const int count = static_cast<int>(rows.size());
    if (count <= pageTop) return false;
    const int attr = ListAttribute(tk.shared);
    toolkit::ScreenPrimitives& screen = tk.screen;
    // The whole page is blanked first because a short last page leaves rows unwritten. The 74
    // blanks cover columns 4 to 77, which is where the text ends: 10 + 1 + 5 + 1 + 30 + 1 + 20 is
    // 68 characters from column 10.
    for (int r = LIST_FIRST_ROW; r < LIST_FIRST_ROW + LIST_PAGE_ROWS; ++r)
        screen.WriteScreenText(r, LIST_NUMBER_COLUMN, std::string(74, ' '), attr);
    for (int r = LIST_FIRST_ROW; r < LIST_FIRST_ROW + LIST_PAGE_ROWS; ++r) {
        // pageTop is counted on even for empty rows, so it grows by exactly ten. With 25 rows the
        // third page takes it from 20 to 30, and the paging sums rely on that.
        if (++pageTop > count) continue;
        const DiaryRow& row = rows[static_cast<size_t>(pageTop - 1)];
        screen.WriteScreenText(r, LIST_NUMBER_COLUMN, RowNumberText(pageTop),
                               row.Frequency == "E" ? kBrightWhiteOnBlack : attr);
        screen.WriteScreenText(r, LIST_TEXT_COLUMN,
                               FitText(row.DateText, DATE_TEXT_WIDTH) + " " +
                                   FitText(row.AlarmTime, ALARM_WIDTH) + " " +
                                   FitText(row.Name, NAME_WIDTH) + " " +
                                   FitText(row.Item, ITEM_WIDTH),
                               attr);
    }
    return true;
}

// Every path that moves pageTop must draw afterwards, as the next button takes it to be ten past
// the top of the page shown. A draw that returns false ends the loop.
void RunDiaryList(toolkit::Toolkit& tk, const DiaryListLayout& layout,
                  const std::vector<DiaryRow>& rows, const ListButtonAction& act) {
    using namespace toolkit;
    int pageTop = 0;
    int focus = LIST_UP;
    auto count = [&rows] { return static_cast<int>(rows.size()); };
    auto draw = [&] { return DrawListPage(tk, rows, pageTop); };
    // A button's action; false when the list is left.
    auto press = [&](int id) -> bool {
        switch (id) {
        case LIST_UP:
            // The first page is showing, so it is only drawn again.
            if (pageTop == LIST_PAGE_ROWS) {
                pageTop = 0;
                return draw();
            }
            if (pageTop > LIST_PAGE_ROWS) {
                // One page is taken off for the page on screen and one for the page before it: 30
                // becomes 10, and rows 11 to 20 are drawn. After Bottom the steps may not fall on
                // tens; 15 becomes -5, which the draw raises to 0.
                pageTop -= 2 * LIST_PAGE_ROWS;
                return draw();
            }
            return true;
        case LIST_DOWN:
            // Nothing follows the page on screen. After the notice pageTop goes back by ten so
            // that the same page is drawn: with 25 rows, 30 becomes 20 and rows 21 to 25 appear
            // again.
            if (pageTop >= count()) {
                core::ShowEndOfFile(tk);
                pageTop -= LIST_PAGE_ROWS;
            }
            return draw();
        case LIST_TOP: pageTop = 0; return draw();
        case LIST_BOTTOM:
            if (pageTop >= count()) core::ShowEndOfFile(tk);
            // The last page is filled from the end: 25 rows give 15, so rows 16 to 25 are shown.
            // With fewer than ten rows the value is negative and the draw starts at row 1.
            pageTop = count() - LIST_PAGE_ROWS;
            return draw();
        case LIST_STOP: return false;
        default:
            // pageTop goes by reference, so the action can choose the next page. If it shortens
            // the rows, it has to leave pageTop below the new count before it answers Draw, or the
            // list is left.
            switch (act(id, pageTop)) {
            case ListReply::Stay: return true;
            case ListReply::Draw: return draw();
            case ListReply::Leave: return false;
            }
            return true;
        }
    };

    // Without rows there is no page, and the list ends before it waits for an event.
    if (!draw()) return;
    for (;;) {
        int cursor = 0, mode = 0;
        tk.events.RunWindowEvents(focus, 0, cursor, mode);
        bool stay = true;
        switch (tk.events.TakeDialogEvent(0)) {
        case EVENT_BUTTON: stay = press(tk.events.TakeDialogEvent(kTakeButton)); break;
        case EVENT_ENTER: stay = press(focus); break;
        case EVENT_TAB:
        case EVENT_RIGHT: focus = focus == 0 ? LIST_DOWN : MoveFocus(layout.forward, focus); break;
        case EVENT_LEFT: focus = focus == 0 ? LIST_DOWN : MoveFocus(layout.back, focus); break;
        case EVENT_UP:
        case EVENT_DOWN: focus = MoveFocus(layout.column, focus); break;
        // The keys go through the same `press` as the buttons, so both page alike and both can end
        // the list.
        case EVENT_HOME: stay = press(LIST_TOP); break;
        case EVENT_END: stay = press(LIST_BOTTOM); break;
        case EVENT_PAGE_UP: stay = press(LIST_UP); break;
        case EVENT_PAGE_DOWN: stay = press(LIST_DOWN); break;
        case EVENT_ESCAPE:
        case EVENT_CLOSE_BOX:
        case EVENT_MENU: stay = false; break;
        default:
            // Any other key on the last page: the end of the diary, and the page again.
            if (pageTop >= count()) {
                core::ShowEndOfFile(tk);
                pageTop -= LIST_PAGE_ROWS;
                stay = draw();
            }
            break;
        }
        if (!stay) return;
    }
}

// ---- The record-number dialog ----

RecordNumberDialog::RecordNumberDialog(toolkit::Toolkit& tk, DiaryUi& ui, size_t count,
                                       const std::string& line1, const std::string& line2)
    : tk_(tk), ui_(ui), count_(count) {
    toolkit::Window& w = tk.window;
    // Without a free handle no window is opened; Ask then returns 0 at once, as if the user had
    // stopped, and Close does nothing.
    handle_ = w.FindFreeWindowHandle();
    if (handle_ == 0) return;
    w.PushWindow(handle_, toolkit::Rect{12, 45, 19, 75}, toolkit::GetSchemeWhiteOnYellow(tk.shared),
                 15, toolkit::kModalWindow, toolkit::FrameKind::Single, "");
    w.DrawWindowRule(7);
    WriteAt(tk, 2, 2, line1);
    WriteAt(tk, 3, 2, line2);
    // Field and frame grow with the count. For 250 records there are 3 digits, so the field gets 4
    // and 3 as its last two values and the frame ends at column 17.
    const int digits = static_cast<int>(std::to_string(count).size());
    tk.controls.AddEditField(1, "", toolkit::FieldPlace{5, 13, digits + 1, digits});
    w.DrawInnerFrame(4, 12, 6, digits + 14);
    AddCommandButton(tk, 1, "OK", 8, 6);
    AddCommandButton(tk, 2, "Stop", 8, 16);
    core::ControlInsertFlag(tk.machine, 0);
    tk.shared.InsertMode = false;
    WriteInsertIndicator(tk);
}

std::string RecordNumberDialog::Text() const { return tk_.controls.GetEditFieldText(1); }

int RecordNumberDialog::Ask() {
    using namespace toolkit;
    if (handle_ == 0) return 0;
    // These two helpers keep exactly one of field_ and button_ non-zero, so the focus is either in
    // the field or on a button.
    auto focusField = [&] {
        field_ = 1;
        button_ = 0;
    };
    auto focusButton = [&](int id) {
        field_ = 0;
        button_ = id;
    };
    // The number in the field; 0 while there is none to take.
    auto read = [&]() -> int {
        const std::string text = Text();
        if (text.empty()) return 0;
        // Rounding comes before the range check: "2.5" gives 2, while "0.5" gives 0 and is refused
        // with the tones.
        const int32_t n = RoundedValue(text);
        if (n < 1 || static_cast<size_t>(n) > count_) {
            ui_.PlayErrorTones();
            return 0;
        }
        return n;
    };
    for (;;) {
        tk_.events.RunWindowEvents(button_, field_, cursor_, mode_);
        switch (tk_.events.TakeDialogEvent(0)) {
        case EVENT_BUTTON: {
            const int id = tk_.events.TakeDialogEvent(kTakeButton);
            if (id == 2) return 0;
            // A 0 from `read` keeps the dialog open; only Stop and Esc turn 0 into the answer.
            if (id == 1)
                if (const int n = read()) return n;
            break;
        }
        case EVENT_ENTER:
            // Enter in the field counts as OK; only with the focus on Stop does it leave.
            if (button_ == 2) return 0;
            if (const int n = read()) return n;
            break;
        case EVENT_ESCAPE: return 0;
        case EVENT_EDIT_FIELD: focusField(); break;
        // Tab goes from the field or OK to Stop, and from Stop back to the field. OK is reached
        // with the arrows.
        case EVENT_TAB:
            if (button_ == 2)
                focusField();
            else
                focusButton(2);
            break;
        case EVENT_UP:
        case EVENT_DOWN:
            if (button_ != 0)
                focusField();
            else
                focusButton(1);
            break;
        case EVENT_LEFT:
        case EVENT_RIGHT: focusButton(button_ == 1 ? 2 : 1); break;
        case EVENT_INSERT_TOGGLED: WriteInsertIndicator(tk_); break;
        default: break;
        }
    }
}

void RecordNumberDialog::Close() {
    if (handle_ != 0) tk_.window.PopWindow(handle_);
    // Clearing the handle makes a second call harmless, as when the destructor runs after an
    // explicit Close.
    handle_ = 0;
}

// ---- Search ----

ListReply SearchFromList(toolkit::Toolkit& tk, DiaryServices& s, size_t recordCount,
                         const std::string& diaryFilePath, int& pageTop) {
    const int found = SearchDiaryFile(tk, s, recordCount, diaryFilePath);
    if (found == 0) return ListReply::Stay;
    // The draw starts after pageTop, so record 23 sets it to 22 and heads the page. This uses the
    // record number as the row's position, which holds while the rows stand in file order.
    pageTop = found - 1;
    return ListReply::Draw;
}

std::string SearchLine(const DiaryRecord& record, int16_t dateFormat) {
    // The date is in its display form, so the user searches for it as the list shows it, and a
    // search text may run across two fields.
    return DisplayDateText(record.DayNumber(), dateFormat) + " " + FitText(record.Name, NAME_WIDTH) +
           " " + FitText(record.Item, ITEM_WIDTH);
}

int SearchDiaryFile(toolkit::Toolkit& tk, DiaryServices& s, size_t recordCount,
                    const std::string& diaryFilePath) {
    using namespace toolkit;
    toolkit::Window& w = tk.window;
    const int handle = w.FindFreeWindowHandle();
    if (handle == 0) return 0;
    w.PushWindow(handle, Rect{13, 34, 19, 77}, GetSchemeWhiteOnYellow(tk.shared), 15, kModalWindow,
                 FrameKind::Double, "Search");
    tk.controls.AddEditField(2, "", FieldPlace{5, 3, 30, 29});
    w.DrawInnerFrame(4, 2, 6, 43);
    WriteAt(tk, 2, 2, "Enter search-condition and press ENTER");
    bool cancelled = false;
    // Only Enter and Esc end the input; other events go round again with cursor and mode kept.
    for (int cursor = 0, mode = 0;;) {
        tk.events.RunWindowEvents(0, 2, cursor, mode);
        const int code = tk.events.TakeDialogEvent(0);
        if (code == EVENT_ENTER) break;
        if (code == EVENT_ESCAPE) {
            cancelled = true;
            break;
        }
    }
    // The text is fetched while the window with the field is still open.
    const std::string condition = UpperCase(tk.controls.GetEditFieldText(2));
    w.PopWindow(handle);
    if (cancelled || condition.empty()) return 0;

    // The search reads the file and not the list's rows, so changes that are only in memory are
    // not found.
    const std::string bytes = ReadDiaryFile(s.machine.dos(), diaryFilePath);
    // The file may have changed length since the list was loaded. The smaller number keeps the
    // search inside the bytes and within the list's records: 40 rows and 38 whole records search
    // 38.
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(recordCount), WholeRecordCount(bytes.size()));
    int found = 0;
    for (int64_t i = 1; i <= last && found == 0; ++i) {
        const std::string line = SearchLine(DiaryRecord::FromBytes(RecordBytes(bytes, i)), s.shared.DateFormat);
        if (UpperCase(line).find(condition) == std::string::npos) continue;
        // Only the first button takes the record; any other answer goes on with the next match.
        if (s.ui.ShowMessageBox(MakeBox(toolkit::Rect{17, 9, 21, 70}, BoxColours::WhiteOnLightCyan,
                                        "|Found    :|" + line, {"OK", "Skip this"})) == 1)
            found = static_cast<int>(i);
    }
    // This also comes when there were matches but the user skipped them all.
    if (found == 0) core::ShowEndOfFile(tk);
    return found;
}

}  // namespace diary
