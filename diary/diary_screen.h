#pragma once
// The diary's screen side over the toolkit: the program's message box and
// the toolkit's notice box in the colours a box asks for, the sort's status
// window, the menu reports' list window with its paging prompt, the
// diary-not-found notice and the boot reporter.

#include <cstdint>
#include <string>

#include "diary/boot_reporter.h"
#include "diary/diary_ui.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

class DiaryScreen : public DiaryUi {
public:
    // setSystemTime: the dialog the reporter's F5 opens (nothing when empty).
    explicit DiaryScreen(toolkit::Toolkit& tk, SystemTimeDialog setSystemTime = {})
        : tk_(tk), setSystemTime_(std::move(setSystemTime)) {}

    int ShowMessageBox(const BoxRequest& box) override;
    int ShowNoticeBox(const BoxRequest& box) override;
    void PlayErrorTones() override;
    void OpenStatusWindow(const std::string& text) override;
    void CloseStatusWindow() override;
    void OpenStatusWindowAt(toolkit::Rect interior, BoxColours colours) override;
    void WriteStatusText(int row, int column, const std::string& text) override;
    void ClearStatusWindow() override;
    void OpenReportList(const std::string& heading) override;
    void WriteReportListLine(int row, const std::string& text) override;
    std::string AskForMorePage() override;
    void CloseReportList() override;
    void ShowDiaryNotFound() override;
    bool ShowBootReporter(BootReport& report) override;

    // What the diary-not-found notice tells boot mode from menu mode by and
    // names; set before a scan.
    int16_t SelectedMenu = 0;
    std::string DiaryFilePath;

private:
    toolkit::Toolkit& tk_;
    SystemTimeDialog setSystemTime_;
    int statusHandle_ = 0;
};

}  // namespace diary
