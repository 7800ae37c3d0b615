// The alarm hand-off file ~~~1.ALM and the boxes about the resident program.

#include "diary/alarm_handoff.h"

#include <algorithm>
#include <span>

#include "core/dates.h"
#include "core/file_services.h"
#include "core/sort.h"
#include "platform/file.h"

namespace diary {

// The time comes first because the sort takes its key from the first five characters of these
// bytes.
std::string AlarmEntry::ToBytes() const {
    return FitText(AlarmTime, ALARM_WIDTH) + FitText(Name, NAME_WIDTH);
}

std::string CurrentAlarmClock(const platform::Clock& clock) {
    const platform::DosTime t = clock.getTime();
    return TwoDigits(t.hour) + ":" + TwoDigits(t.minute);
}

void CollectTodayAlarm(const DiaryRecord& record, int32_t today, std::string_view now,
                       TodayAlarmTable& table) {
    // The key is stored as text, so it is compared by its numeric value rather than character by
    // character.
    if (ValueSkippingBlanks(record.DayKey) != static_cast<double>(today)) return;
    if (record.AlarmTime == NO_ALARM) return;
    // Both are "hh:mm" texts, so byte order is time order: "09:30" comes before "14:00". An alarm
    // for the current minute is already left out.
    if (!(now < std::string_view(record.AlarmTime))) return;
    // When the table is full, Count stays at MAX_TODAY_ALARMS and a further alarm takes over the
    // last slot, so the index never runs past that limit.
    table.Count = static_cast<int16_t>(std::min<int>(table.Count + 1, MAX_TODAY_ALARMS));
    table.Slots[static_cast<size_t>(table.Count - 1)] = AlarmEntry{record.AlarmTime, record.Name};
}

void SortTodayAlarms(TodayAlarmTable& table) {
    if (table.Count <= 1) return;
    // ToBytes returns a temporary, which is fine here because the sort copies the key out of it.
    // Entries with equal times may end up in either order.
    core::CombSortAlarmEntries(table.Count, std::span<AlarmEntry>(table.Slots),
                               [](const AlarmEntry& e) { return e.ToBytes(); });
}

namespace {

void WriteAlarmFile(platform::Dos& dos, const std::string& alarmPath, const TodayAlarmTable& table) {
    std::string bytes;
    // Entries follow one another without separator or count, so a reader has to rely on their
    // fixed widths.
    for (int i = 0; i < table.Count; ++i) bytes += table.Slots[static_cast<size_t>(i)].ToBytes();
    // Written beside and put in place: never through a link under the name.
    platform::ReplaceFile(dos, alarmPath, bytes, false);
}

}  // namespace

// Looks for the file first, so that a missing one is not reported as an error; a removal that
// fails throws.
void DeleteHandOffFile(platform::Dos& dos, const std::string& alarmPath) {
    if (core::CountMatchingFiles(dos, alarmPath) != 0)
        platform::ThrowIfDosError(dos.remove(alarmPath), alarmPath);
}

// The old file gives way to the new collection in one step, so that a run
// cut short in between (a kill, a failure) leaves the last collection in
// place rather than no file; it is deleted only when no alarm is left.
void WriteTodayAlarms(platform::Dos& dos, const std::string& alarmPath, TodayAlarmTable& table) {
    if (table.Count == 0) {
        DeleteHandOffFile(dos, alarmPath);
        return;
    }
    SortTodayAlarms(table);
    WriteAlarmFile(dos, alarmPath, table);
}

// The number of alarms is tested first, then the resident program; reporterContinued matters only
// when alarms were written and no resident program was found.
std::optional<BoxRequest> HandOffBox(int16_t alarmsWritten, bool residentPresent,
                                     bool reporterContinued) {
    std::string text;
    if (alarmsWritten == 0) {
        if (!residentPresent) return std::nullopt;
        text = std::string("You have removed all current alarm-events for|") +
               "today. Chimetta however is still resident.|" + "|" +
               "You can uninstall Chimetta by 'CHIMETTA U'|" + "OR by rebooting your computer|";
    } else if (residentPresent) {
        text = std::string("You have changed or added one or more|") + "alarm-events for this day.|" +
               "Chimetta is already running. First|" +
               "uninstall it with 'CHIMETTA U' and install|" + "it again by calling 'CHIMETTA'.";
    } else if (!reporterContinued) {
        text = std::string("You have set one or more Alarm-events for this|") + "particular day.|" +
               "Norvane currently has written all events|" +
               "to the interface-file. Make sure you do not|" +
               "forget to envoke Chimetta by 'CHIMETTA'.";
    } else {
        return std::nullopt;
    }
    return MakeBox(toolkit::Rect{8, 12, 16, 65}, BoxColours::WhiteOnLightGreen, std::move(text));
}

void HandOffAlarms(DiaryServices& s, const std::string& diaryPath, const std::string& alarmPath,
                   bool reporterContinued) {
    // The flag is only read here and stays set afterwards. Without a change, the existing hand-off
    // file is left untouched.
    if (!s.shared.AlarmListChanged) return;
    platform::Dos& dos = s.machine.dos();
    if (!DiaryFileExists(dos, diaryPath)) return;
    const int32_t today = core::DateToDayNumber(core::GetToday(s.machine.clock()));

    const std::string bytes = ReadDiaryFile(dos, diaryPath);
    const int64_t n = WholeRecordCount(bytes.size());
    if (DiaryRecordCount(static_cast<int64_t>(bytes.size())) == 0) {
        // Returns without a box, even when the resident program is present.
        DeleteHandOffFile(dos, alarmPath);
        return;
    }
    // Read once before the loop, so that all records are measured against the same minute even if
    // the clock moves on.
    const std::string now = CurrentAlarmClock(s.machine.clock());
    TodayAlarmTable table;
    for (int64_t i = 1; i <= n; ++i)
        CollectTodayAlarm(DiaryRecord::FromBytes(RecordBytes(bytes, i)), today, now, table);
    WriteTodayAlarms(dos, alarmPath, table);

    // Comes after the write because the text may tell the user that the events are already in the
    // file; if writing throws, no box appears.
    if (auto box = HandOffBox(table.Count, s.shared.ResidentAlarmPresent, reporterContinued))
        s.ui.ShowMessageBox(*box);
}

}  // namespace diary
