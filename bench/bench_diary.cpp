// The diary at its limit of 1800 records: the boot report scan, and the sort
// and rewrites that write the whole file anew.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "bench/bench_diary_data.h"
#include "core/progress_picture.h"
#include "diary/diary_rewrite.h"
#include "diary/report_scan.h"
#include "platform/headless.h"

namespace {

class QuietUi : public diary::DiaryUi {
public:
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
    int16_t ShowBootReporter(diary::BootReport&) override { return 0; }
};

// A machine on a directory of its own, removed afterwards.
struct BenchRig {
    BenchRig() {
        std::random_device rd;
        dir = std::filesystem::temp_directory_path() /
              ("nv_bench_diary_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir);
        auto backend = std::make_unique<platform::HeadlessBackend>(2026, 12, 30, 10, 0, 0);
        platform::MachineSetup setup{dir.string(), {}, {}, "/usr/local/bin/norvan"};
        machine = std::make_unique<platform::Machine>(std::move(backend), std::move(setup));
        shared.MakeAlarm = -1;
        shared.SoundOn = 0;
        services = std::make_unique<diary::DiaryServices>(diary::DiaryServices{*machine, shared, ui});
    }
    ~BenchRig() {
        services.reset();
        machine.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }

    std::filesystem::path dir;
    std::unique_ptr<platform::Machine> machine;
    toolkit::SharedValues shared;
    QuietUi ui;
    std::unique_ptr<diary::DiaryServices> services;
};

using benchsupport::FullDiary;

void BM_BootReportScan(benchmark::State& state) {
    BenchRig rig;
    rig.write("NORVAN.FIL", FullDiary());
    size_t lines = 0;
    for (auto _ : state) {
        diary::ReportRequest req{"ZV9", "NORVAN.FIL", "NORVAN.FRQ", "C:\\~~~1.ALM", "", 0, 0, 0};
        diary::ReportScanState st;
        benchmark::DoNotOptimize(diary::ScanDiaryForReport(*rig.services, req, st));
        lines = static_cast<size_t>(st.LinesReported);
    }
    state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BootReportScan)->Unit(benchmark::kMillisecond);

void BM_SelectReportLinesInMemory(benchmark::State& state) {
    const std::string bytes = FullDiary();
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
        rig.write("NORVAN.FIL", bytes);
        state.ResumeTiming();
        diary::SortDiaryFile(*rig.services, "NORVAN.FIL");
    }
}
BENCHMARK(BM_SortDiaryFile)->Unit(benchmark::kMillisecond);

void BM_RewriteDiaryFromRows(benchmark::State& state) {
    BenchRig rig;
    std::string loaded = FullDiary();
    rig.write("NORVAN.FIL", loaded);
    std::vector<diary::DiaryRow> rows = diary::LoadDiaryRows(rig.machine->dos(), "NORVAN.FIL", -1);
    for (auto _ : state) diary::RewriteDiaryFromRows(*rig.services, rows, "NORVAN.FIL", loaded);
}
BENCHMARK(BM_RewriteDiaryFromRows)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
