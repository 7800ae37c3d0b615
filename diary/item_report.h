#pragma once
// The printed report of one item: every event whose item is the chosen one,
// in file order, under a header, on the printer LPT1, closed by a form feed.

#include <cstdint>
#include <string>
#include <string_view>

#include "diary/diary_file.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

// The report line of an event: date, alarm time, name and the frequency
// word ("Yearly", "Once", "Permanent" for a pinboard note, else the letter).
std::string ItemReportLine(const DiaryRecord& record, int16_t dateFormat);

// Everything the printer gets for an item (20 characters, capitals): the
// header, the line of every whole record whose upper-cased item equals it,
// and the form feed; each line ends in CR LF.
std::string ItemReportText(std::string_view diaryBytes, std::string_view item, int16_t dateFormat);

// Diary-Reports > Print. A printer that is not ready gets a box and nothing
// else happens. status takes the item chooser's status when that is not
// STATUS_DONE and stays as it was otherwise. A print job the printer does
// not take in full is a run-time failure.
void PrintDiaryReport(toolkit::Toolkit& tk, const std::string& diaryFilePath, int16_t& status);

}  // namespace diary
