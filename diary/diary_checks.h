#pragma once
// The checks the diary's forms share: a date the system accepts, an alarm
// time "hh:mm", no second event with the same alarm on one day, and the
// refusal at the record limit.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diary/diary_file.h"
#include "diary/diary_ui.h"

namespace platform {
class File;
}

namespace diary {

// The year a typed date is tested with: none (0) as 1980, 1801 to 1898 as
// 200 years later, then 1900 to 1979 as 100 years later; others unchanged.
int16_t DateCheckYear(int16_t typedYear);

// 0 when the system would take the date as its calendar date (1980 to 2099,
// real month lengths and leap years), 255 when not. Nothing is set.
int16_t ValidateDateViaDos(int16_t day, int16_t month, int16_t year);

// Hour and minute flags of an alarm text (true valid): two digits at the
// start for the hour (0 to 23), two at the end for the minute (0 to 59);
// the character between is not looked at. The hour is judged first.
void ValidateAlarmTime(std::string_view text, bool& hourOk, bool& minuteOk);

// An alarm field's text as it is checked and stored: cut or blank-padded to
// five characters, all blanks read as "00:00" (no alarm).
std::string AlarmFieldText(std::string_view typed);

// The record among 1 .. recordCount of the open diary file that already
// holds the alarm on the day (its own date or, for a yearly event, its
// anniversary in that year). The scan stops at the first later day key.
std::optional<DiaryRecord> FindDuplicateAlarm(platform::File& diary, int64_t recordCount,
                                              int32_t dayNumber, std::string_view alarm);

// True when there is no clash; false after the clash box was shown.
bool CheckDuplicateAlarmInFile(DiaryServices& s, platform::File& diary, int64_t recordCount,
                               int32_t dayNumber, std::string_view alarm);
// The clash box for a record.
BoxRequest DuplicateAlarmBox(int32_t dayNumber, std::string_view alarm, const DiaryRecord& clash,
                             int16_t dateFormat);

// An event's alarm on its day, once the time itself is valid: Clash when
// another event holds it on that day (after the clash box), Passed when the
// day is today and the alarm is not later than now. An alarm later today
// sets AlarmListChanged; "00:00" passes.
enum class AlarmDayCheck { Passes, Clash, Passed };
AlarmDayCheck CheckAlarmOnDay(DiaryServices& s, platform::File& diary, int64_t recordCount,
                              int32_t dayNumber, std::string_view alarm);

// The chime and the box that the diary is full; the button, which callers ignore.
int ShowDiaryFullMessage(DiaryServices& s);
BoxRequest DiaryFullBox();

}  // namespace diary
