// The diary's boxes and windows over the toolkit.

#include "diary/diary_screen.h"

#include "core/main_menu.h"
#include "core/message_box.h"
#include "core/shared_dialogs.h"
#include "diary/report_window.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

void BoxColoursOf(toolkit::Toolkit& tk, BoxColours colours, int& tf, int& tb, int& f, int& b) {
    switch (colours) {
    case BoxColours::WhiteOnRed:
        core::GetSchemeWhiteOnRed(tk.shared, tf, tb, f, b);
        break;
    case BoxColours::WhiteOnLightGreen:
        core::GetSchemeWhiteOnLightGreen(tk.shared, tf, tb, f, b);
        break;
    case BoxColours::OwnColours:
        tk.window.GetStandardColours(tf, tb, f, b);
        break;
    }
}

// The caption of a button, empty past the ones given.
std::string Button(const BoxRequest& box, size_t i) {
    return i < box.Buttons.size() ? box.Buttons[i] : std::string();
}

}  // namespace

int DiaryScreen::ShowMessageBox(const BoxRequest& box) {
    int tf = 0, tb = 0, f = 0, b = 0;
    BoxColoursOf(tk_, box.Colours, tf, tb, f, b);
    return core::ShowMessageBox(tk_, box.Style, box.Text, box.Top, box.Left, box.Bottom, box.Right,
                                tf, tb, f, b, Button(box, 0), Button(box, 1), Button(box, 2));
}

int DiaryScreen::ShowNoticeBox(const BoxRequest& box) {
    return tk_.boxes.ShowNoticeBox(box.Style, box.Text, box.Top, box.Left, box.Bottom, box.Right,
                                   Button(box, 0), Button(box, 1), Button(box, 2));
}

void DiaryScreen::PlayErrorTones() { core::PlayErrorTones(tk_); }

void DiaryScreen::OpenStatusWindow(const std::string& text) {
    statusHandle_ = tk_.window.FindFreeWindowHandle();
    if (statusHandle_ == 0) return;
    int tf = 0, tb = 0, f = 0, b = 0;
    core::GetSchemeWhiteOnRed(tk_.shared, tf, tb, f, b);
    tk_.window.PushWindow(statusHandle_, 10, 24, 15, 56, tf, tb, f, b, 15, 0, 0, 0, 0,
                          toolkit::kFrameSingle, "");
    tk_.window.SetWindowCursor(3, 2);
    tk_.window.WriteInWindow(1, text);
}

void DiaryScreen::CloseStatusWindow() {
    if (statusHandle_ != 0) tk_.window.PopWindow(statusHandle_);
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

int16_t DiaryScreen::ShowBootReporter(BootReport& report) {
    return diary::ShowBootReporter(tk_, report, setSystemTime_);
}

}  // namespace diary
