// The diary's date, alarm and record-limit checks.

#include "diary/diary_checks.h"

#include "core/dates.h"
#include "core/device_services.h"
#include "diary/alarm_handoff.h"
#include "platform/clock.h"
#include "platform/file.h"

namespace diary {

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// For example 1850 is tested as 2050 and 1979 as 2079. The year 1900 becomes 2000, a leap year, so
// 29 February passes for it. The first shift ends between 2001 and 2098, outside the second range,
// so a year is not moved twice.
int16_t DateCheckYear(int16_t typedYear) {
    int16_t year = typedYear;
    if (year == 0) year = 1980;
    if (year >= 1801 && year <= 1898) year = static_cast<int16_t>(year + 200);
    if (year >= 1900 && year <= 1979) year = static_cast<int16_t>(year + 100);
    return year;
}

int16_t ValidateDateViaDos(int16_t day, int16_t month, int16_t year) {
    return platform::Clock::isValidDosDate(year, month, day) ? 0 : 255;
}

// At most one flag is cleared per call. Missing digits are looked for before ranges, so "24:7x"
// fails on the minute, while "24:75" fails on the hour and leaves minuteOk true.
void ValidateAlarmTime(std::string_view text, bool& hourOk, bool& minuteOk) {
    hourOk = true;
    minuteOk = true;
    if (text.size() < 2 || !IsDigit(text[0]) || !IsDigit(text[1])) {
        hourOk = false;
        return;
    }
    // The length test above guarantees two characters here; without it the subtraction would wrap
    // around on a shorter text.
    const std::string_view minute = text.substr(text.size() - 2);
    if (!IsDigit(minute[0]) || !IsDigit(minute[1])) {
        minuteOk = false;
        return;
    }
    if ((text[0] - '0') * 10 + (text[1] - '0') > 23) {
        hourOk = false;
        return;
    }
    if ((minute[0] - '0') * 10 + (minute[1] - '0') > 59) minuteOk = false;
}

// Fitting comes before the comparison, so an empty field also becomes five blanks and then
// "00:00". A text such as "9:30" becomes "9:30 ", which ValidateAlarmTime refuses at the hour
// because its second character is no digit.
std::string AlarmFieldText(std::string_view typed) {
    const std::string alarm = FitText(typed, ALARM_WIDTH);
    return alarm == std::string(ALARM_WIDTH, ' ') ? std::string(NO_ALARM) : alarm;
}

std::optional<DiaryRecord> FindDuplicateAlarm(platform::File& diary, int64_t recordCount,
                                              int32_t dayNumber, std::string_view alarm) {
    // Yearly events are tested in the year of the day asked about, not in the year they were
    // entered.
    const int16_t year = core::DayNumberToDate(dayNumber).year;
    for (int64_t i = 1; i <= recordCount; ++i) {
        const DiaryRecord r = DiaryRecord::FromBytes(diary.readRecord(i, DIARY_RECORD_LENGTH));
        const int32_t key = r.DayNumber();
        // Later days cannot clash. The scan reads on past them: events the
        // entry forms appended since the last sort stand behind later days.
        if (key > dayNumber) continue;
        // An "E" event counts on its own day alone, so an earlier one cannot clash. Other events
        // go on to the anniversary test.
        if (key < dayNumber && r.Frequency == "E") continue;
        const core::Date own = core::DayNumberToDate(key);
        // A yearly event of 14 March 2001 is moved to 14 March 2024 when a day in 2024 is asked
        // about, and clashes only if that is the day.
        if (core::DateToDayNumber(year, own.month, own.day) != dayNumber) continue;
        // Any number of events may stand on one day without an alarm, so "00:00" is passed over
        // even when it is the alarm asked for.
        if (r.AlarmTime == NO_ALARM) continue;
        if (r.AlarmTime == alarm) return r;
    }
    return std::nullopt;
}

// The box shows the date being booked, not the stored date of the clashing event, which for a
// yearly event can be years earlier.
BoxRequest DuplicateAlarmBox(int32_t dayNumber, std::string_view alarm, const DiaryRecord& clash,
                             int16_t dateFormat) {
    const core::Date d = core::DayNumberToDate(dayNumber);
    const std::string date = DayMonthText(d.day, d.month, dateFormat) + "/" + std::to_string(d.year);
    return MakeBox(toolkit::Rect{17, 18, 22, 62}, BoxColours::WhiteOnRed,
                   "For date " + date + " you have already set|" +
                       "the same alarm-time as follows:||" + std::string(alarm) + " " +
                       FitText(clash.Name, NAME_WIDTH));
}

bool CheckDuplicateAlarmInFile(DiaryServices& s, platform::File& diary, int64_t recordCount,
                               int32_t dayNumber, std::string_view alarm) {
    if (recordCount <= 0) return true;
    const std::optional<DiaryRecord> clash = FindDuplicateAlarm(diary, recordCount, dayNumber, alarm);
    if (!clash) return true;
    s.ui.PlayErrorTones();
    s.ui.ShowMessageBox(DuplicateAlarmBox(dayNumber, alarm, *clash, s.shared.DateFormat));
    return false;
}

// The clash test runs first and for every day; the comparison with the clock matters only for
// today.
AlarmDayCheck CheckAlarmOnDay(DiaryServices& s, platform::File& diary, int64_t recordCount,
                              int32_t dayNumber, std::string_view alarm) {
    if (!CheckDuplicateAlarmInFile(s, diary, recordCount, dayNumber, alarm))
        return AlarmDayCheck::Clash;
    if (dayNumber != core::DateToDayNumber(core::GetToday(s.machine.clock())) || alarm == NO_ALARM)
        return AlarmDayCheck::Passes;
    // This compares text, which gives the order of time as long as both sides are "hh:mm" with
    // leading zeros: "09:05" sorts before "10:00". An alarm for the current minute already counts
    // as passed.
    if (CurrentAlarmClock(s.machine.clock()) >= alarm) return AlarmDayCheck::Passed;
    s.shared.AlarmListChanged = true;
    return AlarmDayCheck::Passes;
}

BoxRequest DiaryFullBox() {
    return MakeBox(toolkit::Rect{5, 12, 21, 65}, BoxColours::WhiteOnRed,
                   std::string("                      ATTENTION!||") +
                       "The maximum number of records in the DIARY is reached.|" +
                       "Because all records are loaded in memory for the sake|" +
                       "of performance, there is an absolute maximum to the|" +
                       "number of records (+/- 1000 ).||" + "Advice:|" +
                       "Choose Menu-optie 'Diary: Pastsweep' and remove|" +
                       "all one-time events that lie in the past.|" +
                       "Removed records are written to a historical file|" +
                       "on disk in ASCII-format (NORVAN.HIS).||" + "Procedure is aborted....");
}

// Only tells the user. The caller has to stop the booking itself, as RunDayPage does by going back
// to its wait.
int ShowDiaryFullMessage(DiaryServices& s) {
    core::Chirp(s.machine);
    return s.ui.ShowMessageBox(DiaryFullBox());
}

}  // namespace diary
