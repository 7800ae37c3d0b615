// Month layout, marks and day lists of the calendar.

#include "diary/calendar_days.h"

#include "core/dates.h"

namespace diary {

namespace {

// Division rounded down, also for a negative dividend.
int64_t FloorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

// The year, month and day of a record's day key.
struct KeyDate {
    int32_t key = 0;
    core::Date date;
};

KeyDate DateOfRecord(const DiaryRecord& r) {
    const int32_t key = r.DayNumber();
    return KeyDate{key, core::DayNumberToDate(key)};
}

template <class Visit>
void ForEachWholeRecord(std::string_view bytes, Visit&& visit) {
    const int64_t n = WholeRecordCount(bytes.size());
    for (int64_t i = 1; i <= n; ++i) visit(DiaryRecord::FromBytes(RecordBytes(bytes, i)));
}

}  // namespace

int32_t CalendarDayCount(int month, int year) {
    int64_t m = month + 1, y = year;
    if (month <= 2) {
        m = month + 13;
        y = year - 1;
    }
    // floor(y x 365.25) and floor(m x 30.6), in whole numbers.
    return static_cast<int32_t>(FloorDiv(y * 1461, 4) - 693975 + FloorDiv(306 * m, 10));
}

int MonthLayout::DayAt(int week, int weekday) const {
    if (week < 0 || week >= CALENDAR_WEEKS || weekday < 0 || weekday >= CALENDAR_WEEKDAYS) return 0;
    const int day = week * CALENDAR_WEEKDAYS + weekday - skip + 1;
    return day >= 1 && day <= days ? day : 0;
}

MonthLayout LayOutMonth(int month, int year) {
    const int32_t first = CalendarDayCount(month, year);
    const int32_t next = month == 12 ? CalendarDayCount(1, year + 1) : CalendarDayCount(month + 1, year);
    MonthLayout layout;
    // The count leaves 6 over sevens on a Sunday, 0 on a Monday, and so on.
    const int64_t rest = first - FloorDiv(first, 7) * 7;
    layout.skip = static_cast<int>((rest + 1) % 7);
    layout.days = static_cast<int>(next - first);
    return layout;
}

MonthMarks MarkMonth(std::string_view diaryBytes, int month, int year) {
    MonthMarks marks;
    // Every record is looked at: appended events lie behind the sorted ones
    // until the diary is sorted again.
    ForEachWholeRecord(diaryBytes, [&](const DiaryRecord& r) {
        const core::Date d = DateOfRecord(r).date;
        if (d.month != month || d.day < 1 || d.day > 31) return;
        if (d.year > year || (d.year < year && r.Frequency == "E")) return;
        marks.busy[static_cast<size_t>(d.day)] = true;
        if (r.AlarmTime != NO_ALARM) marks.alarm[static_cast<size_t>(d.day)] = true;
    });
    return marks;
}

bool ListedOnDay(const DiaryRecord& record, int32_t dayNumber) {
    const KeyDate d = DateOfRecord(record);
    if (d.key == dayNumber) return true;
    // Yearly events of later years are not there yet.
    if (d.key > dayNumber || record.Frequency == "E") return false;
    const int16_t year = core::DayNumberToDate(dayNumber).year;
    return core::DateToDayNumber(year, d.date.month, d.date.day) == dayNumber;
}

std::vector<DiaryRecord> EventsOfDay(std::string_view diaryBytes, int32_t dayNumber) {
    std::vector<DiaryRecord> events;
    ForEachWholeRecord(diaryBytes, [&](const DiaryRecord& r) {
        if (ListedOnDay(r, dayNumber)) events.push_back(r);
    });
    return events;
}

std::string DayListLine(const DiaryRecord& record) {
    return FitText(record.AlarmTime, ALARM_WIDTH) + " " + FitText(record.Item, ITEM_WIDTH) + " " +
           FitText(record.Name, NAME_WIDTH);
}

std::string MonthTitle(int month, int year) { return core::MonthName(month) + NumberText(year); }

std::string DayPageDateText(int32_t dayNumber, int16_t dateFormat) {
    const core::Date d = core::DayNumberToDate(dayNumber);
    const std::string name = core::MonthName(d.month);
    if (dateFormat == -1) return NumberText(d.day) + " " + name + NumberText(d.year);
    return name + " " + NumberText(d.day) + " ," + NumberText(d.year);
}

}  // namespace diary
