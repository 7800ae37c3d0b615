// Carry-through: the series of copies and its single write.

#include "diary/carry_through.h"

#include <algorithm>

#include "core/dates.h"
#include "core/device_services.h"
#include "core/progress_picture.h"
#include "core/sort.h"
#include "diary/diary_checks.h"
#include "diary/diary_rewrite.h"

namespace diary {

namespace {

// The series' place in time: the day reached and, for month and year steps,
// the month and year counted so far with the start's day.
class SeriesStepper {
public:
    explicit SeriesStepper(const CarrySeries& series) : series_(series), day_(series.Start) {
        core::DayNumberToDate(series.Start, year_, month_, dayOfMonth_);
    }

    int32_t Next() {
        switch (series_.Period) {
        case CarryPeriod::Day: day_ += series_.Interval; break;
        case CarryPeriod::Week: day_ += 7 * series_.Interval; break;
        case CarryPeriod::Month: {
            int month = month_ + series_.Interval;
            int year = year_;
            while (month > 12) {
                month -= 12;
                ++year;
            }
            SetMonth(year, month);
            break;
        }
        case CarryPeriod::Year: SetMonth(year_ + 1, month_); break;
        }
        return day_;
    }

private:
    void SetMonth(int year, int month) {
        year_ = static_cast<int16_t>(std::min(year, 9999));
        month_ = static_cast<int16_t>(month);
        day_ = core::DateToDayNumber(year_, month_, dayOfMonth_);
    }

    const CarrySeries& series_;
    int32_t day_;
    int16_t year_ = 0, month_ = 0, dayOfMonth_ = 0;
};

constexpr toolkit::Rect kStatusWindow{12, 20, 16, 60};

}  // namespace

std::vector<int32_t> CarryThroughDays(const CarrySeries& series, size_t most) {
    std::vector<int32_t> days;
    if (series.Interval < 1) return days;
    SeriesStepper stepper(series);
    int32_t last = series.Start;
    for (int32_t day = stepper.Next(); days.size() < most; day = stepper.Next()) {
        // A step that does not move on (no valid date) ends the series too.
        if (day <= last || day > series.Until || day >= FIRST_PINBOARD_YEAR_DAY) break;
        days.push_back(day);
        last = day;
    }
    return days;
}

int32_t CarryThroughStartDay(const DiaryRow& row, int16_t dateFormat) {
    const std::string text = FitText(row.DateText, DATE_TEXT_WIDTH);
    if (text.find(">>") != std::string::npos || text.substr(5) == "     ") return -1;
    const int32_t day = DisplayDateToDayNumber(text, dateFormat);
    if (day < FIRST_DIARY_DAY || day >= FIRST_PINBOARD_YEAR_DAY) return -1;
    int16_t year = 0, month = 0, dayOfMonth = 0;
    core::DayNumberToDate(day, year, month, dayOfMonth);
    return year == NO_YEAR ? -1 : day;
}

bool WriteDiaryAndCarryThrough(DiaryServices& s, const std::string& path,
                               std::vector<DiaryRow>& rows, size_t chosen,
                               const CarrySeries& series, int16_t& dateChanged,
                               int16_t& alarmTimeChanged, const std::string& loaded) {
    const bool orderChanged = dateChanged == 1 || alarmTimeChanged == 1;
    dateChanged = 0;
    alarmTimeChanged = 0;
    DiaryUi& ui = s.ui;
    auto pause = [&s] { core::WaitTicks(s.machine, CARRY_STATUS_WAIT_TICKS); };

    ui.OpenStatusWindowAt(kStatusWindow, BoxColours::WhiteOnLightCyan);
    ui.WriteStatusText(2, 2, "Writing corrections to disk..");
    ConvertRowDatesToKeys(rows, s.shared.DateFormat);
    std::vector<std::string> records;
    records.reserve(std::max<size_t>(rows.size(), DIARY_RECORD_LIMIT) + 1);
    for (const DiaryRow& row : rows)
        if (row.RecordNo != 0) records.push_back(RecordFromKeyedRow(row).ToBytes());
    pause();
    ui.ClearStatusWindow();

    ui.WriteStatusText(2, 2, "Writing carry-through to disk");
    ui.WriteStatusText(3, 2, std::string(9, ' '));
    DiaryRecord copy = RecordFromKeyedRow(rows.at(chosen - 1));
    const size_t room = records.size() < static_cast<size_t>(DIARY_RECORD_LIMIT)
                            ? DIARY_RECORD_LIMIT - records.size()
                            : 1;
    const std::vector<int32_t> days = CarryThroughDays(series, room);
    for (int32_t day : days) {
        copy.DayKey = MakeDayKey(day);
        records.push_back(copy.ToBytes());
        if (records.size() >= static_cast<size_t>(DIARY_RECORD_LIMIT)) ShowDiaryFullMessage(s);
        ui.WriteStatusText(4, 2, "New record :  " + std::to_string(records.size()));
    }
    pause();
    ui.ClearStatusWindow();

    // A copy's day, or a date changed in the list, may stand anywhere.
    if (!days.empty() || orderChanged) {
        ui.WriteStatusText(2, 2, "Sorting and reorganizing");
        ui.WriteStatusText(3, 2, "file in memory       ");
        core::ProgressPicture picture(s.machine.screen());
        core::CombSortDiary(records, static_cast<int>(records.size()), 1,
                            days.empty() ? DAY_KEY_WIDTH + ALARM_WIDTH : DAY_KEY_WIDTH, picture);
        picture.RestoreRows();
        ui.ClearStatusWindow();
        ui.WriteStatusText(2, 2, "Writing result to file  ");
        ui.WriteStatusText(3, 2, "on disk..");
    }
    std::string bytes;
    bytes.reserve(records.size() * DIARY_RECORD_LENGTH);
    for (const std::string& r : records) bytes += r;
    if (!ReplaceDiaryIfUnchanged(s.machine.dos(), path, loaded, bytes)) {
        ui.CloseStatusWindow();
        ShowDiaryChangedByOtherUser(s);
        return false;
    }
    ui.ShowNoticeBox(DoneReorganizingBox());
    ui.CloseStatusWindow();
    return true;
}

}  // namespace diary
