// The report scan, its work file NORVAN.FRQ and the menu reports' list.

#include "diary/report_scan.h"

#include "core/dates.h"
#include "core/file_services.h"
#include "core/sort.h"
#include "platform/file.h"
#include "toolkit/text.h"

namespace diary {

namespace {

// The value of one character of the options: a digit, else 0.
int16_t DigitAt(std::string_view text, size_t index) {
    // A missing character and a '0' give the same result, so callers cannot tell "no digit" from
    // zero.
    if (index >= text.size() || text[index] < '0' || text[index] > '9') return 0;
    return static_cast<int16_t>(text[index] - '0');
}

bool Contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// The day of an event in the window's reckoning, or nothing for a past
// one-time event. Also gives the record's own date and the weekday code of
// that day.
bool EventDayOf(const DiaryRecord& record, ReportMode mode, const platform::DosDate& today,
                const ReportScanState& st, core::Date& recordDate, int32_t& eventDay,
                std::string& weekdayCode) {
    const int32_t ownDay = record.DayNumber();
    recordDate = core::DayNumberToDate(ownDay);
    const int16_t recordYear = recordDate.year, recordMonth = recordDate.month,
                  recordDay = recordDate.day;
    const int16_t thisYear = st.ThisYear;
    // Only one-time events of earlier years drop out here. One from earlier this year still gets
    // its day, and the window in SelectReportLines decides about it.
    if (recordYear < thisYear && record.Frequency == "E") return false;

    // The starting point is the record's day and month in the current year: an event of 15 March
    // 2010 counts as 15 March 2024 when the scan runs in 2024. The cases below replace that day
    // where the year matters.
    eventDay = core::DateToDayNumber(thisYear, recordMonth, recordDay);
    if (recordYear > thisYear) {
        if (mode == ReportMode::LookBack) eventDay = ownDay;
        // An event of a later year counts as the last day of this year, which lets it pass the "on
        // or after" test of the look-ahead list without its real distance being measured.
        if (mode == ReportMode::LookAhead) eventDay = st.LastOfYear;
    }
    if (mode == ReportMode::Boot) {
        // Around New Year the boot window reaches into the neighbouring year. On 30 December 2024
        // with 7 days ahead it ends on 6 January 2025, so a yearly event of 3 January 2010 must
        // count as 3 January 2025 to be found.
        if (st.ThisMonth == 12 && recordMonth == 1) {
            if (recordYear == thisYear + 1) eventDay = ownDay;
            if (recordYear < thisYear && record.Frequency == "J")
                eventDay = core::DateToDayNumber(static_cast<int16_t>(thisYear + 1), 1, recordDay);
        }
        // From January to November a later year's event keeps its real day; with this year's day
        // it would be reported a year or more too soon.
        if (st.ThisMonth >= 1 && st.ThisMonth <= 11 && recordYear > thisYear) eventDay = ownDay;
        // The mirror case: on 2 January 2025 with 5 days back, the window starts on 28 December
        // 2024, and a yearly event of 30 December 2010 falls inside it only as 30 December 2024.
        if (st.ThisMonth == 1 && recordMonth == 12 && recordYear < thisYear)
            eventDay = core::DateToDayNumber(static_cast<int16_t>(thisYear - 1), 12, recordDay);
    }
    // This comes last because the weekday is asked for the day settled above.
    weekdayCode = core::WeekdayOfYearlyDate(today, recordMonth, recordDay, eventDay,
                                            st.FirstOfYear, st.LastOfYear)
                      .code;
    return true;
}

}  // namespace

// The class letter stands first in the line and therefore leads the sort key: event lines, marked
// 'a', come before pinboard lines, marked 'z'.
ReportLine ReportLine::Make(char classLetter, std::string_view text) {
    std::string line(1, classLetter);
    line += text;
    return ReportLine{FitText(line, static_cast<int>(REPORT_LINE_LENGTH))};
}

// Every other menu choice, including none at all, counts as the boot report.
ReportMode ReportModeOf(int16_t selectedMenu, int16_t selectedMenuItem) {
    if (selectedMenu == 2 && selectedMenuItem == 2) return ReportMode::LookBack;
    if (selectedMenu == 2 && selectedMenuItem == 3) return ReportMode::LookAhead;
    return ReportMode::Boot;
}

// Fills the window limits that EventDayOf and SelectReportLines work with, so it must run before
// them. Some fields are also input: the look-ahead days stay as they came in when the options have
// no V and no digit was set earlier, and the look-back days stay when Z or M decides the start.
void SetUpReportScan(std::string_view options, ReportMode mode, const platform::DosDate& today,
                     ReportScanState& st) {
    st.ThisYear = static_cast<int16_t>(today.year);
    st.ThisMonth = static_cast<int16_t>(today.month);
    st.Today = core::DateToDayNumber(st.ThisYear, st.ThisMonth, static_cast<int16_t>(today.day));
    st.FirstOfYear = core::DateToDayNumber(st.ThisYear, 1, 1);
    st.LastOfYear = core::DateToDayNumber(st.ThisYear, 12, 31);

    const size_t v = options.find('V');
    if (v != std::string_view::npos) {
        // Seven days is the value for a V without a usable digit. "V3" sets 7 here and then 3
        // below, while "V" and "V0" stay at 7.
        st.LookAheadDays = 7;
        st.LookAheadDigit = DigitAt(options, v + 1);
    }
    if (st.LookAheadDigit > 0) st.LookAheadDays = st.LookAheadDigit;

    const std::string todayCode =
        core::WeekdayOfYearlyDate(today, st.ThisMonth, static_cast<int16_t>(today.day), st.Today,
                                  st.FirstOfYear, st.LastOfYear)
            .code;
    // Z counts only as the last character, and it is tested first, so it wins over an M elsewhere
    // in the options. The window then starts today.
    if (!options.empty() && options.back() == 'Z') {
        st.ReportFromDay = st.Today;
    } else if (Contains(options, 'M') && todayCode == "mo") {
        // On a Monday the window goes back two days, to Saturday, so that the weekend's events are
        // still reported.
        st.ReportFromDay = st.Today - 2;
    } else if (Contains(options, 'M')) {
        st.ReportFromDay = st.Today - st.LookBackDays;
    } else {
        // The digit stands at index 1, or at index 2 when the options begin with '1': both "/3"
        // and "1/3" give 3 days back. Empty options give 0, so the window starts today.
        st.LookBackDays = DigitAt(options, !options.empty() && options[0] == '1' ? 2 : 1);
        if (mode == ReportMode::LookBack) st.LookBackDays = 365;
        st.ReportFromDay = st.Today - st.LookBackDays;
    }
    st.LinesWritten = 0;
    st.LinesReported = 0;
    // ShowReportListLine raises the row before it writes, so the first line lands on row 2.
    st.ListRow = 1;
}

// Builds the text in fixed columns: item, name, alarm time, date, weekday, years and status.
// SortReportLines, BuildReporterRows and ShowReportListLine cut such lines at fixed positions, so
// a changed width or order here has to be followed there.
std::string FormatReportLine(int16_t recordYear, int16_t thisYear, int16_t recordDay,
                             int16_t recordMonth, int32_t today, int32_t eventDay,
                             std::string_view weekdayCode, const DiaryRecord& record,
                             int16_t dateFormat) {
    const std::string item = FitText(record.Item, ITEM_WIDTH);
    const std::string name = FitText(record.Name, NAME_WIDTH);
    // A pinboard note has no meaningful date, so it carries the marker and reminder texts in place
    // of the time, date and status columns.
    if (recordYear == PINBOARD_YEAR)
        return item + name + std::string(PINBOARD_MARKER) + std::string(PINBOARD_REMINDER);

    // A record of 2010 reported in 2024 shows "/2010" and "14 year". Without a year the date ends
    // in a blank, and a count of zero becomes nine blanks, so the status keeps its column.
    const int years = recordYear == NO_YEAR ? 0 : thisYear - recordYear;
    std::string yearPart(1, recordYear == NO_YEAR ? ' ' : '/');
    if (recordYear != NO_YEAR) yearPart += std::to_string(recordYear);
    const std::string date =
        FitText(DayMonthText(recordDay, recordMonth, dateFormat) + yearPart, DATE_TEXT_WIDTH);
    const std::string yearsText =
        years == 0 ? std::string(9, ' ')
                   : FitText(toolkit::NumberText(years) + " year", 9);
    std::string status = "Future";
    // A later year's event stays "Future" whatever eventDay says: in the look-ahead list that day
    // is 31 December, which at the end of the year can be today or tomorrow.
    if (recordYear <= thisYear) {
        if (eventDay == today) status = "Today";
        if (eventDay < today) status = "Past";
        if (eventDay == today + 1) status = "Tomorrow";
    }
    const std::string time =
        record.AlarmTime == NO_ALARM ? std::string(5, ' ') : FitText(record.AlarmTime, ALARM_WIDTH);
    return item + name + " " + time + " " + date + " " + FitText(weekdayCode, 2) + yearsText +
           FitText(status, 10);
}

// Walks the records in diary order and keeps those that match the mode. In boot mode it also
// counts the lines and collects today's alarms in st, so a second call with the same state would
// add to both.
std::vector<ReportLine> SelectReportLines(std::string_view diaryBytes, ReportMode mode,
                                          std::string_view itemFilter, int16_t dateFormat,
                                          const platform::DosDate& today, std::string_view now,
                                          ReportScanState& st) {
    std::vector<ReportLine> lines;
    // Only the record's item is raised to capitals for the comparison, so the filter has to arrive
    // in capitals. It is fitted to the item width because trailing blanks count in the comparison.
    const std::string filter = FitText(itemFilter, ITEM_WIDTH);
    // The same day serves as the last day of the boot and look-back windows and as the first day
    // of the look-ahead list.
    const int32_t lastDay = st.Today + st.LookAheadDays;
    const int64_t n = WholeRecordCount(diaryBytes.size());
    for (int64_t i = 1; i <= n; ++i) {
        const DiaryRecord record = DiaryRecord::FromBytes(RecordBytes(diaryBytes, i));
        core::Date date;
        int32_t eventDay = 0;
        std::string code;
        if (!EventDayOf(record, mode, today, st, date, eventDay, code)) continue;
        const int16_t year = date.year, month = date.month, day = date.day;

        bool taken = false;
        switch (mode) {
            case ReportMode::LookAhead:
                // With today as day 100, 7 days ahead and no look-back, this takes days 107 to
                // 465, both included.
                taken = eventDay - st.ReportFromDay <= 365 && eventDay >= lastDay &&
                        UpperCase(record.Item) == filter;
                // The code from EventDayOf belongs to eventDay, which for a later year is the last
                // day of this one. It is therefore asked for again with the record's own year,
                // month and day.
                if (taken) core::WeekdayCode(st.ThisYear, year, month, day, code);
                break;
            case ReportMode::LookBack:
                taken = st.ReportFromDay <= eventDay && eventDay <= lastDay &&
                        UpperCase(record.Item) == filter;
                break;
            case ReportMode::Boot:
                // Pinboard notes are taken whatever the window, and the boot report does not look
                // at the item filter.
                taken = year == PINBOARD_YEAR || (st.ReportFromDay <= eventDay && eventDay <= lastDay);
                break;
        }
        if (!taken) continue;
        const std::string text = FormatReportLine(year, st.ThisYear, day, month, st.Today, eventDay,
                                                  code, record, dateFormat);
        const bool pinboard = year == PINBOARD_YEAR;
        lines.push_back(ReportLine::Make(pinboard ? 'z' : 'a', text));
        if (mode == ReportMode::Boot) {
            // The menu reports count their lines in ShowReportListLine, which opens the list when
            // its count reaches 1. Counting them here as well would skip that opening.
            ++st.LinesWritten;
            ++st.LinesReported;
            if (!pinboard) CollectTodayAlarm(record, st.Today, now, st.Alarms);
        }
    }
    return lines;
}

// Sorts in place through a temporary array, so that each key is built once and travels with its
// line. The lines are moved out of the span and moved back in sorted order.
void SortReportLines(std::span<ReportLine> lines, int16_t dateFormat) {
    struct Keyed {
        std::string key;
        ReportLine line;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(lines.size());
    for (ReportLine& l : lines) {
        // The fixed columns are cut with substr, which throws when the start lies past the end of
        // the text, so a short line is brought to full length first.
        const std::string t = FitText(l.Text, static_cast<int>(REPORT_LINE_LENGTH));
        std::string key = t.substr(0, 20) + t.substr(58, 5);
        key += dateFormat == -1 ? t.substr(52, 5) : t.substr(55, 2) + t.substr(52, 2);
        keyed.push_back({std::move(key), std::move(l)});
    }
    core::CombSortByKey(std::span<Keyed>(keyed), static_cast<int>(keyed.size()),
                        [](const Keyed& k) { return std::string_view(k.key); });
    for (size_t i = 0; i < keyed.size(); ++i) lines[i] = std::move(keyed[i].line);
}

// Turns the lines into screen rows grouped under item headings, with a blank row between groups.
// Lines of one item must already be adjacent, or its heading appears again. Two lines of one item
// followed by one of another give six rows: heading, two events, blank, heading, event.
std::vector<std::string> BuildReporterRows(std::span<const ReportLine> sortedLines) {
    std::vector<std::string> rows;
    if (sortedLines.empty()) return rows;
    constexpr int width = static_cast<int>(REPORTER_ROW_LENGTH);
    auto heading = [&](std::string_view item) {
        return FitText(UpperCase(toolkit::Trimmed(item)) + " :", width);
    };
    auto eventRow = [&](const ReportLine& l) {
        // The heading already names the item, so the row leaves off the first 21 characters, class
        // letter included. The min keeps substr from throwing on a shorter line.
        const std::string_view rest = std::string_view(l.Text).substr(std::min<size_t>(21, l.Text.size()));
        return FitText(toolkit::LeftTrimmed(rest), width);
    };
    std::string current(sortedLines.front().Item());
    rows.push_back(heading(current));
    for (const ReportLine& l : sortedLines) {
        if (l.Item() != current) {
            current = std::string(l.Item());
            rows.push_back(FitText(" ", width));
            rows.push_back(heading(current));
        }
        rows.push_back(eventRow(l));
    }
    return rows;
}

// ---- NORVAN.FRQ ----

std::string SystemDateText(const platform::DosDate& date) {
    // The marker is both written and recognised through this text, so its form must stay the same
    // for both. 5 March 2024 gives "03-05-2024", the ten characters that ReportedToday compares.
    std::string year = std::to_string(date.year);
    return TwoDigits(date.month) + "-" + TwoDigits(date.day) + "-" + year;
}

void WriteReportWorkFile(platform::Dos& dos, const std::string& frqPath,
                         std::span<const ReportLine> lines) {
    std::string bytes;
    bytes.reserve(lines.size() * REPORT_LINE_LENGTH);
    // The lines follow each other without line ends, so only their equal length tells where one
    // stops and the next begins.
    for (const ReportLine& l : lines) bytes += FitText(l.Text, static_cast<int>(REPORT_LINE_LENGTH));
    // Written beside and put in place: never through a link under the name.
    // The work file is made anew by every boot run, so nobody waits for the
    // disk: a run killed at any step leaves the old file or the whole new one.
    platform::ReplaceFile(dos, frqPath, bytes, false, platform::Durability::Unsynced);
}

// Writes the rows as fixed-length records and returns them as read back from the file, so the
// caller works with what was really stored.
std::vector<std::string> StoreReporterRows(platform::Dos& dos, const std::string& frqPath,
                                           std::span<const std::string> rows) {
    std::string bytes;
    for (const std::string& r : rows) bytes += FitText(r, static_cast<int>(REPORTER_ROW_LENGTH));
    platform::File f = platform::File::OpenOrCreate(dos, frqPath, platform::Share::Compat, false);
    f.seek(0);
    f.write(bytes);
    // The write leaves the position behind the last row; without going back, the read would start
    // there.
    f.seek(0);
    const std::string back = f.readAll();
    f.close();
    std::vector<std::string> table;
    // The row count keeps bytes beyond the rows just written out of the table. The second test
    // ends the loop when fewer bytes come back, and a partial last row is padded to full length.
    for (size_t at = 0; table.size() < rows.size() && at < back.size(); at += REPORTER_ROW_LENGTH)
        table.push_back(FitText(std::string_view(back).substr(at, REPORTER_ROW_LENGTH),
                                static_cast<int>(REPORTER_ROW_LENGTH)));
    return table;
}

// The marker replaces the whole work file, so it may be written only when the report stored there
// is no longer needed.
void WriteOnceADayMarker(platform::Dos& dos, const std::string& frqPath,
                         const platform::DosDate& today) {
    platform::ReplaceFile(dos, frqPath, SystemDateText(today) + "\r\n", false,
                          platform::Durability::Unsynced);
}

bool ReportedToday(platform::Dos& dos, const std::string& frqPath, const platform::DosDate& today) {
    if (core::CountMatchingFiles(dos, frqPath) == 0) return false;
    const std::vector<std::string> lines = platform::ReadTextLines(dos, frqPath);
    if (lines.empty()) return false;
    const std::string& first = lines.front();
    const std::string item = first.substr(0, first.find(','));
    // A file that still holds report lines begins with a class letter and cannot match a date. A
    // run that ended before its marker was written is therefore reported again.
    return item.substr(0, 10) == SystemDateText(today);
}

// ---- The scan with its files and screen ----

void ShowReportListLine(DiaryServices& s, ReportMode mode, std::string_view itemFilter,
                        int16_t& linesReported, int16_t& listRow, std::string& answer,
                        std::string_view text) {
    // Both counters belong to the caller and carry over from line to line; they go up even for a
    // line that is then not shown because the user stopped.
    ++linesReported;
    ++listRow;
    if (linesReported == 1) {
        const std::string item = toolkit::Trimmed(itemFilter);
        std::string heading =
            mode == ReportMode::LookAhead ? "Future " + item + " after: " : item + " until: ";
        heading += ' ';
        heading += core::FormatLongDate(s.machine.clock(), s.shared.DateFormat);
        s.ui.OpenReportList(heading);
    }
    // Rows 2 to 15 hold fourteen lines. The next one would reach row 16, so the user is asked
    // first, and the line then opens the new page at row 2.
    if (listRow == 16) {
        answer = s.ui.AskForMorePage();
        if (answer == "99") return;
        listRow = 2;
    }
    // The item is left off because the list's heading already names it.
    s.ui.WriteReportListLine(listRow, std::string(text.substr(std::min<size_t>(20, text.size()))));
}

namespace {

ReportOutcome RunBootReport(DiaryServices& s, ReportRequest& req, ReportScanState& st,
                            std::vector<ReportLine>& lines, const platform::DosDate& today) {
    platform::Dos& dos = s.machine.dos();
    WriteReportWorkFile(dos, req.FrqFilePath, lines);
    if (lines.empty()) {
        // With nothing to report, the alarm file of an earlier run must not remain and pass on old
        // alarms.
        DeleteHandOffFile(dos, req.AlarmFilePath);
        s.machine.consoleLine("");
        s.machine.consoleLine("Nothing to report..");
        // The reporter is not shown on this path, so the marker it would leave is written here. It
        // also replaces the empty work file from above.
        WriteOnceADayMarker(dos, req.FrqFilePath, today);
        return ReportOutcome::EndProgram;
    }
    // The alarm file has to be ready before the reporter opens, since the reporter receives its
    // path.
    if (s.shared.MakeAlarm != 0) WriteTodayAlarms(dos, req.AlarmFilePath, st.Alarms);
    BootReport report{st.Alarms, lines, req.FrqFilePath, req.AlarmFilePath};
    // The reporter writes the once-a-day marker as it is left, on every way
    // out but a restart for a new date.
    req.ReporterContinued = s.ui.ShowBootReporter(report);
    // A requested restart is tested first and ends the program even when the reporter asked to
    // continue.
    if (s.machine.restartRequested()) return ReportOutcome::EndProgram;
    if (req.ReporterContinued) {
        // The command-line options applied to the boot report only. Once cleared, a menu report
        // made with this request takes its window from its mode.
        req.OptionsText.clear();
        return ReportOutcome::ContinueInteractive;
    }
    return ReportOutcome::EndProgram;
}

ReportOutcome RunMenuReport(DiaryServices& s, ReportRequest& req, ReportScanState& st,
                            ReportMode mode, const std::vector<ReportLine>& lines) {
    for (const ReportLine& l : lines) {
        std::string answer;
        ShowReportListLine(s, mode, req.ReportItemFilter, st.LinesReported, st.ListRow, answer,
                           l.LineText());
        if (answer == "99") {
            s.ui.CloseReportList();
            if (mode == ReportMode::LookAhead) return ReportOutcome::BackToDispatcher;
            break;
        }
    }
    const std::string item = LowerCase(toolkit::Trimmed(req.ReportItemFilter));
    if (st.LinesReported == 0) {
        const std::string text = mode == ReportMode::LookBack
                                     ? "There was no " + item + " this year"
                                     : "No " + item + " for the rest of the year";
        // The right edge follows the text, leaving room for the frame: in the box below, 19
        // characters give column 46.
        s.ui.ShowNoticeBox(MakeBox(toolkit::Rect{12, 25, 14, 27 + static_cast<int>(text.size())},
                                   BoxColours::OwnColours, text));
    } else {
        const std::string text = "Press OK when ready";
        s.ui.ShowMessageBox(MakeBox(toolkit::Rect{21, 25, 23, 27 + static_cast<int>(text.size())},
                                    BoxColours::WhiteOnRed, text));
    }
    s.ui.CloseReportList();
    return ReportOutcome::BackToDispatcher;
}

}  // namespace

// Sets up the window, reads the diary, selects the lines and hands them to the boot or menu path.
// The date is read once and passed on, so the window, the selection and the marker agree even when
// midnight falls during the scan.
ReportOutcome ScanDiaryForReport(DiaryServices& s, ReportRequest& req, ReportScanState& st) {
    const ReportMode mode = ReportModeOf(req.SelectedMenu, req.SelectedMenuItem);
    const platform::DosDate today = s.machine.clock().getDate();
    SetUpReportScan(req.OptionsText, mode, today, st);
    platform::Dos& dos = s.machine.dos();
    if (!DiaryFileExists(dos, req.DiaryFilePath)) {
        s.ui.ShowDiaryNotFound();
        // Without a diary the boot run has nothing to continue with and ends, while a menu report
        // returns to the menu's dispatcher.
        return mode == ReportMode::Boot ? ReportOutcome::EndProgram : ReportOutcome::BackToDispatcher;
    }
    const std::string bytes = ReadDiaryFile(dos, req.DiaryFilePath);
    const std::string now = CurrentAlarmClock(s.machine.clock());
    std::vector<ReportLine> lines =
        SelectReportLines(bytes, mode, req.ReportItemFilter, s.shared.DateFormat, today, now, st);
    if (mode == ReportMode::Boot) return RunBootReport(s, req, st, lines, today);
    return RunMenuReport(s, req, st, mode, lines);
}

// A second start on the same day ends here, before the diary is read and with the scan state
// untouched.
ReportOutcome CheckOnceADay(DiaryServices& s, ReportRequest& req, ReportScanState& st) {
    if (ReportedToday(s.machine.dos(), req.FrqFilePath, s.machine.clock().getDate()))
        return ReportOutcome::EndProgram;
    return ScanDiaryForReport(s, req, st);
}

}  // namespace diary
