#pragma once
// Diary > Remove: the diary ten events to a page in the window "Remove",
// paged and searched; Select removes one event by its number after a
// confirmation, and the diary is written anew at once.

#include <cstdint>
#include <string>
#include <vector>

#include "diary/diary_file.h"
#include "diary/diary_ui.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

// status: STATUS_DONE done, STATUS_FILE_MISSING the diary missing,
// STATUS_FILE_EMPTY empty, STATUS_OLD_DIARY_LAYOUT of the previous layout.
// A read-only diary (diaryReadOnly set) is paged and searched but nothing is
// removed.
void RemoveDiaryEvents(toolkit::Toolkit& tk, DiaryServices& s, int16_t& status,
                       const std::string& diaryFilePath, bool diaryReadOnly);

// Asks for a number and removes that row from the rows and the file after
// the confirmation; loaded is the file as the list holds it. When another
// user changed the file meanwhile nothing is written and the rows are
// loaded again. true when the list must draw its page again (a removal, a
// refusal, the read-only box), false when the dialog was stopped.
bool RemoveEventByNumber(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows,
                         std::string& loaded, bool diaryReadOnly,
                         const std::string& diaryFilePath);

BoxRequest RemoveReadOnlyBox();

}  // namespace diary
