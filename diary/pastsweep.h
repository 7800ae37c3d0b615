#pragma once
// Pastsweep: every one-time event of a day before today leaves the diary and
// is appended as a line of text to the history file NORVAN.HIS; the rest of
// the diary is kept through the work copy NORVAN.WRK. And the start-up's
// warning when the diary grows past 950 records.

#include <cstdint>
#include <string>

#include "diary/diary_file.h"
#include "diary/diary_ui.h"

namespace diary {

inline constexpr const char* WORK_COPY_NAME = "NORVAN.WRK";

// The work copy's path: NORVAN.WRK in the directory of the history file (the
// path up to its last "\"), or in the current directory.
std::string PastsweepWorkPath(const std::string& historyFilePath);

// The history line of a record: its date (as the lists show it), alarm
// time, name and item, 68 characters.
std::string HistoryLine(const DiaryRecord& record, int16_t dateFormat);

// Diary > Pastsweep. status: STATUS_DONE done or stopped by the user,
// STATUS_FILE_MISSING the diary missing, STATUS_FILE_EMPTY empty,
// STATUS_OLD_DIARY_LAYOUT of the previous layout (nothing swept). A work
// copy left by a sweep that did not end means its history block may stand
// in NORVAN.HIS already: a last block that is this run's lines, or their
// beginning, is written over, not added to.
void RunPastsweep(DiaryServices& s, const std::string& diaryFilePath,
                  const std::string& historyFilePath, int16_t& status);

// The start-up's warning for a diary of more than 950 records. recordCount
// becomes the diary's record count, untouched when the file is missing.
void WarnDiarySize(DiaryServices& s, const std::string& diaryFilePath, int64_t& recordCount);

BoxRequest PastsweepQuestionBox();
BoxRequest PastsweepResultBox(int64_t freed);
BoxRequest DiarySizeWarningBox();

}  // namespace diary
