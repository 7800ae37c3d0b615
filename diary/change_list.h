#pragma once
// Diary > Change: the diary ten events to a page in the window "Change",
// paged and searched like the removal list; Select changes one field of an
// event through the field dialogs, CarryThrough books a series of copies of
// a one-time event. Changes are made on the rows in memory and written once
// when the list is left; a carry-through writes at once and the list loads
// the diary again.

#include <cstdint>
#include <string>
#include <vector>

#include "diary/diary_file.h"
#include "diary/diary_ui.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

// What the field dialogs changed in the list since it was loaded.
struct ChangeMarks {
    bool DateChanged = false;
    bool NameChanged = false;
    bool ItemChanged = false;
    bool FrequencyChanged = false;
    bool AlarmTimeChanged = false;

    bool OrderChanged() const { return DateChanged || AlarmTimeChanged; }
    bool TextChanged() const { return NameChanged || ItemChanged || FrequencyChanged; }
};

// The write when the list is left: nothing when nothing changed; sorted on
// day and alarm time, with the sort's status window and the cyclist, when a
// date or an alarm time changed; in list order otherwise. The rows' dates
// become day keys on the way. The list's window must be closed already when
// the order changed. Nothing is written, after the changed-by-another-user
// box, when the file is no longer the one loaded.
void SaveChangeList(DiaryServices& s, std::vector<DiaryRow>& rows, const ChangeMarks& marks,
                    const std::string& path, std::string& loaded);

// Diary > Change. status: STATUS_DONE done, STATUS_FILE_MISSING the diary
// missing, STATUS_FILE_EMPTY empty, STATUS_OLD_DIARY_LAYOUT of the previous
// layout. A read-only diary is paged and searched, but Select and
// CarryThrough refuse.
void ChangeDiaryEvents(toolkit::Toolkit& tk, DiaryServices& s, int16_t& status,
                       const std::string& diaryFilePath, bool diaryReadOnly);

// What became of a Select or CarryThrough.
enum class ChosenRecord {
    Done,        // changed, refused or stopped: the list shows its page again
    CarriedOut,  // a carry-through was written, or found the diary changed: load it again
};

// Asks for a record number and runs the field change (carryThrough false) or
// the carry-through (true) for it.
ChosenRecord ChooseRecordToChange(toolkit::Toolkit& tk, DiaryServices& s,
                                  const std::string& diaryFilePath, std::vector<DiaryRow>& rows,
                                  ChangeMarks& marks, bool diaryReadOnly, bool carryThrough,
                                  const std::string& loaded);

BoxRequest ChangeReadOnlyBox();
BoxRequest YearlyCarryThroughBox();
BoxRequest UndatedCarryThroughBox();
BoxRequest PinboardItemBox();

}  // namespace diary
