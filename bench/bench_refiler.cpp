// REFILER converting an address file of 10,000 old records, from the
// locator to the last console line.

#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_temp_dir.h"
#include "platform/headless.h"
#include "refiler/address_converter.h"

namespace {

// Builds old address records of 329 characters, padded with blanks, and times their conversion on
// a headless machine. Record 7 holds "First7" from position 0 and "Name number 7" from position
// 35.
std::string OldAddressFile(int records) {
    std::string bytes;
    for (int i = 0; i < records; ++i) {
        std::string r = "First" + std::to_string(i);
        r.resize(35, ' ');
        r += "Name number " + std::to_string(i);
        r.resize(329, ' ');
        bytes += r;
    }
    return bytes;
}

void BM_ConvertTenThousandRecords(benchmark::State& state) {
    const benchsupport::TempDir dir;
    const std::string old = OldAddressFile(10000);
    for (auto _ : state) {
        state.PauseTiming();
        // Each pass gets the old file back and a new machine, both untimed, since the conversion
        // works on the file under this name.
        dir.write("NRVADRES.FIL", old);
        platform::HeadlessRig rig = platform::MakeHeadlessMachine(dir.path());
        state.ResumeTiming();
        if (refiler::ConvertAddressFile(*rig.machine) != 0) state.SkipWithError("conversion failed");
    }
}
BENCHMARK(BM_ConvertTenThousandRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
