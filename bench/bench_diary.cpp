// The diary at its limit of 1800 records: the boot report scan, the sort and
// rewrites that write the whole file anew, the lists' opening and a removal,
// a carry-through that fills the diary, and Pastsweep.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "bench/bench_diary_data.h"
#include "bench/bench_temp_dir.h"
#include "core/progress_picture.h"
#include "diary/carry_through.h"
#include "diary/change_list.h"
#include "diary/diary_rewrite.h"
#include "diary/diary_screen.h"
#include "diary/pastsweep.h"
#include "diary/remove_list.h"
#include "diary/report_scan.h"
#include "platform/headless.h"
#include "toolkit/toolkit.h"

namespace {

// Times the diary's whole-file work on a headless machine in a temporary directory of its own.
// BenchRig joins the machine, the shared values and a user interface that answers at once into the
// DiaryServices the operations take; ListBenchRig adds the toolkit and the real screen, so that
// the lists run on keys queued beforehand. Benchmarks that must start from the same file each time
// write it anew with the timer paused; the others set it up once before their loop.
class QuietUi : public diary::DiaryUi {
public:
    // Answers at once with 1, so that no timed operation stops for a choice.
    int ShowMessageBox(const diary::BoxRequest&) override { return 1; }
    int ShowNoticeBox(const diary::BoxRequest&) override { return 1; }
    void PlayErrorTones() override {}
    void OpenStatusWindow(const std::string&) override {}
    void CloseStatusWindow() override {}
    void OpenStatusWindowAt(toolkit::Rect, diary::BoxColours) override {}
    void WriteStatusText(int, int, const std::string&) override {}
    void ClearStatusWindow() override {}
    void OpenReportList(const std::string&) override {}
    void WriteReportListLine(int, const std::string&) override {}
    std::string AskForMorePage() override { return ""; }
    void CloseReportList() override {}
    void ShowDiaryNotFound() override {}
    bool ShowBootReporter(diary::BootReport&) override { return false; }
};

// A machine on a directory of its own, removed afterwards.
struct BenchRig {
    BenchRig() {
        auto backend = std::make_unique<platform::HeadlessBackend>(2026, 12, 30, 10, 0, 0);
        // One backend serves every pass of a benchmark, so the budget is the largest long and not
        // a figure sized for a single run.
        backend->setPollBudget(std::numeric_limits<long>::max());
        // The parameter-like local hides the member, hence this->. The pointer has to be taken
        // before the move below, which leaves the local empty.
        this->backend = backend.get();
        platform::MachineSetup setup{dir.path(), {}, {}, "/usr/local/bin/norvan"};
        machine = std::make_unique<platform::Machine>(std::move(backend), std::move(setup));
        shared.MakeAlarm = -1;
        shared.SoundOn = 0;
        services = std::make_unique<diary::DiaryServices>(diary::DiaryServices{*machine, shared, ui});
    }
    ~BenchRig() {
        // The services go before the machine they were built on. The directory is the first member
        // and so the last destroyed: it is still there while the machine shuts down.
        services.reset();
        machine.reset();
    }

    benchsupport::TempDir dir;
    // Not owned: it points into the machine and is good only until machine.reset().
    platform::HeadlessBackend* backend = nullptr;
    std::unique_ptr<platform::Machine> machine;
    toolkit::SharedValues shared;
    QuietUi ui;
    std::unique_ptr<diary::DiaryServices> services;
};

using benchsupport::FullDiary;

void BM_BootReportScan(benchmark::State& state) {
    BenchRig rig;
    rig.dir.write("NORVAN.FIL", FullDiary());
    size_t lines = 0;
    for (auto _ : state) {
        // Request and scan state are made anew in each pass, so no count carries over from the
        // pass before. LinesReported is therefore the figure of a single scan, and the counter
        // shows that of the last one.
        diary::ReportRequest req{"ZV9", "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "", 0, 0, 0};
        diary::ReportScanState st;
        benchmark::DoNotOptimize(diary::ScanDiaryForReport(*rig.services, req, st));
        lines = static_cast<size_t>(st.LinesReported);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BootReportScan)->Unit(benchmark::kMillisecond);

// The report's steps on bytes already in memory: set-up, selection, sorting and the building of
// the rows. Set beside BM_BootReportScan it helps to tell the cost of selecting from that of going
// through the services and the file.
void BM_SelectReportLinesInMemory(benchmark::State& state) {
    const std::string bytes = FullDiary();
    // The same day as the rig's clock, and the day FullDiary gives to every 97th record: i = 0,
    // 97, up to 1746, which makes at least 19 events of today. Moving the date alone would change
    // how much there is to report.
    const platform::DosDate today{2026, 12, 30, 3};
    for (auto _ : state) {
        diary::ReportScanState st;
        diary::SetUpReportScan("ZV9", diary::ReportMode::Boot, today, st);
        auto lines = diary::SelectReportLines(bytes, diary::ReportMode::Boot, "", -1, today, "10:00", st);
        diary::SortReportLines(lines, -1);
        benchmark::DoNotOptimize(diary::BuildReporterRows(lines));
    }
}
BENCHMARK(BM_SelectReportLinesInMemory)->Unit(benchmark::kMillisecond);

void BM_SortDiaryFile(benchmark::State& state) {
    BenchRig rig;
    const std::string bytes = FullDiary();
    for (auto _ : state) {
        state.PauseTiming();
        // The sort leaves an ordered file behind. Without the unsorted bytes put back, each pass
        // after the first would time the sorting of a sorted diary.
        rig.dir.write("NORVAN.FIL", bytes);
        state.ResumeTiming();
        diary::SortDiaryFile(*rig.services, "NORVAN.FIL");
    }
}
BENCHMARK(BM_SortDiaryFile)->Unit(benchmark::kMillisecond);

void BM_RewriteDiaryFromRows(benchmark::State& state) {
    BenchRig rig;
    std::string loaded = FullDiary();
    rig.dir.write("NORVAN.FIL", loaded);
    // Loaded once, outside the timing. Each pass hands over this one set of rows, so the file
    // needs no restoring between passes.
    std::vector<diary::DiaryRow> rows = diary::LoadDiaryRows(rig.machine->dos(), "NORVAN.FIL", -1);
    for (auto _ : state) diary::RewriteDiaryFromRows(*rig.services, rows, "NORVAN.FIL", loaded);
}
BENCHMARK(BM_RewriteDiaryFromRows)->Unit(benchmark::kMillisecond);

// The lists on the headless screen: the toolkit and the diary's real screen side.
struct ListBenchRig : BenchRig {
    // The base is built first, so *machine is valid here, and the members follow in the order
    // declared: the screen needs tk, and listServices needs the screen. On the way out they are
    // destroyed before ~BenchRig resets the machine.
    ListBenchRig() : tk(*machine, shared), screen(tk), listServices{*machine, shared, screen} {
        tk.window.ResetWindowTables();
        tk.menu.ResetMenuTables();
    }
    toolkit::Toolkit tk;
    diary::DiaryScreen screen;
    diary::DiaryServices listServices;
};

// Opening a list on the full diary, its first page drawn, and leaving it.
void BM_OpenDiaryList(benchmark::State& state) {
    ListBenchRig rig;
    rig.dir.write("NORVAN.FIL", FullDiary());
    // Argument 1 opens the change list, 0 the remove list.
    const bool change = state.range(0) == 1;
    for (auto _ : state) {
        // The key must be queued before the call, which returns only when the list is left;
        // nothing else could feed it meanwhile.
        rig.backend->keys("Esc");
        int16_t status = 0;
        if (change)
            diary::ChangeDiaryEvents(rig.tk, rig.listServices, status, "NORVAN.FIL", false);
        else
            diary::RemoveDiaryEvents(rig.tk, rig.listServices, status, "NORVAN.FIL", false);
    }
}
BENCHMARK(BM_OpenDiaryList)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One event removed by its number through the list, with the rewrite and
// the dialogs and boxes on the way; the list's opening included.
void BM_RemoveOneEvent(benchmark::State& state) {
    ListBenchRig rig;
    const std::string bytes = FullDiary();
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass takes an event out, so the full diary is put back; otherwise the file would
        // shrink from pass to pass.
        rig.dir.write("NORVAN.FIL", bytes);
        // The whole run of keys is queued ahead, in the order the list and its dialogs ask for
        // them. The backend is shared by all passes, so a change to the dialogs needs a matching
        // change here, or keys left over would go to the next pass.
        rig.backend->keys("Tab Tab Enter");
        rig.backend->text("5");
        rig.backend->keys("Enter Enter Enter Esc");  // the number, OK, the notice, leave
        state.ResumeTiming();
        int16_t status = 0;
        diary::RemoveDiaryEvents(rig.tk, rig.listServices, status, "NORVAN.FIL", false);
    }
}
BENCHMARK(BM_RemoveOneEvent)->Unit(benchmark::kMillisecond);

// A daily series that takes a diary of 900 records to its limit of 1800,
// sorted and written once (the status window's pauses pass at once on the
// headless clock).
void BM_CarryThroughFillsTheDiary(benchmark::State& state) {
    BenchRig rig;
    // Cut at a multiple of the record length, so the last record stays whole. 900 of the 1800
    // places are left free.
    const std::string bytes = FullDiary().substr(0, 900 * diary::DIARY_RECORD_LENGTH);
    // 1990 to 2098 has 39,812 days, far more than the 900 free places, so the diary's limit ends
    // the series and not its last date.
    const diary::CarrySeries series{diary::CarryPeriod::Day, 1,
                                    core::DateToDayNumber(1990, 1, 1),
                                    core::DateToDayNumber(2098, 12, 31)};
    for (auto _ : state) {
        state.PauseTiming();
        rig.dir.write("NORVAN.FIL", bytes);
        // The rows and the two flags are made afresh for each pass, so nothing the call leaves in
        // them reaches the next one.
        std::vector<diary::DiaryRow> rows = diary::RowsOfDiaryBytes(bytes, -1);
        bool dateChanged = false, alarmChanged = false;
        state.ResumeTiming();
        diary::WriteDiaryAndCarryThrough(*rig.services, "NORVAN.FIL", rows, 2, series, dateChanged,
                                         alarmChanged, bytes);
    }
}
BENCHMARK(BM_CarryThroughFillsTheDiary)->Unit(benchmark::kMillisecond);

void BM_Pastsweep(benchmark::State& state) {
    BenchRig rig;
    const std::string bytes = FullDiary();
    for (auto _ : state) {
        state.PauseTiming();
        rig.dir.write("NORVAN.FIL", bytes);
        // Each pass starts without a history file, so none grows from one pass to the next. On the
        // first pass there is nothing to remove, and remove then just returns false.
        std::filesystem::remove(rig.dir.path() + "/NORVAN.HIS");
        state.ResumeTiming();
        int16_t status = 0;
        diary::RunPastsweep(*rig.services, "NORVAN.FIL", "\\NORVAN.HIS", status);
    }
}
BENCHMARK(BM_Pastsweep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
