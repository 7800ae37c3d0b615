// The diary's boxes and windows over the toolkit.

#include "diary/diary_screen.h"

#include "core/main_menu.h"
#include "core/message_box.h"
#include "core/shared_dialogs.h"
#include "diary/report_window.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

// Carries out the diary's requests for boxes, status windows and report lists by passing them to
// the toolkit and the core dialogs. A BoxRequest is split here into a colour set and three
// captions; OwnColours gives the window's standard colours. The status window is tracked by
// statusHandle_, where 0 means none is open: opening sets it, writing and clearing check it,
// closing resets it. The report list keeps no such handle here.
toolkit::ColourSet BoxColoursOf(toolkit::Toolkit& tk, BoxColours colours) {
    switch (colours) {
    case BoxColours::WhiteOnRed: return core::GetSchemeWhiteOnRed(tk.shared);
    case BoxColours::WhiteOnLightGreen: return core::GetSchemeWhiteOnLightGreen(tk.shared);
    case BoxColours::WhiteOnYellow: return core::GetSchemeWhiteOnYellow(tk.shared);
    case BoxColours::WhiteOnLightCyan: return core::GetSchemeWhiteOnLightCyan(tk.shared);
    case BoxColours::BlackOnWhite: return core::GetSchemeBlackOnWhite(tk.shared);
    case BoxColours::OwnColours: break;
    }
    return tk.window.StandardColours();
}

// The caption of a button, empty past the ones given.
std::string Button(const BoxRequest& box, size_t i) {
    // The callers ask for three captions whatever the box holds, so a box with one button gets two
    // empty ones.
    return i < box.Buttons.size() ? box.Buttons[i] : std::string();
}

}  // namespace

int DiaryScreen::ShowMessageBox(const BoxRequest& box) {
    return core::ShowMessageBox(tk_, box.Style, box.Text, box.Area, BoxColoursOf(tk_, box.Colours),
                                Button(box, 0), Button(box, 1), Button(box, 2));
}

int DiaryScreen::ShowNoticeBox(const BoxRequest& box) {
    // Unlike ShowMessageBox, this does not pass on box.Colours, so setting them in the request has
    // no effect on a notice.
    return tk_.boxes.ShowNoticeBox(box.Style, box.Text, box.Area, Button(box, 0), Button(box, 1),
                                   Button(box, 2));
}

void DiaryScreen::PlayErrorTones() { core::PlayErrorTones(tk_); }

void DiaryScreen::OpenStatusWindow(const std::string& text) {
    OpenStatusWindowAt(toolkit::Rect{10, 24, 15, 56}, BoxColours::WhiteOnRed);
    WriteStatusText(3, 2, text);
}

void DiaryScreen::OpenStatusWindowAt(toolkit::Rect interior, BoxColours colours) {
    // One handle is kept, so a status window must be closed before the next is opened, or the
    // first can no longer be closed from here. If no handle is free it stays 0, and writing,
    // clearing and closing then do nothing.
    statusHandle_ = tk_.window.FindFreeWindowHandle();
    if (statusHandle_ == 0) return;
    tk_.window.PushWindow(statusHandle_, interior, BoxColoursOf(tk_, colours), 15,
                          toolkit::kPlainWindow, toolkit::FrameKind::Single, "");
}

void DiaryScreen::WriteStatusText(int row, int column, const std::string& text) {
    // The toolkit calls below name no window. The text is therefore dropped while another window
    // lies on top, or it could land in that one.
    if (statusHandle_ == 0 || tk_.window.GetTopWindowHandle() != statusHandle_) return;
    tk_.window.SetWindowCursor(row, column);
    tk_.window.WriteInWindow(toolkit::TextMode::PlainStay, text);
}

void DiaryScreen::ClearStatusWindow() {
    // The same check as for writing: without it the clearing could hit a box opened above the
    // status window.
    if (statusHandle_ != 0 && tk_.window.GetTopWindowHandle() == statusHandle_)
        tk_.window.ClearWindow();
}

void DiaryScreen::CloseStatusWindow() {
    if (statusHandle_ != 0) tk_.window.PopWindow(statusHandle_);
    // With the handle back at 0, closing twice or writing after the close does nothing.
    statusHandle_ = 0;
}

void DiaryScreen::OpenReportList(const std::string& heading) { OpenReportListWindow(tk_, heading); }

void DiaryScreen::WriteReportListLine(int row, const std::string& text) {
    WriteReportListWindowLine(tk_, row, text);
}

std::string DiaryScreen::AskForMorePage() {
    std::string status;
    core::AskForMorePage(tk_, status);
    return status;
}

void DiaryScreen::CloseReportList() { CloseReportListWindow(tk_); }

void DiaryScreen::ShowDiaryNotFound() { core::ShowDiaryNotFound(tk_, SelectedMenu, DiaryFilePath); }

bool DiaryScreen::ShowBootReporter(BootReport& report) {
    // The qualifier is needed: inside the class the plain name finds this method and hides the
    // free function.
    return diary::ShowBootReporter(tk_, report, setSystemTime_);
}

}  // namespace diary
