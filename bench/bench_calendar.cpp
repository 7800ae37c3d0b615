// The month calendar on a diary of 1800 records: opening it (the marks pass
// and the day list), moving the highlighted day by one, and a month change
// with its new marks pass. Each is timed from the key (or the command's
// start) to the next wait for input.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/bench_diary_data.h"
#include "bench/bench_temp_dir.h"
#include "diary/diary_screen.h"
#include "diary/month_calendar.h"
#include "platform/headless.h"
#include "toolkit/toolkit.h"

namespace {

using Clock = std::chrono::steady_clock;

// Notes when the program last waited for input.
class TimingBackend : public platform::HeadlessBackend {
public:
    using HeadlessBackend::HeadlessBackend;
    void waitForInput(int timeoutMs) override {
        waits.push_back(Clock::now());
        HeadlessBackend::waitForInput(timeoutMs);
    }
    std::vector<Clock::time_point> waits;
};

struct CalendarBench {
    CalendarBench() {
        dir.write("NORVAN.FIL", benchsupport::FullDiary());
        auto b = std::make_unique<TimingBackend>(2026, 12, 16, 10, 0, 0);
        backend = b.get();
        machine = std::make_unique<platform::Machine>(
            std::move(b), platform::MachineSetup{dir.path(), {}, {}, "/usr/local/bin/norvan"});
        backend->setPollBudget(1L << 40);
        tk = std::make_unique<toolkit::Toolkit>(*machine, shared);
        tk->window.ResetWindowTables();
        screen = std::make_unique<diary::DiaryScreen>(*tk);
        services = std::make_unique<diary::DiaryServices>(diary::DiaryServices{*machine, shared, *screen});
    }
    ~CalendarBench() {
        services.reset();
        screen.reset();
        tk.reset();
        machine.reset();
    }
    // Runs the calendar with the keys, then Esc. Gives the seconds from the
    // start to the first wait and from each key to the wait after it.
    std::vector<double> Run(const std::vector<std::string>& keys) {
        for (const std::string& k : keys) backend->keys(k);
        backend->keys("Esc");
        backend->waits.clear();
        const Clock::time_point start = Clock::now();
        diary::RunCalendar(*tk, *services, "NORVAN.FIL");
        std::vector<double> spans;
        Clock::time_point from = start;
        for (const Clock::time_point& w : backend->waits) {
            spans.push_back(std::chrono::duration<double>(w - from).count());
            from = w;
        }
        return spans;
    }

    benchsupport::TempDir dir;
    TimingBackend* backend = nullptr;
    std::unique_ptr<platform::Machine> machine;
    toolkit::SharedValues shared;
    std::unique_ptr<toolkit::Toolkit> tk;
    std::unique_ptr<diary::DiaryScreen> screen;
    std::unique_ptr<diary::DiaryServices> services;
};

void BM_CalendarOpen(benchmark::State& state) {
    CalendarBench bench;
    for (auto _ : state) state.SetIterationTime(bench.Run({}).at(0));
}
BENCHMARK(BM_CalendarOpen)->UseManualTime()->Unit(benchmark::kMillisecond);

// The key fed at the first wait is handled by the second.
void BM_CalendarKey(benchmark::State& state, const char* key) {
    CalendarBench bench;
    for (auto _ : state) state.SetIterationTime(bench.Run({key}).at(1));
}
// Each run opens the calendar anew; a fixed count keeps the run short.
BENCHMARK_CAPTURE(BM_CalendarKey, MoveOneDay, "Right")
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CalendarKey, MonthChange, "PgDn")
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
