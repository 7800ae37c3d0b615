// The Today page.

#include "diary/today_page.h"

#include "core/dates.h"
#include "core/shared_dialogs.h"
#include "diary/day_page.h"
#include "diary/diary_file.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {
constexpr toolkit::Rect kTodayArea{6, 11, 20, 69};
constexpr int kDateColumn = 23;
constexpr int kEnterButton = 1;
}  // namespace

void ShowTodayPage(toolkit::Toolkit& tk, const std::string& diaryFilePath, int16_t& status) {
    status = core::STATUS_DONE;
    platform::Dos& dos = tk.machine.dos();
    // The file's existence is tested before its layout, so a missing diary gets its own status.
    if (!DiaryFileExists(dos, diaryFilePath)) {
        status = core::STATUS_FILE_MISSING;
        return;
    }
    CheckDiaryLayout(dos, diaryFilePath, status);
    if (status != core::STATUS_DONE) return;

    // The picked day changes only once both checks have passed; an early return above leaves the
    // earlier pick in place. The window's date and the event list below both read this one value,
    // so they agree even if midnight passes in between.
    tk.shared.CalendarPickedDay = core::DateToDayNumber(core::GetToday(tk.machine.clock()));
    const int handle = OpenDayShapedWindow(tk, kTodayArea, tk.shared.CalendarPickedDay, kDateColumn);
    if (handle == 0) return;
    tk.controls.AddButton(kEnterButton, toolkit::kStateDefault, "ENTER",
                          core::CommandButtonPlace(15, 26, "ENTER"), toolkit::ButtonKind::Command);
    int32_t lastListed = 0;
    ShowDayEvents(tk, tk.shared.CalendarPickedDay, diaryFilePath, lastListed);
    int cursor = 0, mode = 0;
    // Neither cursor nor mode is read afterwards: however the event loop ends, the page closes.
    tk.events.RunWindowEvents(kEnterButton, 0, cursor, mode);
    tk.events.TakeDialogEvent(0);
    tk.window.PopWindow(handle);
}

}  // namespace diary
