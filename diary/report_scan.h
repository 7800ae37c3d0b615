#pragma once
// The report scan: the events of a window of days around today, picked from
// the whole diary in one pass. In boot mode (a report option on the command
// line) they go through the work file NORVAN.FRQ to the boot reporter, and
// today's alarms still to come are collected on the way; LookBack and
// LookAhead of the Diary-Reports menu list one item's events in a window.
//
// The picking itself is pure (SetUpReportScan, SelectReportLines and the
// line and row builders); ScanDiaryForReport reads the files, writes them
// and drives the screen side through DiaryUi.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "diary/alarm_handoff.h"
#include "diary/diary_file.h"
#include "diary/diary_ui.h"
#include "platform/clock.h"

namespace diary {

inline constexpr size_t REPORT_LINE_LENGTH = 90;
inline constexpr size_t REPORTER_ROW_LENGTH = 73;
inline constexpr std::string_view PINBOARD_REMINDER = " bear in mind     ";

// One picked event: the class letter ("a" dated, "z" pinboard note) and the
// text of FormatReportLine, blank-padded to 90 bytes.
struct ReportLine {
    std::string Text;

    static ReportLine Make(char classLetter, std::string_view text);
    char Class() const { return Text.empty() ? ' ' : Text[0]; }
    // Characters 2 to 21: the item as the diary holds it.
    std::string_view Item() const { return std::string_view(Text).substr(1, ITEM_WIDTH); }
    // The text without the class letter, as the menu reports use it.
    std::string_view LineText() const { return std::string_view(Text).substr(1); }
    bool operator==(const ReportLine&) const = default;
};

enum class ReportMode { Boot, LookBack, LookAhead };
// SelectedMenu 0 is boot mode; Diary-Reports item 2 LookBack, item 3 LookAhead.
ReportMode ReportModeOf(int16_t selectedMenu, int16_t selectedMenuItem);

// The scan's values for the whole run; LookAheadDays, LookBackDays and the
// digit after "V" carry over from one scan to the next.
struct ReportScanState {
    int16_t LookAheadDays = 0;
    int16_t LookBackDays = 0;
    int16_t LookAheadDigit = 0;  // the last digit read after "V"
    int32_t ReportFromDay = 0;
    int32_t Today = 0;
    int16_t ThisYear = 0, ThisMonth = 0;
    int32_t FirstOfYear = 0, LastOfYear = 0;
    int16_t LinesWritten = 0;   // lines to the work file (boot mode)
    int16_t LinesReported = 0;  // lines shown or written (all modes)
    int16_t ListRow = 1;        // the menu reports' list window row
    TodayAlarmTable Alarms;     // collected by the boot scan
};

// Reads today and the options into the state: the days ahead ("V", "V"
// and a digit), the first day of the window (a trailing "Z", "M" on
// Mondays, the digit of the days back, 365 for LookBack).
void SetUpReportScan(std::string_view options, ReportMode mode, const platform::DosDate& today,
                     ReportScanState& st);

// The text of one report line for a record (without the class letter): 89
// characters for a dated event, 78 for a pinboard note.
std::string FormatReportLine(int16_t recordYear, int16_t thisYear, int16_t recordDay,
                             int16_t recordMonth, int32_t today, int32_t eventDay,
                             std::string_view weekdayCode, const DiaryRecord& record,
                             int16_t dateFormat);

// The lines of every whole record of the diary's bytes that the window and
// the mode take, in file order. Boot mode also collects today's alarms
// still to come (now is "hh:mm") into st.Alarms and counts the lines
// written; itemFilter (the upper-case item) counts in the menu modes only.
std::vector<ReportLine> SelectReportLines(std::string_view diaryBytes, ReportMode mode,
                                          std::string_view itemFilter, int16_t dateFormat,
                                          const platform::DosDate& today, std::string_view now,
                                          ReportScanState& st);

// Sorts the lines on class and item, then the first five characters of the
// date text, then the alarm time (month first: its minutes before its hours).
void SortReportLines(std::span<ReportLine> lines, int16_t dateFormat);

// The reporter's 73-byte rows of sorted lines: a heading per item ("ITEM
// :"), a blank row between groups, the event rows.
std::vector<std::string> BuildReporterRows(std::span<const ReportLine> sortedLines);

// ---- NORVAN.FRQ ----

// "MM-DD-YYYY", the system's date text.
std::string SystemDateText(const platform::DosDate& date);
// The work file of the boot scan: the lines as 90-byte records.
void WriteReportWorkFile(platform::Dos& dos, const std::string& frqPath,
                         std::span<const ReportLine> lines);
// The reporter's rows written over the start of the work file as 73-byte
// records, and read back from it.
std::vector<std::string> StoreReporterRows(platform::Dos& dos, const std::string& frqPath,
                                           std::span<const std::string> rows);
// The once-a-day marker: today's date text and a line end, alone in the file.
void WriteOnceADayMarker(platform::Dos& dos, const std::string& frqPath,
                         const platform::DosDate& today);
// Whether the work file holds today's marker. A missing or empty file (a
// run cut short) means not reported today.
bool ReportedToday(platform::Dos& dos, const std::string& frqPath, const platform::DosDate& today);

// ---- The scan with its files and screen ----

struct ReportRequest {
    std::string OptionsText;  // emptied when the user goes on from the reporter
    std::string DiaryFilePath;
    std::string FrqFilePath;
    std::string AlarmFilePath;
    std::string ReportItemFilter;  // the upper-case item of the menu reports
    int16_t SelectedMenu = 0;
    int16_t SelectedMenuItem = 0;
    bool ReporterContinued = false;  // set after F3 in the reporter
};

enum class ReportOutcome {
    EndProgram,           // boot mode is over (exit code 0; a restart when the machine asks)
    ContinueInteractive,  // F3 in the reporter: the interactive start follows
    BackToDispatcher,     // a menu report ended
};

// One line of a menu report in the list window, which opens at the first
// line; at the end of a page the user is asked for more. answer "99": the
// user stopped the report.
void ShowReportListLine(DiaryServices& s, ReportMode mode, std::string_view itemFilter,
                        int16_t& linesReported, int16_t& listRow, std::string& answer,
                        std::string_view text);

// The scan of every mode.
ReportOutcome ScanDiaryForReport(DiaryServices& s, ReportRequest& req, ReportScanState& st);
// With "1Z": ends at once when the report was made today already, else scans.
ReportOutcome CheckOnceADay(DiaryServices& s, ReportRequest& req, ReportScanState& st);

}  // namespace diary
