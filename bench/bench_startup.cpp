// What NORVAN costs at start and at rest:
//  - the processor time from the start of the program to its first full
//    frame (the desktop under the about box), first start in an empty
//    directory, on the headless machine;
//  - the processor time of the main loop idling at the desktop on a
//    pseudo-terminal (the real terminal backend);
//  - the bytes one idle minute at the desktop sends to the terminal: the
//    screens the idle main loop produces, sixty one-second clock changes,
//    rendered as the terminal backend would.
//
//   --idle_seconds=N   length of the idle run on the pseudo-terminal (default 5)

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/program.h"
#include "platform/headless.h"
#include "platform/renderer.h"
#include "platform/terminal_backend.h"

namespace {

int g_idleSeconds = 5;

using benchsupport::TempDir;

double ThreadCpuSeconds(clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// The headless machine, with a look at every wait for input.
class WatchedBackend : public platform::HeadlessBackend {
public:
    std::function<void()> onWait;
    void waitForInput(int timeoutMs) override {
        if (onWait) onWait();
        HeadlessBackend::waitForInput(timeoutMs);
    }
};

struct HeadlessProgram {
    TempDir dir;
    WatchedBackend* backend = nullptr;
    std::unique_ptr<platform::Machine> machine;
    HeadlessProgram() {
        auto b = std::make_unique<WatchedBackend>();
        backend = b.get();
        machine = std::make_unique<platform::Machine>(
            std::move(b), platform::MachineSetup{dir.path(), {}, {}, "/usr/local/bin/norvan"});
        machine->mouseDriver().setInstalled(true);
    }
    bool Shows(const std::string& text) const {
        return platform::ScreenDump(machine->screen()).find(text) != std::string::npos;
    }
};

struct FirstFrame {};

// Start to the first frame the user sees: the program waits for the about
// box to be answered. Processor time of the start, the directory aside.
void BM_StartToFirstFrame(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        HeadlessProgram h;
        h.backend->onWait = [] { throw FirstFrame{}; };
        const double cpu0 = ThreadCpuSeconds();
        try {
            core::Program p(*h.machine);
            p.RunMainProgram();
        } catch (const FirstFrame&) {
        }
        const double cpu = ThreadCpuSeconds() - cpu0;
        if (!h.Shows("Your Personal Information Manager")) state.SkipWithError("no about box");
        worst = std::max(worst, cpu);
        state.SetIterationTime(cpu);
    }
    state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

// Sixty seconds of the main loop at the desktop; every screen it leaves
// between two polls is rendered, as the terminal backend flushes before it
// waits for input.
void BM_IdleMinuteBytes(benchmark::State& state) {
    size_t bytes = 0, frames = 0;
    for (auto _ : state) {
        HeadlessProgram h;
        h.backend->setPollBudget(10'000'000);
        h.backend->keys("Enter");
        platform::Renderer renderer;
        bool idle = false;
        int64_t idleStart = 0;
        uint64_t shown = 0;
        bytes = frames = 0;
        h.backend->onWait = [&] {
            const platform::Screen& s = h.machine->screen();
            if (!idle) {
                if (h.Shows("Your Personal Information Manager")) return;
                idle = true;
                idleStart = h.backend->monotonicMicros();
                renderer.render(s, true);  // the desktop itself, not counted
                shown = s.generation();
                return;
            }
            if (s.generation() != shown) {
                shown = s.generation();
                const std::string out = renderer.render(s);
                if (!out.empty()) ++frames;
                bytes += out.size();
            }
            if (h.backend->monotonicMicros() - idleStart >= 60'000'000) {
                h.backend->keys("F10");
                idleStart = INT64_MAX / 2;
            }
        };
        core::Program p(*h.machine);
        if (p.RunMainProgram() != 0) state.SkipWithError("exit code not 0");
    }
    state.counters["bytes_per_idle_minute"] = static_cast<double>(bytes);
    state.counters["frames_sent"] = static_cast<double>(frames);
}
BENCHMARK(BM_IdleMinuteBytes)->Iterations(1)->Unit(benchmark::kMillisecond);

// The real program on a pseudo-terminal nobody types into: the about box is
// answered, then the main loop idles at the desktop; the processor time of
// the program's thread over that time, how often it woke, and the bytes it
// sent meanwhile.
void BM_IdleDesktopCpu(benchmark::State& state) {
    for (auto _ : state) {
        int master = -1, slave = -1;
        if (!benchsupport::OpenScreenPty(master, slave)) {
            state.SkipWithError("openpty failed");
            return;
        }
        TempDir dir;
        platform::MachineSetup setup{dir.path(), {{"TERM", "xterm"}}, {}, "/usr/local/bin/norvan"};
        platform::Machine m(std::make_unique<platform::TerminalBackend>(slave, slave, slave),
                            setup);
        core::Program p(m);

        clockid_t programClock{};
        pthread_getcpuclockid(pthread_self(), &programClock);
        const long programThread = gettid();
        std::atomic<bool> done{false};
        double cpu = 0, wall = 0;
        long wakeUps = 0;
        size_t idleBytes = 0;
        std::thread user([&] {
            using Clock = std::chrono::steady_clock;
            const auto start = Clock::now();
            auto since = [&] {
                return std::chrono::duration<double>(Clock::now() - start).count();
            };
            int stage = 0;
            double cpu0 = 0, wall0 = 0;
            long wakeUps0 = 0;
            std::string shown;
            while (!done) {
                const ssize_t n = benchsupport::ReadTerminal(master, 20, shown);
                if (n > 0 && stage == 2) idleBytes += static_cast<size_t>(n);
                shown.clear();
                if (stage == 0 && since() > 0.5) {  // close the about box
                    (void)!::write(master, "\r", 1);
                    stage = 1;
                } else if (stage == 1 && since() > 1.5) {
                    cpu0 = ThreadCpuSeconds(programClock);
                    wakeUps0 = benchsupport::WakeUpsOfThread(programThread);
                    wall0 = since();
                    stage = 2;
                } else if (stage == 2 && since() > 1.5 + g_idleSeconds) {
                    cpu = ThreadCpuSeconds(programClock) - cpu0;
                    wakeUps = benchsupport::WakeUpsOfThread(programThread) - wakeUps0;
                    wall = since() - wall0;
                    (void)!::write(master, "\x1b[21~", 5);  // F10
                    stage = 3;
                }
            }
        });
        const int code = p.RunMainProgram();
        m.restoreTerminal();
        done = true;
        user.join();
        ::close(slave);
        ::close(master);
        if (code != 0) state.SkipWithError("exit code not 0");
        state.SetIterationTime(wall);
        state.counters["cpu_percent_of_core"] = wall > 0 ? cpu / wall * 100 : 0;
        state.counters["wake_ups_per_second"] = wall > 0 ? static_cast<double>(wakeUps) / wall : 0;
        state.counters["bytes_per_second"] = wall > 0 ? static_cast<double>(idleBytes) / wall : 0;
    }
}
BENCHMARK(BM_IdleDesktopCpu)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunBenchmarks(argc, argv, "--idle_seconds=", g_idleSeconds);
}
