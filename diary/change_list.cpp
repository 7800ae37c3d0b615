// The change list.

#include "diary/change_list.h"

#include "core/progress_picture.h"
#include "core/sort.h"
#include "diary/diary_rewrite.h"

namespace diary {

void SaveChangeList(DiaryServices& s, std::vector<DiaryRow>& rows, const ChangeMarks& marks,
                    const std::string& path, std::string& loaded) {
    if (!marks.OrderChanged() && !marks.TextChanged()) return;
    if (!marks.OrderChanged()) {
        ConvertRowDatesToKeys(rows, s.shared.DateFormat);
        RewriteDiaryAfterChange(s, rows, path, loaded);
        return;
    }
    s.ui.OpenStatusWindow(SORT_STATUS_TEXT);
    ConvertRowDatesToKeys(rows, s.shared.DateFormat);
    core::ProgressPicture picture(s.machine.screen());
    picture.Begin();
    core::CombSortByKey(
        std::span<DiaryRow>(rows), static_cast<int>(rows.size()),
        [](const DiaryRow& r) {
            return FitText(r.DateText, DATE_TEXT_WIDTH) + FitText(r.AlarmTime, ALARM_WIDTH);
        },
        [&picture](int, int) { picture.Advance(); });
    RewriteDiaryAfterChange(s, rows, path, loaded);
    s.ui.CloseStatusWindow();
    picture.RestoreRows();
}

}  // namespace diary
