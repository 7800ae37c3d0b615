// The address book's exports of 500, 5,000 and 32,000 entries in each
// format, read from the address file as the commands read it, and the
// packing of a memo file of 2,000 memos of which half are freed.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "addressbook/address_file.h"
#include "addressbook/export_files.h"
#include "addressbook/memo_file.h"
#include "bench/bench_temp_dir.h"
#include "platform/headless.h"

namespace {

// Builds address and memo files in memory, puts them in a rig's temporary directory and times the
// exports and the packing through the machine's Dos. An export goes from the opened address file
// through a record reader to an EntrySource, from which the writer fetches its entries. This
// constant sizes both files of the packing benchmark, so that each entry has its memo.
constexpr int kMemos = 2000;

// A machine on a directory of its own, removed afterwards.
struct BenchRig {
    BenchRig() {
        auto backend = std::make_unique<platform::HeadlessBackend>(2026, 12, 30, 10, 0, 0);
        machine = std::make_unique<platform::Machine>(
            std::move(backend),
            platform::MachineSetup{dir.path(), {}, {}, "/usr/local/bin/norvan"});
    }
    ~BenchRig() {
        // The machine goes first, while its directory still exists; dir is destroyed after this
        // body.
        machine.reset();
    }
    platform::Dos& dos() { return machine->dos(); }

    benchsupport::TempDir dir;
    std::unique_ptr<platform::Machine> machine;
};

// Entries with every field filled; with memos, entry i owns memo i.
std::string AddressFile(int entries, bool memos) {
    std::string bytes;
    // Entries count from 1, as the memos in MemoFile do, so that i can serve as the memo pointer.
    // Field 2 of entry 7 reads "Field 2 of 7".
    for (int i = 1; i <= entries; ++i) {
        addressbook::AddressRecord r;
        for (int k = 1; k <= addressbook::ADDRESS_FIELD_COUNT; ++k)
            r.SetText(k, "Field " + std::to_string(k) + " of " + std::to_string(i));
        if (memos) r.MemoPresent = -1, r.MemoPointer = i;
        bytes += r.ToBytes();
    }
    return bytes;
}

// Memo i in use, or freed for every second one.
std::string MemoFile(int memos) {
    std::string bytes;
    for (int i = 1; i <= memos; ++i) {
        addressbook::MemoRecord m;
        // Even numbers are freed: of 2000 memos, 2, 4 and so on to 2000, which makes 1000.
        m.Status = i % 2 == 0 ? addressbook::MEMO_FREED : addressbook::MEMO_IN_USE;
        m.Link = i;
        m.Lines[0] = addressbook::FitMemoLine("Memo " + std::to_string(i));
        bytes += m.ToBytes();
    }
    return bytes;
}

// Unscoped, so that the names convert to the integers that ArgsProduct takes and state.range(0)
// gives back to the switch.
enum Format { Dbase, Lotus, Merge, Text };

void BM_Export(benchmark::State& state) {
    BenchRig rig;
    rig.dir.write("NRVADRES.FIL", AddressFile(static_cast<int>(state.range(1)), false));
    addressbook::LineExport how;
    // Three slots are numbered 1 to 3, and count has to agree with them.
    how.order[0] = 1, how.order[1] = 2, how.order[5] = 3, how.count = 3;
    how.filter = std::string(20, ' ');
    for (auto _ : state) {
        // Opened inside the loop, so opening and reading count towards each export's time.
        addressbook::AddressFile file = addressbook::AddressFile::Open(rig.dos(), "NRVADRES.FIL");
        addressbook::AddressRecordReader records(file, file.Count());
        // The lambda holds records by reference, so the reader must outlive entries; both last
        // until the end of the pass.
        const addressbook::EntrySource entries{
            records.Count(), [&records](int32_t r) { return records.Record(r); }};
        switch (state.range(0)) {
        case Dbase:
            addressbook::WriteDbaseFile(rig.dos(), "MAILMERG.DBF", entries, {2026, 12, 30, 3});
            break;
        case Lotus: addressbook::WriteLotusFile(rig.dos(), "MAILMERG.WK1", entries); break;
        case Merge: addressbook::WriteLineFile(rig.dos(), "MERGE.WP", entries, how); break;
        default: {
            // A copy, so that the ascii setting stays out of how, which every pass shares.
            addressbook::LineExport text = how;
            text.ascii = true;
            addressbook::WriteLineFile(rig.dos(), "MAILMERG.ASC", entries, text);
        }
        }
    }
}
// Four formats by three sizes give twelve runs, with the format as range(0) and the entries as
// range(1).
BENCHMARK(BM_Export)
    ->ArgNames({"format", "entries"})
    ->ArgsProduct({{Dbase, Lotus, Merge, Text}, {500, 5000, 32000}})
    ->Unit(benchmark::kMillisecond);

void BM_PackMemoFile2000HalfFreed(benchmark::State& state) {
    BenchRig rig;
    const std::string addresses = AddressFile(kMemos, true), memos = MemoFile(kMemos);
    for (auto _ : state) {
        state.PauseTiming();
        // Packing works on both files, so both are put back together; a restored memo file beside
        // an already packed address file would no longer match it.
        rig.dir.write("NRVADRES.FIL", addresses);
        rig.dir.write("NRVMEMO.FIL", memos);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            addressbook::PackMemoRecords(rig.dos(), "NRVADRES.FIL", "NRVMEMO.FIL"));
    }
}
BENCHMARK(BM_PackMemoFile2000HalfFreed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
