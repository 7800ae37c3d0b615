// What a waiting dialog costs: the processor time of the process, and how
// often its thread woke, while a message box, or the desk calculator with
// its clock, waits for the user on a pseudo-terminal nobody types into,
// until Esc arrives after the wait (the argument, in seconds).

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "core/message_box.h"
#include "platform/machine.h"
#include "platform/terminal_backend.h"
#include "toolkit/toolkit.h"
#include "utilities/calculator.h"

namespace {

double ProcessCpuSeconds() {
    struct rusage u {};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The far end of the terminal: takes everything the program shows, and types
// Esc once the wait is over.
void FarEnd(int master, std::chrono::steady_clock::time_point escAt, std::atomic<bool>& done) {
    bool typed = false;
    char buf[4096];
    while (!done.load()) {
        struct pollfd p {
            master, POLLIN, 0
        };
        if (poll(&p, 1, 250) > 0 && (p.revents & POLLIN)) {
            while (::read(master, buf, sizeof buf) > 0) {
            }
        }
        if (!typed && std::chrono::steady_clock::now() >= escAt) {
            typed = ::write(master, "\x1b", 1) == 1;
        }
    }
}

// Runs a wait on the terminal backend over a pseudo-terminal until Esc
// comes after the benchmark's argument in seconds: the process's processor
// time over that wall time, in percent of one core, and the wake-ups of its
// thread a second.
void MeasureIdle(benchmark::State& state, const std::function<bool(toolkit::Toolkit&)>& wait) {
    int master = -1, slave = -1;
    if (!benchsupport::OpenScreenPty(master, slave)) {
        state.SkipWithError("openpty failed");
        return;
    }
    double cpuPercent = 0, wakeUpsPerSecond = 0;
    bool ended = false;
    {
        platform::MachineSetup setup;
        setup.startDir = "/tmp";
        setup.env = {{"TERM", "xterm"}};
        platform::Machine m(std::make_unique<platform::TerminalBackend>(slave, slave, slave),
                            setup);
        toolkit::SharedValues values;
        toolkit::Toolkit tk(m, values);
        tk.window.ResetWindowTables();
        tk.menu.ResetMenuTables();
        tk.mouse.ResetMouse();

        for (auto _ : state) {
            std::atomic<bool> done{false};
            const auto wall0 = std::chrono::steady_clock::now();
            std::thread farEnd(FarEnd, master, wall0 + std::chrono::seconds(state.range(0)),
                               std::ref(done));
            const double cpu0 = ProcessCpuSeconds();
            const long wakeUps0 = benchsupport::WakeUpsOfThread(gettid());
            ended = wait(tk);
            const double wall =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
            cpuPercent = (ProcessCpuSeconds() - cpu0) / wall * 100;
            wakeUpsPerSecond =
                static_cast<double>(benchsupport::WakeUpsOfThread(gettid()) - wakeUps0) / wall;
            done = true;
            farEnd.join();
        }
        m.restoreTerminal();
    }
    ::close(slave);
    ::close(master);
    if (!ended) state.SkipWithError("the wait did not end with Esc");
    state.counters["cpu_percent_of_core"] = cpuPercent;
    state.counters["wake_ups_per_second"] = wakeUpsPerSecond;
}

void BM_MessageBoxIdleCpu(benchmark::State& state) {
    MeasureIdle(state, [](toolkit::Toolkit& tk) {
        // Esc chooses Cancel.
        return core::ShowMessageBox(tk, toolkit::TextMode::Centred,
                                    "Waiting for a key|Esc ends the wait",
                                    toolkit::Rect{9, 20, 13, 60},
                                    core::GetSchemeWhiteOnLightGreen(tk.shared), "OK",
                                    "Cancel") == 2;
    });
}
BENCHMARK(BM_MessageBoxIdleCpu)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// The desk calculator writes the desktop clock at every pass of its wait.
void BM_CalculatorIdleCpu(benchmark::State& state) {
    MeasureIdle(state, [](toolkit::Toolkit& tk) {
        utilities::RunCalculator(tk, 1, 73, 48);
        return true;
    });
}
BENCHMARK(BM_CalculatorIdleCpu)->Arg(10)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
