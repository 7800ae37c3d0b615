// The report scan: the options, the boot report's lines, rows, work file and
// alarm hand-off on small diaries at fixed dates, the once-a-day marker and
// the menu reports' list.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "diary/report_scan.h"
#include "platform/dos_test_seam.h"
#include "platform/runtime_failure.h"
#include "tests/diary/diary_rig.h"
#include "tests/support/table_cases.h"

namespace {

using namespace diary;
using diarytest::Pad;
using diarytest::Rec;
using diarytest::Rig;
using testsupport::TestCase;

// Taken from the code under test and not spelled out again, so the expected lines and rows follow
// the constant if it changes.
const std::string kMarker(PINBOARD_MARKER);

// A work-file line of a dated event and of a pinboard note.
std::string Line(const std::string& item, const std::string& name, const std::string& time,
                 const std::string& date, const std::string& code, const std::string& years,
                 const std::string& status) {
    // Dated lines begin with "a" and pinboard lines with "z"; the item name follows from offset 1
    // in both.
    std::string line = "a";
    // With a two-letter weekday code the parts add up to exactly 90: the item starts at offset 1,
    // the name at 21, the time at 52, the date at 58, the code at 69, the years at 71 and the
    // status at 80. A field of another width would shift all those after it.
    for (const std::string& part : {Pad(item, 20), Pad(name, 30), std::string(" "), Pad(time, 5),
                                    std::string(" "), Pad(date, 10), std::string(" "), code,
                                    Pad(years, 9), Pad(status, 10)})
        line += part;
    return Pad(line, 90);
}
// A note has no date, time or status. The marker and the fixed words follow the name directly, and
// blanks fill the rest of the 90 characters.
std::string PinLine(const std::string& item, const std::string& name) {
    std::string line = "z";
    line += Pad(item, 20);
    line += Pad(name, 30);
    line += kMarker;
    line += " bear in mind";
    return Pad(line, 90);
}
std::string Row(const std::string& text) { return Pad(text, 73); }
std::string EventRow(const std::string& line) {
    // Dropping 21 characters removes the leading letter and the 20 of the item, which the reporter
    // shows as a heading instead. The rest is 69 characters long and is filled up to 73. The line
    // must have some text after offset 21: with blanks alone the search finds nothing and substr
    // throws.
    std::string rest = line.substr(21);
    return Row(rest.substr(rest.find_first_not_of(' ')));
}
// An entry is the five characters of the time and the 30 of the name, 35 bytes with no line end,
// so entries can simply be joined to give the whole file.
std::string AlarmEntryBytes(const std::string& alarm, const std::string& name) {
    return alarm + Pad(name, 30);
}

TEST(ReportOptionsTest, WindowOfDays) {
    // The options, the report and today: the first day of the report, from
    // today, and the days looked ahead.
    using Input = std::tuple<std::string, ReportMode, int, int, int>;
    // A digit after Z looks back that many days, and V looks ahead, by seven days when no digit or
    // a 0 follows. M acts on Mondays alone and goes back two days, to Saturday. The leading 1
    // changes nothing in the window. The look back from the menu starts 365 days ago although its
    // option has a 7.
    const TestCase<Input, std::tuple<int32_t, int16_t>> cases[] = {
        {{"Z", ReportMode::Boot, 2026, 12, 27}, {0, 0}},
        {{"Z3", ReportMode::Boot, 2026, 12, 27}, {-3, 0}},
        {{"1Z3", ReportMode::Boot, 2026, 12, 27}, {-3, 0}},
        {{"1Z", ReportMode::Boot, 2026, 12, 27}, {0, 0}},
        {{"Z9 ", ReportMode::Boot, 2026, 12, 27}, {-9, 0}},  // the blank before a "-F"
        {{"ZV", ReportMode::Boot, 2026, 12, 27}, {0, 7}},
        {{"ZV4", ReportMode::Boot, 2026, 12, 27}, {0, 4}},
        {{"ZV0", ReportMode::Boot, 2026, 12, 27}, {0, 7}},
        {{"ZVX", ReportMode::Boot, 2026, 12, 27}, {0, 7}},
        {{"1ZV3", ReportMode::Boot, 2026, 12, 27}, {0, 3}},
        {{"ZM", ReportMode::Boot, 2026, 12, 28}, {-2, 0}},   // Monday
        {{"1ZM", ReportMode::Boot, 2026, 12, 28}, {-2, 0}},  // Monday
        {{"ZM", ReportMode::Boot, 2026, 12, 29}, {0, 0}},    // Tuesday
        {{"ZQX", ReportMode::Boot, 2026, 12, 27}, {0, 0}},   // stray letters read as 0
        {{"Z?3", ReportMode::Boot, 2026, 12, 27}, {0, 0}},
        {{"", ReportMode::Boot, 2026, 12, 27}, {0, 0}},
        {{"Z7S", ReportMode::LookBack, 2026, 12, 27}, {-365, 0}},
        {{"ZS", ReportMode::LookAhead, 2026, 12, 27}, {0, 0}},
    };
    testsupport::ForEachCase(cases, [](const Input& input, const auto& expected) {
        const auto& [options, mode, y, m, d] = input;
        const auto& [fromOffset, ahead] = expected;
        // The state has to be new for each case, because a scan leaves values behind that the next
        // one may keep.
        ReportScanState st;
        // The last field is 0 for Monday and Tuesday alike, so the rule for M has to find the
        // weekday from the year, month and day.
        platform::DosDate today{y, m, d, 0};
        SetUpReportScan(options, mode, today, st);
        // The first day is compared as a distance from today, so the table can give small numbers
        // in place of day numbers.
        EXPECT_EQ(st.ReportFromDay - st.Today, fromOffset);
        EXPECT_EQ(st.LookAheadDays, ahead);
        EXPECT_EQ(st.Today, core::DateToDayNumber(int16_t(y), int16_t(m), int16_t(d)));
    });
}

TEST(ReportOptionsTest, ValuesCarryOverToTheNextScanOfTheRun) {
    ReportScanState st;
    SetUpReportScan("ZV5", ReportMode::Boot, {2026, 12, 27, 0}, st);
    // "ZS" names no number of days to look ahead, so the 5 set by the scan before has to survive.
    SetUpReportScan("ZS", ReportMode::LookAhead, {2026, 12, 27, 0}, st);
    EXPECT_EQ(st.LookAheadDays, 5);

    ReportScanState st2;
    SetUpReportScan("Z3", ReportMode::Boot, {2026, 12, 29, 0}, st2);
    // On a Tuesday M sets nothing, so the three days back from "Z3" stay in force.
    SetUpReportScan("ZM", ReportMode::Boot, {2026, 12, 29, 0}, st2);  // Tuesday
    EXPECT_EQ(st2.ReportFromDay - st2.Today, -3);
}

// Checks the helpers against text written out in full, since the boot cases build their expected
// lines and rows with them and would otherwise share their mistakes.
TEST(ReportLineTest, LayoutOfOneLine) {
    EXPECT_EQ(Line("Birthday", "Anna", "", "02/01/1990", "sa", " 36 year", "Future"),
              "aBirthday            Anna                                 02/01/1990 sa 36 year "
              "Future    ");
    EXPECT_EQ(EventRow(Line("Birthday", "Anna", "", "02/01/1990", "sa", " 36 year", "Future")),
              "Anna                                 02/01/1990 sa 36 year Future        ");
}

struct BootCase {
    const char* label;
    int y, m, d;
    const char* options;
    // Goes into shared.MakeAlarm: -1 turns the alarm hand-off on, 0 turns it off.
    int16_t makeAlarm;
    std::string diaryBytes;
    std::vector<std::string> lines;  // the work file, in diary order
    std::vector<std::string> rows;   // what the reporter shows
    // The word "kept" stands for the old alarm file left unchanged; other text is the exact
    // content expected.
    const char* alarmFile;           // nullptr: no file
};

std::vector<BootCase> BootCases() {
    std::vector<BootCase> cases;
    {
        // 30 December, five days ahead: into next January.
        BootCase c{"ZV5 across the turn of the year", 2026, 12, 30, "ZV5", -1, "", {}, {}, nullptr};
        // The window runs from 30 December 2026 to 4 January 2027. Anna's yearly day and the
        // office opening fall inside it on 2 January, 10 January lies beyond it, and the event of
        // 29 December is over. The pinboard note is reported whatever its date.
        c.diaryBytes = Rec(1990, 1, 2, "00:00", "Anna", "Birthday", "J") +
                       Rec(2025, 11, 15, "00:00", "Old one-time", "Diary", "E") +
                       Rec(2026, 1, 2, "00:00", "Old yearly", "Diary", "J") +
                       Rec(2026, 12, 29, "00:00", "Yesterday", "Diary", "E") +
                       Rec(2026, 12, 30, "09:00", "Breakfast", "Diary", "E") +
                       Rec(2026, 12, 30, "10:00", "Standup", "Diary", "E") +
                       Rec(2026, 12, 30, "10:01", "Call Bob", "Diary", "E") +
                       Rec(2026, 12, 30, "18:00", "Dentist", "Diary", "E") +
                       Rec(2026, 12, 31, "20:00", "New Year party", "Diary", "E") +
                       Rec(2027, 1, 2, "08:30", "Office opens", "Diary", "E") +
                       Rec(2027, 1, 10, "00:00", "Too far", "Diary", "E") +
                       Rec(2099, 12, 31, "00:00", "Buy stamps", "Pinboard", "J");
        // A time of 00:00 leaves the time field blank. The line shows the date as recorded, but
        // the weekday is that of the coming occurrence: 2 January 2027 is a Saturday. The years
        // are today's year less the recorded one, 2026 - 1990 = 36, and the field stays blank when
        // the two are equal.
        const std::string anna = Line("Birthday", "Anna", "", "02/01/1990", "sa", " 36 year", "Future");
        const std::string breakfast = Line("Diary", "Breakfast", "09:00", "30/12/2026", "we", "", "Today");
        const std::string standup = Line("Diary", "Standup", "10:00", "30/12/2026", "we", "", "Today");
        const std::string bob = Line("Diary", "Call Bob", "10:01", "30/12/2026", "we", "", "Today");
        const std::string dentist = Line("Diary", "Dentist", "18:00", "30/12/2026", "we", "", "Today");
        const std::string party =
            Line("Diary", "New Year party", "20:00", "31/12/2026", "th", "", "Tomorrow");
        const std::string office =
            Line("Diary", "Office opens", "08:30", "02/01/2027", "sa", "-1 year", "Future");
        const std::string stamps = PinLine("Pinboard", "Buy stamps");
        c.lines = {anna, breakfast, standup, bob, dentist, party, office, stamps};
        // Each group has its item in capitals as a heading, with a blank row between groups and
        // none after the last. Within DIARY the row of 2 January comes before those of 30
        // December, although its year is the later one.
        c.rows = {Row("BIRTHDAY :"),    EventRow(anna),     Row(" "),
                  Row("DIARY :"),       EventRow(office),   EventRow(breakfast),
                  EventRow(standup),    EventRow(bob),      EventRow(dentist),
                  EventRow(party),      Row(" "),           Row("PINBOARD :"),
                  Row("Buy stamps" + std::string(20, ' ') + kMarker + " bear in mind")};
        // The clock of the test stands at 10:00, so 10:01 and 18:00 are still to come, while 09:00
        // and 10:00 itself are not handed over; the party at 20:00 is tomorrow's. The string is
        // static because the case keeps just a pointer to its characters, which must outlive this
        // function.
        static const std::string alarms =
            AlarmEntryBytes("10:01", "Call Bob") + AlarmEntryBytes("18:00", "Dentist");
        c.alarmFile = alarms.c_str();
        cases.push_back(c);
    }
    {
        // 2 January, three days back: last December, and no alarm setting.
        BootCase c{"Z3 into last December", 2027, 1, 2, "Z3", 0, "", {}, {}, "kept"};
        // Three days back from 2 January 2027 is 30 December 2026. The yearly day of 31 December
        // is therefore inside, the one of 29 December a day too early, and 3 January is out
        // because nothing is looked ahead.
        c.diaryBytes = Rec(1980, 12, 31, "00:00", "Old friend", "Birthday", "J") +
                       Rec(1985, 12, 29, "00:00", "Too early", "Birthday", "J") +
                       Rec(2026, 12, 31, "21:00", "Last year's party", "Diary", "E") +
                       Rec(2027, 1, 1, "00:00", "New Year", "Diary", "E") +
                       Rec(2027, 1, 2, "11:30", "Brunch", "Diary", "E") +
                       Rec(2027, 1, 3, "00:00", "Tomorrow", "Diary", "E");
        // Here too the years are counted to today's year, 2027 - 1980 = 47, although the day
        // itself fell in December 2026.
        const std::string friendLine =
            Line("Birthday", "Old friend", "", "31/12/1980", "th", " 47 year", "Past");
        const std::string newYear = Line("Diary", "New Year", "", "01/01/2027", "fr", "", "Past");
        const std::string brunch = Line("Diary", "Brunch", "11:30", "02/01/2027", "sa", "", "Today");
        c.lines = {friendLine, newYear, brunch};
        c.rows = {Row("BIRTHDAY :"), EventRow(friendLine), Row(" "), Row("DIARY :"),
                  EventRow(newYear), EventRow(brunch)};
        cases.push_back(c);
    }
    {
        // Monday: from Saturday on.
        BootCase c{"ZM on a Monday", 2026, 12, 28, "ZM", -1, "", {}, {}, nullptr};
        // From Monday the 28th the window reaches back to Saturday the 26th, which leaves out
        // Friday, and Tuesday is still ahead. The one event of today was at 09:00, before the
        // clock's 10:00, so no alarm remains and the old alarm file has to go.
        c.diaryBytes = Rec(2026, 12, 25, "00:00", "Friday", "Diary", "E") +
                       Rec(2026, 12, 26, "00:00", "Saturday", "Diary", "E") +
                       Rec(1970, 12, 27, "00:00", "Sunday", "Wedding-day", "J") +
                       Rec(2026, 12, 28, "09:00", "Monday", "Diary", "E") +
                       Rec(2026, 12, 29, "00:00", "Tuesday", "Diary", "E");
        const std::string sat = Line("Diary", "Saturday", "", "26/12/2026", "sa", "", "Past");
        const std::string sun =
            Line("Wedding-day", "Sunday", "", "27/12/1970", "su", " 56 year", "Past");
        const std::string mon = Line("Diary", "Monday", "09:00", "28/12/2026", "mo", "", "Today");
        c.lines = {sat, sun, mon};
        c.rows = {Row("DIARY :"), EventRow(sat), EventRow(mon), Row(" "), Row("WEDDING-DAY :"),
                  EventRow(sun)};
        cases.push_back(c);
    }
    return cases;
}

TEST(BootReportTest, LinesRowsWorkFileAndAlarms) {
    for (const BootCase& c : BootCases()) {
        // The time of day matters as well as the date, since it decides which of today's events
        // still become alarms.
        Rig rig(c.y, c.m, c.d, 10, 0);
        rig.shared.DateFormat = -1;
        rig.shared.MakeAlarm = c.makeAlarm;
        rig.write("NORVAN.FIL", c.diaryBytes);
        // An alarm file from an earlier run is put there first, so that removing it, replacing it
        // and leaving it alone can be told apart afterwards.
        const std::string oldAlarms = AlarmEntryBytes("07:00", "Old alarm");
        rig.write("~~~1.ALM", oldAlarms);
        ReportRequest req{c.options, "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "", 0, 0, 0};
        ReportScanState st;

        EXPECT_EQ(ScanDiaryForReport(*rig.services, req, st), ReportOutcome::EndProgram) << c.label;

        // The work file has no line ends, so the expected content is the lines of 90 characters
        // joined together. It is compared with a copy taken at the hand-over, because the scan
        // later replaces the file with the date marker.
        std::string form1;
        for (const std::string& l : c.lines) form1 += l;
        EXPECT_EQ(rig.ui->frqAtHandOver, form1) << c.label;
        std::vector<ReportLine> lines = rig.ui->reporterLines;
        // Sorting changes the vector in place, and BuildReporterRows needs the sorted order to put
        // lines of one item under one heading.
        SortReportLines(lines, rig.shared.DateFormat);
        EXPECT_EQ(BuildReporterRows(lines), c.rows) << c.label;
        if (c.alarmFile == nullptr) {
            EXPECT_FALSE(rig.exists("~~~1.ALM")) << c.label;
        } else if (std::string(c.alarmFile) == "kept") {
            EXPECT_EQ(rig.read("~~~1.ALM"), oldAlarms) << c.label;  // alarms off: left alone
        } else {
            EXPECT_EQ(rig.read("~~~1.ALM"), c.alarmFile) << c.label;
        }
        // What remains in the work file is today's date alone, month first whatever DateFormat
        // says. CheckOnceADay looks for it on the next start.
        EXPECT_EQ(rig.read("NORVAN.FRQ"), SystemDateText({c.y, c.m, c.d, 0}) + "\r\n") << c.label;
        EXPECT_EQ(rig.read("NORVAN.FIL"), c.diaryBytes) << c.label;
    }
}

TEST(BootReportTest, ReporterRowsThroughTheWorkFile) {
    Rig rig;
    const std::vector<std::string> rows = {Row("BIRTHDAY :"), Row("Anna"), Row(" ")};
    // The four lines take 360 bytes and the three rows 3 * 73 = 219, so 141 bytes of the old
    // content must still stand behind the rows.
    rig.write("NORVAN.FRQ", std::string(4 * 90, 'x'));
    EXPECT_EQ(StoreReporterRows(rig.dos(), "NORVAN.FRQ", rows), rows);
    // Written over the start of the lines, the file not cut.
    EXPECT_EQ(rig.read("NORVAN.FRQ"), rows[0] + rows[1] + rows[2] + std::string(4 * 90 - 3 * 73, 'x'));
}

TEST(BootReportTest, ContinuingFromTheReporter) {
    Rig rig(2026, 12, 30);
    rig.write("NORVAN.FIL", Rec(2026, 12, 30, "00:00", "Today", "Diary", "E"));
    // The reporter's answer decides the outcome: true goes on into the program, where the boot
    // cases above end it.
    rig.ui->reporterAnswer = true;
    ReportRequest req{"ZV5", "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "", 0, 0, 0};
    ReportScanState st;
    EXPECT_EQ(ScanDiaryForReport(*rig.services, req, st), ReportOutcome::ContinueInteractive);
    // The scan changes the caller's request: the options are used up and ReporterContinued is set,
    // while the state keeps what "ZV5" put there.
    EXPECT_EQ(req.OptionsText, "");
    EXPECT_TRUE(req.ReporterContinued);
    EXPECT_EQ(st.LookAheadDays, 5);  // for the menu reports of this run
}

TEST(BootReportTest, NothingToReport) {
    for (bool emptyDiary : {false, true}) {
        Rig rig(2026, 12, 27);
        rig.shared.MakeAlarm = 0;
        rig.write("NORVAN.FIL",
                  emptyDiary ? "" : Rec(2026, 12, 20, "08:00", "Last week", "Diary", "E"));
        rig.write("~~~1.ALM", AlarmEntryBytes("07:00", "Old alarm"));
        ReportRequest req{"Z", "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "", 0, 0, 0};
        ReportScanState st;
        EXPECT_EQ(ScanDiaryForReport(*rig.services, req, st), ReportOutcome::EndProgram);
        EXPECT_EQ(rig.machine->consoleLog(), (std::vector<std::string>{"", "Nothing to report.."}));
        // The old alarm file goes even though MakeAlarm is 0. This differs from a run that has
        // something to report, which leaves the file alone when alarms are off.
        EXPECT_FALSE(rig.exists("~~~1.ALM"));
        // The marker is written although nothing was shown, so the day counts as reported.
        EXPECT_EQ(rig.read("NORVAN.FRQ"), "12-27-2026\r\n");
        EXPECT_TRUE(rig.ui->calls.empty());
    }
}

TEST(BootReportTest, MissingDiary) {
    Rig rig;
    rig.write("NORVAN.FRQ", "12-01-2026\r\n");
    ReportRequest req{"Z", "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "", 0, 0, 0};
    ReportScanState st;
    EXPECT_EQ(ScanDiaryForReport(*rig.services, req, st), ReportOutcome::EndProgram);
    EXPECT_EQ(rig.ui->calls, (std::vector<std::string>{"diary not found"}));
    // Without a diary the work file keeps its old marker, so the day does not count as reported.
    EXPECT_EQ(rig.read("NORVAN.FRQ"), "12-01-2026\r\n");
}

TEST(OnceADayTest, MarkerOfTheWorkFile) {
    struct Case {
        const char* label;
        const char* frq;  // nullptr: no file
        bool endsAtOnce;
    } cases[] = {
        {"today's marker", "12-27-2026\r\n", true},
        {"today's marker and more", "12-27-2026,x\r\n", true},
        {"yesterday's marker", "12-26-2026\r\n", false},
        {"no file", nullptr, false},
        {"empty file (a run cut short)", "", false},
        {"reporter rows left by a restart", "BIRTHDAY :                 Anna", false},
    };
    for (const Case& c : cases) {
        Rig rig(2026, 12, 27);
        rig.write("NORVAN.FIL", Rec(2026, 12, 27, "00:00", "Today", "Diary", "E"));
        if (c.frq) rig.write("NORVAN.FRQ", c.frq);
        ReportRequest req{"1Z", "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "", 0, 0, 0};
        ReportScanState st;
        // The outcome is EndProgram in both situations, so it cannot tell them apart; the calls to
        // the user interface in the next check do.
        EXPECT_EQ(CheckOnceADay(*rig.services, req, st), ReportOutcome::EndProgram) << c.label;
        EXPECT_EQ(rig.ui->calls.empty(), c.endsAtOnce) << c.label;
        // A marker of today is recognised by the start of the file, whatever follows it, and the
        // file is then left untouched. Anything else, an empty or missing file included, leads to
        // a full report that writes the marker anew.
        EXPECT_EQ(rig.read("NORVAN.FRQ"), c.endsAtOnce ? c.frq : "12-27-2026\r\n") << c.label;
    }
}

TEST(BootReportTest, WorkFileThatCannotBeWritten) {
    for (bool locked : {false, true}) {
        Rig rig;
        const std::string diaryBytes = Rec(2026, 12, 27, "11:00", "Today", "Diary", "E");
        rig.write("NORVAN.FIL", diaryBytes);
        rig.write("NORVAN.FRQ", "12-26-2026\r\n");
        if (locked) {
            ASSERT_EQ(platform::DosTestSeam(rig.dos()).holdLockAsOtherUser("NORVAN.FRQ"), 0);
        } else {
            ASSERT_EQ(rig.dos().setAttributes("NORVAN.FRQ", platform::fileattr::ReadOnly), 0);
        }
        ReportRequest req{"1Z", "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "", 0, 0, 0};
        ReportScanState st;
        int code = 0;
        try {
            CheckOnceADay(*rig.services, req, st);
        } catch (const platform::RuntimeFailure& f) {
            code = f.code();
        }
        // Each obstacle has its own code: a lock held by another user is a denied permission, a
        // read-only file a path access failure. A code still at 0 would mean that nothing was
        // thrown.
        EXPECT_EQ(code, locked ? platform::FAIL_PERMISSION_DENIED : platform::FAIL_PATH_ACCESS);
        // The lock has to be released first, so that the files can be read back for the
        // comparison.
        platform::DosTestSeam(rig.dos()).releaseOtherUserLocks();
        EXPECT_EQ(rig.read("NORVAN.FIL"), diaryBytes);
        EXPECT_EQ(rig.read("NORVAN.FRQ"), "12-26-2026\r\n");
    }
}

// ---- Menu reports ----

std::string Birthdays(int count) {
    std::string bytes;
    // Person i gets the year 1960 + i and the day 1 + i of January, so the records are in order of
    // date, and a count above 30 would run past the end of the month.
    for (int i = 1; i <= count; ++i)
        bytes += Rec(1960 + i, 1, 1 + i, "00:00", "Person " + std::to_string(i), "Birthday", "J");
    return bytes;
}

TEST(MenuReportTest, LookAheadPagesAndStops) {
    for (bool stop : {false, true}) {
        Rig rig(2026, 1, 1);
        rig.shared.DateFormat = -1;
        // The Diary record of the same day has to be left out, because the request asks for
        // BIRTHDAY.
        rig.write("NORVAN.FIL", Birthdays(16) + Rec(2026, 1, 1, "00:00", "Other", "Diary", "J"));
        if (stop) rig.ui->moreAnswers = {"99"};
        ReportRequest req{"ZS", "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "BIRTHDAY", 2, 3, 0};
        ReportScanState st;
        EXPECT_EQ(ScanDiaryForReport(*rig.services, req, st), ReportOutcome::BackToDispatcher);
        // A page fills rows 2 to 15, which is 14 lines, before the question for more. Answering
        // "99" ends the list there; otherwise the other two of the 16 start again at row 2.
        const size_t shown = stop ? 14 : 16;
        ASSERT_EQ(rig.ui->listLines.size(), shown);
        EXPECT_EQ(rig.ui->listLines[0],
                  "2|" + Pad("Person 1", 30) + std::string(7, ' ') + "02/01/1961 fr 65 year Tomorrow  ");
        EXPECT_EQ(rig.ui->listLines[13].substr(0, 3), "15|");
        if (!stop) {
            EXPECT_EQ(rig.ui->listLines[14].substr(0, 2), "2|");
        }
        EXPECT_EQ(rig.ui->calls.front(), "list:Future BIRTHDAY after:  Thursday 01 January 2026");
        // Stopping at the question skips the closing message, but the list is closed either way.
        const std::vector<std::string> tail =
            stop ? std::vector<std::string>{"more?", "close list"}
                 : std::vector<std::string>{"more?", "message:Press OK when ready", "close list"};
        EXPECT_EQ(std::vector<std::string>(rig.ui->calls.begin() + 1, rig.ui->calls.end()), tail);
        // Reports from the menu go straight to the list and create no work file, so they cannot
        // disturb the once-a-day marker.
        EXPECT_FALSE(rig.exists("NORVAN.FRQ"));
    }
}

TEST(MenuReportTest, LookBackWithNothingInTheWindow) {
    Rig rig(2026, 12, 27);
    // The only record is of another item, so the list would be empty and a notice takes its place.
    rig.write("NORVAN.FIL", Rec(2026, 12, 27, "00:00", "Meeting", "Diary", "E"));
    ReportRequest req{"Z7S", "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "BIRTHDAY", 2, 2, 0};
    ReportScanState st;
    EXPECT_EQ(ScanDiaryForReport(*rig.services, req, st), ReportOutcome::BackToDispatcher);
    ASSERT_EQ(rig.ui->noticeBoxes.size(), 1u);
    EXPECT_EQ(rig.ui->noticeBoxes[0].Text, "There was no birthday this year");
    // The notice is 31 characters long, so the right edge of the box follows from the length of
    // its text.
    EXPECT_EQ(rig.ui->noticeBoxes[0].Area.right, 27 + 31);
}

}  // namespace
