// The menu reports' list window.

#include "diary/report_window.h"

#include "toolkit/toolkit.h"

namespace diary {

void WriteOnWindowTopLine(toolkit::Toolkit& tk, int column, const std::string& text) {
    const toolkit::WindowRecord* w = tk.window.TopWindow();
    if (!w || column < 1) return;
    const int room = w->Right - w->Left + 1 - column + 1;
    if (room <= 0) return;
    tk.window.PutScreenText(w->Top - 1, w->Left + column - 1,
                            text.substr(0, static_cast<size_t>(room)), w->TextFore, w->TextBack);
}

void OpenReportListWindow(toolkit::Toolkit& tk, const std::string& heading) {
    tk.window.PushWindow(REPORT_LIST_HANDLE, toolkit::Rect{4, 6, 19, 76},
                         tk.window.StandardColours(), 15, toolkit::kModalWindow,
                         toolkit::FrameKind::Single, "");
    WriteOnWindowTopLine(tk, 3, heading);
    tk.window.SetWindowCursor(1, 1);
}

void WriteReportListWindowLine(toolkit::Toolkit& tk, int row, const std::string& text) {
    tk.window.SetWindowCursor(row, 1);
    tk.window.WriteInWindow(toolkit::TextMode::PlainLine, text);
}

void CloseReportListWindow(toolkit::Toolkit& tk) { tk.window.PopWindow(REPORT_LIST_HANDLE); }

}  // namespace diary
