// What the terminal costs: bytes sent for an idle screen with a running clock,
// the time to send a screen on which every cell changed, the processor
// time of a key-polling loop on a pseudo-terminal with no input, how often a
// loop that writes the screen over as it was wakes, and how soon a key typed
// while the terminal's answer to the keyboard query is still out comes.
//
//   --poll_seconds=N   length of the polling run (default 10)

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/machine.h"
#include "platform/renderer.h"
#include "platform/screen.h"
#include "platform/terminal_backend.h"

namespace {

using platform::Cell;
using platform::Renderer;
using platform::Screen;

int g_pollSeconds = 10;

// A busy-looking screen: a frame, text in several attributes.
void FillScreen(Screen& s, int seed) {
    for (int r = 0; r < Screen::kRows; ++r)
        for (int c = 0; c < Screen::kCols; ++c)
            s.setCell(r, c,
                      Cell{static_cast<uint8_t>(32 + (r * 7 + c * 3 + seed) % 200),
                           static_cast<uint8_t>(((r + seed) % 3 == 0) ? 0x1E : 0x70 + (c % 4 == 0))});
}

void SetClock(Screen& s, unsigned second) {
    char text[16];
    std::snprintf(text, sizeof text, "10:%02d:%02d", second / 60 % 60, second % 60);
    for (int i = 0; i < 8; ++i) s.setCell(0, 72 + i, Cell{static_cast<uint8_t>(text[i]), 0x1F});
}

// One minute of an idle screen on which only an eight-character clock changes
// each second, the cursor visible in a field elsewhere.
void BM_IdleClockMinute(benchmark::State& state) {
    Screen s;
    FillScreen(s, 0);
    s.setCursor(12, 30);
    Renderer r;
    SetClock(s, 0);
    r.render(s);
    unsigned second = 0;
    size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (int i = 0; i < 60; ++i) {
            SetClock(s, ++second);
            bytes += r.render(s).size();
        }
    }
    state.counters["bytes_per_minute"] = static_cast<double>(bytes);
}
BENCHMARK(BM_IdleClockMinute);

// Every cell different from the frame before.
void BM_FullScreenChange(benchmark::State& state) {
    Screen a, b;
    FillScreen(a, 0);
    FillScreen(b, 1);
    for (int r = 0; r < Screen::kRows; ++r)
        for (int c = 0; c < Screen::kCols; ++c)
            if (a.cell(r, c) == b.cell(r, c)) b.setCell(r, c, Cell{'#', 0x4F});
    Renderer r;
    r.render(a);
    bool flip = false;
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out = r.render(flip ? a : b);
        bytes = out.size();
        benchmark::DoNotOptimize(out);
        flip = !flip;
    }
    state.counters["bytes_per_frame"] = static_cast<double>(bytes);
}
BENCHMARK(BM_FullScreenChange)->Unit(benchmark::kMicrosecond);

double CpuSeconds() {
    struct rusage u {};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void Drain(int fd) {
    char buf[4096];
    while (::read(fd, buf, sizeof buf) > 0) {
    }
}

// The program's key poll without pause (an empty read, again and again) on a
// pseudo-terminal nobody types into, the full screen shown.
void BM_PollLoopCpu(benchmark::State& state) {
    int master = -1, slave = -1;
    if (!benchsupport::OpenScreenPty(master, slave)) {
        state.SkipWithError("openpty failed");
        return;
    }
    double cpuFraction = 0, polls = 0;
    {
        platform::MachineSetup setup;
        setup.startDir = "/tmp";
        setup.env = {{"TERM", "xterm"}};
        platform::Machine m(std::make_unique<platform::TerminalBackend>(slave, slave, slave), setup);
        FillScreen(m.screen(), 0);
        m.readKeyNoWait();  // the screen goes out, the terminal is asked about its keyboard
        Drain(master);
        for (auto _ : state) {
            auto wall0 = std::chrono::steady_clock::now();
            double cpu0 = CpuSeconds();
            auto end = wall0 + std::chrono::seconds(g_pollSeconds);
            long n = 0;
            while (std::chrono::steady_clock::now() < end) {
                benchmark::DoNotOptimize(m.readKeyNoWait());
                ++n;
            }
            double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
            cpuFraction = (CpuSeconds() - cpu0) / wall;
            polls = static_cast<double>(n);
        }
        Drain(master);
    }
    ::close(slave);
    ::close(master);
    state.counters["cpu_percent_of_core"] = cpuFraction * 100;
    state.counters["polls"] = polls;
    state.counters["cpu_us_per_poll"] = polls > 0 ? cpuFraction * g_pollSeconds * 1e6 / polls : 0;
}
BENCHMARK(BM_PollLoopCpu)->Iterations(1)->Unit(benchmark::kSecond);

// The main loop's pass with nobody typing: the clock text written at its
// place as it already stands, the cursor moved there and back, a key poll.
// Nothing the terminal shows changes, so the program should wake about once
// a second (for the clock's next second), not at every flush opening.
void BM_ScreenWrittenOverWakeUps(benchmark::State& state) {
    int master = -1, slave = -1;
    if (!benchsupport::OpenScreenPty(master, slave)) {
        state.SkipWithError("openpty failed");
        return;
    }
    double perSecond = 0;
    {
        platform::MachineSetup setup;
        setup.startDir = "/tmp";
        setup.env = {{"TERM", "xterm"}};
        platform::Machine m(std::make_unique<platform::TerminalBackend>(slave, slave, slave), setup);
        Screen& s = m.screen();
        FillScreen(s, 0);
        SetClock(s, 0);
        m.readKeyNoWait();
        Drain(master);
        for (auto _ : state) {
            const long before = benchsupport::WakeUpsOfThread(gettid());
            const auto wall0 = std::chrono::steady_clock::now();
            const auto end = wall0 + std::chrono::seconds(g_pollSeconds);
            while (std::chrono::steady_clock::now() < end) {
                s.setCursor(0, 72);
                SetClock(s, 0);
                s.setCursor(12, 30);
                benchmark::DoNotOptimize(m.readKeyNoWait());
            }
            const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
            perSecond = static_cast<double>(benchsupport::WakeUpsOfThread(gettid()) - before) / wall;
        }
        Drain(master);
    }
    ::close(slave);
    ::close(master);
    state.counters["wake_ups_per_second"] = perSecond;
}
BENCHMARK(BM_ScreenWrittenOverWakeUps)->Iterations(1)->Unit(benchmark::kSecond);

// A key typed just after the first frame went out, the terminal's answer to
// the keyboard query never coming: the time from typing it until the key
// read has it. The program does not wait for the answer.
void BM_KeyWhileTheKeyboardQueryIsOut(benchmark::State& state) {
    int master = -1, slave = -1;
    if (!benchsupport::OpenScreenPty(master, slave)) {
        state.SkipWithError("openpty failed");
        return;
    }
    double worst = 0;
    for (auto _ : state) {
        platform::MachineSetup setup;
        setup.startDir = "/tmp";
        setup.env = {{"TERM", "xterm"}};
        platform::Machine m(std::make_unique<platform::TerminalBackend>(slave, slave, slave), setup);
        FillScreen(m.screen(), 0);
        m.readKeyNoWait();  // the first frame with the keyboard query
        Drain(master);
        const auto typed = std::chrono::steady_clock::now();
        (void)!::write(master, "a", 1);
        while (!m.readKeyNoWait()) {
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - typed).count();
        state.SetIterationTime(seconds);
        worst = std::max(worst, seconds);
        m.restoreTerminal();
        Drain(master);
    }
    ::close(slave);
    ::close(master);
    state.counters["worst_ms"] = worst * 1e3;
}
BENCHMARK(BM_KeyWhileTheKeyboardQueryIsOut)->Iterations(50)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return benchsupport::RunBenchmarks(argc, argv, "--poll_seconds=", g_pollSeconds);
}
