// The diary's hooks in the program's command table.

#include "diary/diary_commands.h"

#include <memory>

#include "core/program.h"
#include "core/program_exit.h"
#include "diary/change_list.h"
#include "diary/diary_screen.h"
#include "diary/entry_form.h"
#include "diary/item_list.h"
#include "diary/item_report.h"
#include "diary/month_calendar.h"
#include "diary/pastsweep.h"
#include "diary/remove_list.h"
#include "diary/report_scan.h"
#include "diary/today_page.h"

namespace diary {

namespace {

// What the hooks share for the whole run.
struct DiaryCommandState {
    // The screen gets a function that looks up SetSystemTimeAndDate when it is called, so that
    // hook may be filled or replaced after this state is built. Members are initialised in the
    // order they are declared, and services is built from screen, so screen has to stay declared
    // before it.
    explicit DiaryCommandState(core::Program& p)
        : program(p),
          screen(
              p.tk,
              [&p](bool& dateSet) { core::CallHook(p.commands.SetSystemTimeAndDate, dateSet); }),
          services{p.machine, p.shared, screen} {}

    // Held by reference: the program must outlive the hooks that share this state.
    core::Program& program;
    DiaryScreen screen;
    DiaryServices services;
    // Both report hooks hand this same object to their scan, so what one run leaves in it is there
    // for the next.
    ReportScanState scan;
};

// A report scan of any mode with the program's values; boot mode ends the
// program here unless the user went on with F3.
void RunReport(DiaryCommandState& st, bool onceADay) {
    // The scan works on a request filled from the program, not on the program itself. A new value
    // the scan needs has to be copied in here, and one it changes has to be copied back below.
    core::Program& p = st.program;
    ReportRequest req;
    req.OptionsText = p.files.OptionsText;
    req.DiaryFilePath = p.files.DiaryFilePath;
    req.FrqFilePath = p.files.FrqFilePath;
    req.AlarmFilePath = p.files.AlarmFilePath;
    req.ReportItemFilter = p.ReportItemFilter;
    req.SelectedMenu = p.SelectedMenu;
    req.SelectedMenuItem = p.SelectedMenuItem;
    req.ReporterContinued = p.ReporterContinued;
    // The screen needs the menu choice and the path before the scan starts, since the scan talks
    // to the user through it.
    st.screen.SelectedMenu = p.SelectedMenu;
    st.screen.DiaryFilePath = p.files.DiaryFilePath;

    const ReportOutcome outcome = onceADay ? CheckOnceADay(st.services, req, st.scan)
                                           : ScanDiaryForReport(st.services, req, st.scan);
    // Copied back before the outcome is judged, so the program has the new values even when
    // ProgramExit is thrown. Changes the scan makes to other members of the request are dropped.
    p.files.OptionsText = req.OptionsText;
    p.ReporterContinued = req.ReporterContinued;
    if (outcome == ReportOutcome::EndProgram) throw core::ProgramExit{0};
}

}  // namespace

void InstallDiaryCommands(core::Program& program) {
    // Each hook captures its own copy of this pointer, so they work on one screen and one scan
    // state, which is freed when the last hook goes.
    auto st = std::make_shared<DiaryCommandState>(program);
    core::ProgramCommands& c = program.commands;

    c.EnterDiaryEvents = [st](const std::string& diaryFilePath, const std::string& configFilePath,
                              bool diaryReadOnly, int16_t& commandStatus) {
        EnterDiaryEvents(st->program.tk, st->services, diaryFilePath, configFilePath, diaryReadOnly,
                         commandStatus);
    };
    // The status is left as it was when the diary is missing or empty, so the caller should set it
    // beforehand.
    c.CheckDiaryLayout = [st](const std::string& diaryFilePath, int16_t& commandStatus) {
        CheckDiaryLayout(st->program.machine.dos(), diaryFilePath, commandStatus);
    };
    c.ChooseDiaryItem = [st](const std::string& diaryFilePath, std::string& reportItemFilter,
                             int16_t& diaryToolStatus) {
        ChooseDiaryItem(st->program.tk, diaryFilePath, reportItemFilter, diaryToolStatus);
    };
    c.PrintDiaryReport = [st](const std::string& diaryFilePath, int16_t& diaryToolStatus) {
        PrintDiaryReport(st->program.tk, diaryFilePath, diaryToolStatus);
    };
    c.ShowTodayPage = [st](const std::string& diaryFilePath, int16_t& commandStatus) {
        ShowTodayPage(st->program.tk, diaryFilePath, commandStatus);
    };
    c.RunCalendar = [st](const std::string& diaryFilePath) {
        RunCalendar(st->program.tk, st->services, diaryFilePath);
    };
    // The two report hooks take no arguments; RunReport fetches paths, filter and menu choice from
    // the program at the time of the call.
    c.CheckOnceADay = [st] { RunReport(*st, true); };
    c.ScanDiaryForReport = [st] { RunReport(*st, false); };
    // Here and in the removal hook the status comes first, ahead of the path, unlike in the other
    // hooks that have one.
    c.ChangeDiaryEvents = [st](int16_t& commandStatus, const std::string& diaryFilePath,
                               bool diaryReadOnly) {
        ChangeDiaryEvents(st->program.tk, st->services, commandStatus, diaryFilePath,
                          diaryReadOnly);
    };
    c.RemoveDiaryEvents = [st](int16_t& commandStatus, const std::string& diaryFilePath,
                               bool diaryReadOnly) {
        RemoveDiaryEvents(st->program.tk, st->services, commandStatus, diaryFilePath,
                          diaryReadOnly);
    };
    c.RunPastsweep = [st](const std::string& diaryFilePath, const std::string& historyFilePath,
                          int16_t& diaryToolStatus) {
        RunPastsweep(st->services, diaryFilePath, historyFilePath, diaryToolStatus);
    };
    c.WarnDiarySize = [st](const std::string& diaryFilePath) {
        // WarnDiarySize also reports the record count, which this hook has no use for and lets go.
        int64_t recordCount = 0;
        WarnDiarySize(st->services, diaryFilePath, recordCount);
    };
    c.HandOffAlarms = [st](const std::string& diaryFilePath, const std::string& alarmFilePath,
                           bool reporterContinued) {
        // The flag is the one the caller passes, not the program's own ReporterContinued that
        // RunReport keeps up to date.
        HandOffAlarms(st->services, diaryFilePath, alarmFilePath, reporterContinued);
    };
}

}  // namespace diary
