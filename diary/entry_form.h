#pragma once
// The diary entry form "Entry": one event after another (name, item, date,
// frequency, optional alarm time), each checked, confirmed and appended to
// the diary file, the item name kept in the configuration file's list. The
// file is sorted once when the form is left after a save.

#include <cstdint>
#include <functional>
#include <string>

#include "diary/diary_ui.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

// Field and button numbers of the form.
inline constexpr int ENTRY_NAME_FIELD = 1, ENTRY_ITEM_FIELD = 2, ENTRY_DATE_FIELD = 3,
                     ENTRY_FREQUENCY_FIELD = 4, ENTRY_ALARM_FIELD = 5;
inline constexpr int ENTRY_OK_BUTTON = 1, ENTRY_HELP_BUTTON = 2, ENTRY_SEARCH_BUTTON = 3,
                     ENTRY_TOGGLE_BUTTON = 4, ENTRY_STOP_BUTTON = 5, ENTRY_SWAP_BUTTON = 6;

// The input help of a field (0 none, 1 Name, 2 Item, 3 Date, 4 Frequency,
// 5 Alarm).
using InputHelp = std::function<void(int16_t topic)>;

// Diary > Entry. status becomes STATUS_OLD_DIARY_LAYOUT for a diary of the
// previous layout, STATUS_DONE after creating the file, a current layout
// test or a save; otherwise it stays as it was. s.ui shows the boxes; help
// shows a field's help, the program's input help when it is empty.
void EnterDiaryEvents(toolkit::Toolkit& tk, DiaryServices& s, const std::string& diaryFilePath,
                      const std::string& configFilePath, bool diaryReadOnly,
                      int16_t& commandStatus, const InputHelp& help = {});

}  // namespace diary
