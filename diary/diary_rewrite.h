#pragma once
// Writing the whole diary file anew: the sort after appends and the
// rewrites of the removal and change lists. Each writes the new contents
// completely beside the old file and only then puts them in its place, so a
// failure part-way leaves the old diary as it was.

#include <span>
#include <string>
#include <vector>

#include "diary/diary_file.h"
#include "diary/diary_ui.h"

namespace core {
class ProgressPicture;
}

namespace diary {

inline constexpr const char* SORT_STATUS_TEXT = "Sorting and reorganizing file";
inline constexpr const char* DONE_REORGANIZING_TEXT = "Done reorganizing file";

// The notice at the end of every rewrite.
BoxRequest DoneReorganizingBox();

// Sorts whole 63-byte records on their first 12 characters (day key, then
// alarm time), the cyclist moving after every pass.
void SortDiaryRecords(std::vector<std::string>& records, core::ProgressPicture& picture);

// Replaces the file's contents by the bytes: written in full to a new file
// first, then renamed over the old one; the old file is held deny-write
// meanwhile. A command that read the file and writes it anew keeps it open
// deny-write from its read until this returns (or uses platform::Rewrite),
// so that nobody writes it in between.
void ReplaceDiaryFile(platform::Dos& dos, const std::string& path, const std::string& bytes);

// The record of a removal-list row: the display date read back (the
// pinboard marker as 31 December 2099, a date without a year in 1900). The
// row's DateText is given its display form back.
DiaryRecord RecordFromDisplayRow(DiaryRow& row, int16_t dateFormat);
// The record of a change-list row whose DateText holds a day number.
DiaryRecord RecordFromKeyedRow(const DiaryRow& row);

// Reads the file, sorts it on day and alarm time, writes it anew and tells
// the user; the tone sweeps around the notice when SoundOn is set. Only
// whole records are kept: a trailing fragment of a record is dropped. The
// file is held deny-write from the read to the replacement.
void SortDiaryFile(DiaryServices& s, const std::string& path);

// ---- Writing what a list holds ----
//
// A list holds the diary in memory from its opening on; `loaded` is the file
// as the list read it, byte for byte. Before it writes, a list makes sure the
// file is still that one: when another user changed it meanwhile nothing is
// written, so no record of theirs is lost.

// Replaces the file's contents by the bytes when it still holds exactly the
// loaded ones; false, with nothing written, when it holds anything else or
// is gone. The file is held deny-write from the comparison to the
// replacement, so no other user can write in between.
bool ReplaceDiaryIfUnchanged(platform::Dos& dos, const std::string& path,
                             const std::string& loaded, const std::string& bytes);

// The red box that another user changed the diary and the change was not
// saved, after the error tones.
BoxRequest DiaryChangedBox();
void ShowDiaryChangedByOtherUser(DiaryServices& s);

// The records of a removal list's rows (see RecordFromDisplayRow) and of a
// change list's keyed rows, as file bytes; free slots (RecordNo 0) give none.
std::string BytesOfDisplayRows(std::span<DiaryRow> rows, int16_t dateFormat);
std::string BytesOfKeyedRows(std::span<const DiaryRow> rows);

// Writes the removal list's rows as the whole file and shows "Done
// reorganizing file"; loaded then holds the new contents. False after the
// changed-by-another-user box, nothing written.
bool RewriteDiaryFromRows(DiaryServices& s, std::span<DiaryRow> rows, const std::string& path,
                          std::string& loaded);

// The same for the change list's rows (dates already turned into day numbers
// by ConvertRowDatesToKeys).
bool RewriteDiaryAfterChange(DiaryServices& s, std::span<const DiaryRow> rows,
                             const std::string& path, std::string& loaded);

}  // namespace diary
