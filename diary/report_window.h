#pragma once
// The list window of the menu reports (LookBack, LookAhead): window handle
// 1 with the report's heading on its top frame line and one line of the
// report per row, fourteen rows a page.

#include <string>

namespace toolkit {
class Toolkit;
}

namespace diary {

inline constexpr int REPORT_LIST_HANDLE = 1;

// Opens the list window (rows 4 to 19, columns 6 to 76, standard colours,
// modal, single frame) and writes the heading at column 3 of its top line.
void OpenReportListWindow(toolkit::Toolkit& tk, const std::string& heading);
// A line at a window row, from column 1.
void WriteReportListWindowLine(toolkit::Toolkit& tk, int row, const std::string& text);
// Closes window handle 1 when it is open.
void CloseReportListWindow(toolkit::Toolkit& tk);

}  // namespace diary
