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

namespace diary {

// What the field dialogs changed in the list since it was loaded (1 changed).
struct ChangeMarks {
    int16_t DateChanged = 0;
    int16_t NameChanged = 0;
    int16_t ItemChanged = 0;
    int16_t FrequencyChanged = 0;
    int16_t AlarmTimeChanged = 0;

    bool OrderChanged() const { return DateChanged == 1 || AlarmTimeChanged == 1; }
    bool TextChanged() const {
        return NameChanged == 1 || ItemChanged == 1 || FrequencyChanged == 1;
    }
};

// The write when the list is left: nothing when nothing changed; sorted on
// day and alarm time, with the sort's status window and the cyclist, when a
// date or an alarm time changed; in list order otherwise. The rows' dates
// become day keys on the way. The list's window must be closed already when
// the order changed. Nothing is written, after the changed-by-another-user
// box, when the file is no longer the one loaded.
void SaveChangeList(DiaryServices& s, std::vector<DiaryRow>& rows, const ChangeMarks& marks,
                    const std::string& path, std::string& loaded);

}  // namespace diary
