// What typing costs: 2,000 keys arrive together (a paste, key repeat) in
// the Name field of the diary entry form, through the terminal backend on a
// pseudo-terminal with the mouse on: letters, then Home and "ZZZZ"; the time
// from their arrival until the terminal shows the field beginning ZZZZ.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "bench/bench_support.h"
#include "core/program.h"
#include "platform/terminal_backend.h"
#include "programs/install_commands.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kKeys = 2000;

// The far end of the terminal: answers the about box, opens the entry form
// with F2, types the keys once the form shows, and after they show ends
// the form with Esc and the program with F10.
void Typist(int master, std::atomic<bool>& done, std::atomic<int64_t>& typedAt,
            std::atomic<int64_t>& shownAt) {
    std::string seen;
    int stage = 0;
    while (!done) {
        benchsupport::ReadTerminal(master, 5, seen);
        if (stage == 3 && seen.find("ZZZZ") != std::string::npos) {
            shownAt = Clock::now().time_since_epoch().count();
            (void)!::write(master, "\x1b\x1b[21~", 6);  // Esc, F10
            stage = 4;
        }
        if (stage == 0 && seen.find("Personal Information Manager") != std::string::npos) {
            (void)!::write(master, "\r\x1bOQ", 4);  // the about box, then F2: Diary > Entry
            seen.clear();
            stage = 2;
        } else if (stage == 2 && seen.find("Frequency:") != std::string::npos) {
            const std::string letters = std::string(kKeys - 5, 'a') + "\x1b[HZZZZ";
            typedAt = Clock::now().time_since_epoch().count();
            size_t put = 0;
            while (put < letters.size()) {
                ssize_t w = ::write(master, letters.data() + put, letters.size() - put);
                if (w > 0) put += static_cast<size_t>(w);
            }
            seen.clear();
            stage = 3;
        }
    }
}

void BM_TwoThousandKeysIntoAField(benchmark::State& state) {
    double drainSeconds = 0;
    for (auto _ : state) {
        int master = -1, slave = -1;
        if (!benchsupport::OpenScreenPty(master, slave)) {
            state.SkipWithError("openpty failed");
            return;
        }
        benchsupport::TempDir dir;
        dir.write("NORVAN.FIL", "");
        platform::MachineSetup setup{dir.path(), {{"TERM", "xterm"}}, {}, "/usr/local/bin/norvan"};
        platform::Machine m(std::make_unique<platform::TerminalBackend>(slave, slave, slave),
                            setup);
        core::Program p(m);
        programs::InstallProgramCommands(p);
        std::atomic<bool> done{false};
        std::atomic<int64_t> typedAt{0};
        std::atomic<int64_t> shownAt{0};
        std::thread typist(Typist, master, std::ref(done), std::ref(typedAt), std::ref(shownAt));
        const int code = p.RunMainProgram();
        m.restoreTerminal();
        done = true;
        typist.join();
        ::close(slave);
        ::close(master);
        if (code != 0 || typedAt == 0 || shownAt == 0) {
            state.SkipWithError("the keys did not show in the field");
            return;
        }
        drainSeconds = std::chrono::duration<double>(Clock::duration(shownAt - typedAt)).count();
        state.SetIterationTime(drainSeconds);
    }
    state.counters["drain_ms"] = drainSeconds * 1e3;
    state.counters["us_per_key"] = drainSeconds * 1e6 / kKeys;
}
BENCHMARK(BM_TwoThousandKeysIntoAField)
    ->Iterations(3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
