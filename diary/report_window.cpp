// The menu reports' list window.

#include "diary/report_window.h"

#include "toolkit/toolkit.h"

namespace diary {

// Runs the list window's life under one fixed handle: open, write lines by row, pop. The write
// calls name no handle, so this window must be the current one.
void OpenReportListWindow(toolkit::Toolkit& tk, const std::string& heading) {
    tk.window.PushWindow(REPORT_LIST_HANDLE, toolkit::Rect{4, 6, 19, 76},
                         tk.window.StandardColours(), 15, toolkit::kModalWindow,
                         toolkit::FrameKind::Single, "");
    toolkit::WriteOnTopLine(tk, 3, heading);
    tk.window.SetWindowCursor(1, 1);
}

// Rows count inside the frame: screen rows 5 to 18 are 1 to 14.
void WriteReportListWindowLine(toolkit::Toolkit& tk, int row, const std::string& text) {
    tk.window.SetWindowCursor(row, 1);
    tk.window.WriteInWindow(toolkit::TextMode::PlainLine, text);
}

void CloseReportListWindow(toolkit::Toolkit& tk) { tk.window.PopWindow(REPORT_LIST_HANDLE); }

}  // namespace diary
