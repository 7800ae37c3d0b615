#pragma once
// What the benchmarks that drive the terminal backend share: an 80 x 25
// pseudo-terminal, and a main() that takes a run length in seconds.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pty.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace benchsupport {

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
