// What the boot report costs the user: `norvan Z3` started on a
// pseudo-terminal over a diary of 1800 records, the time from the start of
// the process to the reporter on the screen, and the time to the end of the
// run after Enter.

#include <benchmark/benchmark.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

#include "bench/bench_diary_data.h"
#include "bench/bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchsupport::OffsetToTheDiarysDay;

// Starts NORVAN with the arguments on a fresh pseudo-terminal in dir.
pid_t StartNorvan(const std::string& dir, const std::vector<std::string>& args, int& master) {
    struct winsize ws {};
    ws.ws_col = 80;
    ws.ws_row = 25;
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(126);
    const std::string binary = std::string(NORVAN_BINARY_DIR) + "/norvan";
    std::vector<std::string> env = {"TERM=xterm", "PATH=/usr/bin:/bin", "HOME=" + dir,
                                    std::string("NORVAN_CLOCK_OFFSET=").append(std::to_string(OffsetToTheDiarysDay()))};
    std::vector<char*> argv{const_cast<char*>(binary.c_str())}, envp;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(binary.c_str(), argv.data(), envp.data());
    _exit(127);
}

// Reads what the program shows until the text appears (true) or the
// program ends or the time is up (false).
bool ReadUntil(int master, const std::string& text, Clock::time_point limit) {
    std::string seen;
    while (Clock::now() < limit) {
        if (benchsupport::ReadTerminal(master, 5, seen) < 0) return false;
        if (seen.find(text) != std::string::npos) return true;
    }
    return false;
}

void BM_Z3ReportOnScreen(benchmark::State& state) {
    benchsupport::TempDir dir;
    dir.write("NORVAN.FIL", benchsupport::FullDiary());
    double worst = 0, toEnd = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        int master = -1;
        const pid_t pid = StartNorvan(dir.path(), {"Z3"}, master);
        if (pid < 0) {
            state.SkipWithError("forkpty failed");
            return;
        }
        const bool shown = ReadUntil(master, "REPORTER", start + std::chrono::seconds(5));
        const double onScreen = std::chrono::duration<double>(Clock::now() - start).count();
        (void)!::write(master, "\r", 1);
        char buf[4096];
        while (::read(master, buf, sizeof buf) > 0) {
        }
        int status = 0;
        waitpid(pid, &status, 0);
        toEnd = std::chrono::duration<double>(Clock::now() - start).count();
        ::close(master);
        if (!shown || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("no report on the screen, or the run did not end with 0");
            return;
        }
        worst = std::max(worst, onScreen);
        state.SetIterationTime(onScreen);
    }
    state.counters["worst_ms"] = worst * 1e3;
    state.counters["last_run_to_exit_ms"] = toEnd * 1e3;
}
BENCHMARK(BM_Z3ReportOnScreen)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
