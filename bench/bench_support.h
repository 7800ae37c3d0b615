#pragma once
// What the benchmarks that drive the terminal backend share: an 80 x 25
// pseudo-terminal, a directory of their own, the wake-ups of a thread, and
// a main() that takes a run length in seconds.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_temp_dir.h"

namespace benchsupport {

// Waits up to waitMs for bytes from the far side of a terminal and adds
// them to into; how many came, -1 when that side is closed.
inline ssize_t ReadTerminal(int fd, int waitMs, std::string& into) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, waitMs) <= 0) return 0;
    char buf[4096];
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n > 0) into.append(buf, static_cast<size_t>(n));
    return n > 0 ? n : -1;
}

// How often a thread of this process has gone to sleep and woken again
// (its voluntary context switches).
inline long WakeUpsOfThread(long tid) {
    std::ifstream in("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::atol(line.c_str() + 24);
    return -1;
}

// Opens an 80 x 25 pseudo-terminal; the master side reads without blocking.
inline bool OpenScreenPty(int& master, int& slave) {
    struct winsize ws {};
    ws.ws_col = 80;
    ws.ws_row = 25;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) return false;
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    return true;
}

// Runs the registered benchmarks; "--<name>=N" sets seconds (at least 1).
inline int RunBenchmarks(int argc, char** argv, const char* flag, int& seconds) {
    std::vector<char*> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            seconds = std::max(1, std::atoi(argv[i] + std::strlen(flag)));
        else
            args.push_back(argv[i]);
    }
    int n = static_cast<int>(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchsupport
