#pragma once
// What the removal and change lists share: the list window with its header,
// buttons and legend, ten events to a page; the paging of the Up, Down, Top
// and Bottom buttons and their keys; the loop of the list's events; the
// record-number dialog; and the search through the diary file by a text in
// date, name and item.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "diary/diary_file.h"
#include "diary/diary_ui.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

inline constexpr int DIARY_LIST_HANDLE = 2;
inline constexpr int LIST_PAGE_ROWS = 10;
// Screen rows of a page, and the column of the row numbers.
inline constexpr int LIST_FIRST_ROW = 7, LIST_NUMBER_COLUMN = 4, LIST_TEXT_COLUMN = 10;

// The buttons of the lists.
inline constexpr int LIST_UP = 1, LIST_DOWN = 2, LIST_TOP = 3, LIST_BOTTOM = 4, LIST_SELECT = 5,
                     LIST_STOP = 6, LIST_SEARCH = 10, LIST_CARRY_THROUGH = 11;

// A command button at a window row and column.
struct ButtonPlace {
    int id;
    const char* caption;
    int row, column;
};

// A focus move: the button that has the focus, and the one that takes it.
struct FocusMove {
    int from, to;
};

// How one list differs from the other.
struct DiaryListLayout {
    const char* title;
    std::span<const ButtonPlace> buttons;
    // Tab and Right, Left, and the Up and Down arrows; a button not named
    // does not move. With no focus, Tab, Right and Left go to Down.
    std::span<const FocusMove> forward, back, column;
};

// The attribute of the list's rows: bright white on blue, black on white on
// a monochrome screen.
int ListAttribute(const toolkit::SharedValues& shared);

// A command button of a caption at a window row and column, in state 2.
void AddCommandButton(toolkit::Toolkit& tk, int id, const std::string& caption, int row,
                      int column, int state = 2);

// The diary's bytes and its rows for a list, once the checks before reading
// pass. False, with status set, when they fail or when the diary holds no
// record (STATUS_FILE_EMPTY).
bool ReadDiaryForList(DiaryServices& s, const std::string& diaryFilePath, int16_t& status,
                      std::string& loaded, std::vector<DiaryRow>& rows);

// The list window (handle 2) with its header, rules, buttons and legend.
void OpenDiaryListWindow(toolkit::Toolkit& tk, const DiaryListLayout& layout);

// The page after PageTop in rows 7 to 16; PageTop moves on by ten. False,
// with nothing drawn, when PageTop is not below the number of rows: the
// list is left.
bool DrawListPage(toolkit::Toolkit& tk, std::span<const DiaryRow> rows, int& pageTop);

// What a list does after a button of its own: nothing more, draw the page
// after pageTop (which the button may have moved), or leave the list.
enum class ListReply { Stay, Draw, Leave };
using ListButtonAction = std::function<ListReply(int button, int& pageTop)>;

// The list's events until it is left: the paging buttons and keys, focus
// moves, Stop, Esc, the close box and a pending menu choice; every other
// button goes to `act`. rows is read anew for every page drawn, so `act`
// may change it.
void RunDiaryList(toolkit::Toolkit& tk, const DiaryListLayout& layout,
                  const std::vector<DiaryRow>& rows, const ListButtonAction& act);

// The yellow dialog that asks for a record number (1 to the count): two
// lines of text, the field, OK and Stop. Opened by the constructor and
// closed by Close or the destructor.
class RecordNumberDialog {
public:
    RecordNumberDialog(toolkit::Toolkit& tk, DiaryUi& ui, size_t count, const std::string& line1,
                       const std::string& line2);
    ~RecordNumberDialog() { Close(); }
    RecordNumberDialog(const RecordNumberDialog&) = delete;
    RecordNumberDialog& operator=(const RecordNumberDialog&) = delete;

    // The number the user gave, 0 for Stop or Esc. An empty field is
    // ignored; a number out of range (letters read as 0) sounds the error
    // tones and the dialog waits on.
    int Ask();
    // The field's text as the user left it.
    std::string Text() const;
    void Close();

private:
    toolkit::Toolkit& tk_;
    DiaryUi& ui_;
    size_t count_;
    int handle_ = 0;
    int button_ = 0, field_ = 1;
    int cursor_ = 0, mode_ = 0;
};

// Asks for a text and looks for it, case-blind, in the date, name and item
// of the diary's records 1 to the count, one found record after another
// until the user takes one: its number, or 0 (after "End of file..") when
// none was taken. 0 without a box when the dialog was left with Esc or the
// text was empty.
int SearchDiaryFile(toolkit::Toolkit& tk, DiaryServices& s, size_t recordCount,
                    const std::string& diaryFilePath);

// A list's Search button: the search, then the page from the record taken
// (Draw), or Stay when none was.
ListReply SearchFromList(toolkit::Toolkit& tk, DiaryServices& s, size_t recordCount,
                         const std::string& diaryFilePath, int& pageTop);

// The line a search shows for a record, as it looks for the text in it.
std::string SearchLine(const DiaryRecord& record, int16_t dateFormat);

}  // namespace diary
