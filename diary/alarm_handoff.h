#pragma once
// Today's alarms still to come, handed to the resident alarm program through
// the file ~~~1.ALM: 35-byte records (time "hh:mm", name), at most ten,
// ascending by time; no file when there is none.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "diary/diary_file.h"
#include "diary/diary_ui.h"

namespace diary {

inline constexpr size_t ALARM_ENTRY_LENGTH = 35;
inline constexpr int16_t MAX_TODAY_ALARMS = 10;

struct AlarmEntry {
    std::string AlarmTime;  // 5
    std::string Name;       // 30
    // The 35 bytes of the hand-off record.
    std::string ToBytes() const;
    bool operator==(const AlarmEntry&) const = default;
};

// Slots 1 to 10 are Slots[0] to Slots[9]; Count of them are in use.
struct TodayAlarmTable {
    std::array<AlarmEntry, MAX_TODAY_ALARMS> Slots{};
    int16_t Count = 0;
};

// The system time as "hh:mm".
std::string CurrentAlarmClock(const platform::Clock& clock);

// Takes the record into the table when its day key is today's day number
// exactly, it has an alarm and the alarm is later than now ("hh:mm" text
// order). Past ten alarms the last slot is overwritten.
void CollectTodayAlarm(const DiaryRecord& record, int32_t today, std::string_view now,
                       TodayAlarmTable& table);

// Sorts slots 1 to Count on the time.
void SortTodayAlarms(TodayAlarmTable& table);

// Deletes the hand-off file when it exists.
void DeleteHandOffFile(platform::Dos& dos, const std::string& alarmPath);

// The boot writer: the hand-off file holds the table sorted by time, put in
// place of the old file in one step; with no alarm in the table the file is
// deleted. Runs only when MakeAlarm is set.
void WriteTodayAlarms(platform::Dos& dos, const std::string& alarmPath, TodayAlarmTable& table);

// The box after the exit writer, by the alarms written, ResidentAlarmPresent
// and ReporterContinued; none when nothing is to be said.
std::optional<BoxRequest> HandOffBox(int16_t alarmsWritten, bool residentPresent,
                                     bool reporterContinued);

// The exit writer: when AlarmListChanged is set and the diary exists, reads
// the diary again and writes today's alarms still to come anew (no file when
// there are none), then tells the user what to do about the resident
// program. Called only when MakeAlarm is set.
void HandOffAlarms(DiaryServices& s, const std::string& diaryPath, const std::string& alarmPath,
                   bool reporterContinued);

}  // namespace diary
