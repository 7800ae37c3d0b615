#pragma once
// The five small dialogs through which the change list changes one field of
// one of its rows in memory (date, alarm time, name, item, frequency), and
// the guard against a second event with the same alarm time on a day. A
// dialog stores an accepted value in the row and sets its change mark to 1;
// a cancelled one leaves both as they were. Nothing is written to the file.

#include <cstdint>
#include <string>
#include <vector>

#include "diary/diary_file.h"
#include "diary/diary_ui.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

// The dialogs work on row n (1-based) of the rows.
void ChangeEventDate(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                     bool& dateChanged);
void ChangeAlarmTime(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                     bool& alarmTimeChanged);
void ChangeEventName(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                     bool& nameChanged);
void ChangeEventItem(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                     bool& itemChanged);
void ChooseFrequency(toolkit::Toolkit& tk, DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                     bool& frequencyChanged);

// ---- One attempt of a dialog: the checks of what the user typed ----

// How an attempt ended. A refusal's box is shown by the check itself; a
// refusal written into the dialog instead is the note, which the dialog
// shows at window row 3, column 12 with the error tones before or after it.
struct FieldAttempt {
    bool accepted = false;
    std::string note;
    bool tonesFirst = true;
};

// The typed date stored as typed when the system accepts it (its year
// shifted for the test alone, a missing year tested as 1980) and no other
// row holds the row's alarm on that day and month.
FieldAttempt TryEventDate(DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                          const std::string& typed, bool& dateChanged);
// A valid "hh:mm" (blanks: no alarm) that no other row holds on the row's
// day and month and that has not passed when the row is today's; a later
// alarm today sets AlarmListChanged.
FieldAttempt TryAlarmTime(DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                          const std::string& typed, bool& alarmTimeChanged);
// Not blank; stored without its leading blanks.
FieldAttempt TryEventName(DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                          const std::string& typed, bool& nameChanged);
FieldAttempt TryEventItem(DiaryServices& s, std::vector<DiaryRow>& rows, size_t n,
                          const std::string& typed, bool& itemChanged);

// The row other than n whose day and month, in the year of the day number,
// give that day and whose alarm is the given one ("00:00" never clashes);
// 0 for none. Rows without a valid day and month (pinboard notes) never do.
size_t FindDuplicateAlarmInRows(const std::vector<DiaryRow>& rows, int32_t dayNumber, size_t n,
                                const std::string& alarm, int16_t dateFormat);
// True when no other row clashes; false after the error tones and the clash
// box.
bool CheckDuplicateAlarmInRows(DiaryServices& s, const std::vector<DiaryRow>& rows,
                                  int32_t dayNumber, size_t n, const std::string& alarm);

}  // namespace diary
