// REFILER converting an address file of 10,000 old records, from the
// locator to the last console line.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/headless.h"
#include "refiler/address_converter.h"

namespace {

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
    std::random_device rd;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("nv_bench_refiler_" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    const std::string old = OldAddressFile(10000);
    for (auto _ : state) {
        state.PauseTiming();
        std::ofstream(dir / "NRVADRES.FIL", std::ios::binary | std::ios::trunc) << old;
        platform::HeadlessRig rig = platform::MakeHeadlessMachine(dir.string());
        state.ResumeTiming();
        if (refiler::ConvertAddressFile(*rig.machine) != 0) state.SkipWithError("conversion failed");
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_ConvertTenThousandRecords)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
