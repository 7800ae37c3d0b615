// The address book at 500, 5,000 and 32,000 entries: the sort on two
// fields, the String and Sound searches that scan to the last entry, the
// index list and the entry picked from it, and the browser's next entry
// (PgDn), the last four as the user feels them: from the key written on the
// far end of a pseudo-terminal to the screen coming back. And the peak
// memory of a session that opens the index, searches, sorts and exports.
//
//   bench_addressbook --session=DIR   (run by BM_SessionPeakMemory itself)

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <fstream>
#include <vector>
#include <algorithm>

#include "addressbook/address_book.h"
#include "addressbook/address_browser.h"
#include "addressbook/address_file.h"
#include "addressbook/address_search.h"
#include "addressbook/address_sort.h"
#include "addressbook/export_files.h"
#include "platform/headless.h"
#include "platform/terminal_backend.h"
#include "toolkit/toolkit.h"

namespace {

using namespace addressbook;

constexpr int kEntries = 5000;

// Entries in no order; no first name sounds like "Quintus", which only the
// last entry has.
std::string Entries(int entries = kEntries) {
    std::mt19937 rng(5000);
    const char* names[] = {"Smith", "Jones", "Miller", "Baker", "Lee", "Carter", "Fox", "Abel"};
    const char* cities[] = {"London", "Oslo", "Paris", "York", "Rome"};
    std::uniform_int_distribution<int> pick(0, 7), number(0, 99999);
    std::string bytes;
    for (int i = 0; i < entries; ++i) {
        AddressRecord r;
        r.SetText(FirstName, i == entries - 1 ? "Quintus" : "Ann" + std::to_string(number(rng)));
        r.SetText(Name, names[pick(rng)] + std::to_string(number(rng) % 50));
        r.SetText(MailCity, cities[pick(rng) % 5]);
        r.SetText(Phone1, std::to_string(number(rng)));
        bytes += r.ToBytes();
    }
    return bytes;
}

struct HeadlessBook {
    explicit HeadlessBook(int entries = kEntries) {
        auto b = std::make_unique<platform::HeadlessBackend>(2026, 12, 30, 10, 0, 0);
        b->setPollBudget(1L << 40);
        machine = std::make_unique<platform::Machine>(
            std::move(b), platform::MachineSetup{dir.path(), {}, {}, "/usr/local/bin/norvan"});
        tk = std::make_unique<toolkit::Toolkit>(*machine, shared);
        tk->window.ResetWindowTables();
        book = std::make_unique<AddressBook>(*tk);
        dir.write("NRVADRES.FIL", Entries(entries));
    }
    benchsupport::TempDir dir;
    std::unique_ptr<platform::Machine> machine;
    toolkit::SharedValues shared;
    std::unique_ptr<toolkit::Toolkit> tk;
    std::unique_ptr<AddressBook> book;
};

void BM_SortOnTwoFields(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    HeadlessBook h(n);
    const std::string bytes = Entries(n);
    core::FieldOrderList order{};
    order[Name - 1] = 1;
    order[FirstName - 1] = 2;
    for (auto _ : state) {
        state.PauseTiming();
        h.dir.write("NRVADRES.FIL", bytes);
        state.ResumeTiming();
        int16_t status = 7;
        SortAddressFile(*h.book, "NRVADRES.FIL", order, 2, 0, status);
        if (status != 0) state.SkipWithError("not sorted");
    }
}
BENCHMARK(BM_SortOnTwoFields)->ArgName("entries")->Arg(500)->Arg(5000)->Arg(32000)
    ->Unit(benchmark::kMillisecond);

// The scan alone, without the screen: arg 0 String, 1 Sound.
void BM_SearchScanToTheLastEntry(benchmark::State& state) {
    const int n = static_cast<int>(state.range(1));
    HeadlessBook h(n);
    SearchConditionList conditions;
    conditions[FirstName - 1] = "QUINTUS";
    const std::string_view kind = state.range(0) == 0 ? kStringSearch : kSoundSearch;
    for (auto _ : state) {
        int32_t current = 0;
        bool found = false, refind = false;
        FindAddress(*h.book, kind, "NRVADRES.FIL", conditions, n, current, found, refind);
        if (current != n) state.SkipWithError("not found at the last entry");
    }
}
BENCHMARK(BM_SearchScanToTheLastEntry)->ArgNames({"sound", "entries"})
    ->ArgsProduct({{0, 1}, {500, 5000, 32000}})->Unit(benchmark::kMillisecond);

// Waits for the program's output on the far end of the terminal; false when
// none comes within the time.
bool AwaitOutput(int master, int timeoutMs) {
    struct pollfd p {
        master, POLLIN, 0
    };
    return poll(&p, 1, timeoutMs) > 0 && (p.revents & POLLIN);
}

// Takes what the program shows until it has been quiet for a moment.
void DrainUntilQuiet(int master) {
    char buf[8192];
    while (AwaitOutput(master, 5))
        while (::read(master, buf, sizeof buf) > 0) {
        }
}

// The browser on a pseudo-terminal over an address file of n entries, run
// on a thread of its own; keys go in on the far end, and the time runs to
// the first bytes of the new screen coming back.
class PtyBrowser {
public:
    PtyBrowser(benchmark::State& state, int entries) : state_(state) {
        if (!benchsupport::OpenScreenPty(master_, slave_)) {
            state.SkipWithError("openpty failed");
            return;
        }
        dir_.write("NRVADRES.FIL", Entries(entries));
        platform::MachineSetup setup;
        setup.startDir = dir_.path();
        setup.env = {{"TERM", "xterm"}};
        machine_ = std::make_unique<platform::Machine>(
            std::make_unique<platform::TerminalBackend>(slave_, slave_, slave_), setup);
        tk_ = std::make_unique<toolkit::Toolkit>(*machine_, values_);
        tk_->window.ResetWindowTables();
        tk_->menu.ResetMenuTables();
        book_ = std::make_unique<AddressBook>(*tk_);
        browser_ = std::thread([this] {
            int16_t status = 7;
            BrowseAddresses(*book_, "NRVADRES.FIL", "NRVMEMO.FIL", status, kConsultMode);
        });
        DrainUntilQuiet(master_);
    }
    ~PtyBrowser() {
        if (!machine_) return;
        Keys("\x1b\x1b\x1b");
        browser_.join();
        machine_->restoreTerminal();
        ::close(slave_);
        ::close(master_);
    }
    bool ok() const { return machine_ != nullptr; }
    // Keys that are not timed, and the screen they bring taken in.
    void Keys(const std::string& keys) {
        if (::write(master_, keys.data(), keys.size()) < 0) state_.SkipWithError("no key written");
        AwaitOutput(master_, 2000);
        DrainUntilQuiet(master_);
    }
    // A timed key; the terminal sends at most 60 frames a second, so it
    // comes after that interval, as a user's would, and after the last
    // frame of the keys before it has come.
    double Timed(const std::string& key) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        DrainUntilQuiet(master_);
        const auto t0 = std::chrono::steady_clock::now();
        if (::write(master_, key.data(), key.size()) < 0) state_.SkipWithError("no key written");
        if (!AwaitOutput(master_, 5000)) state_.SkipWithError("the screen did not change");
        const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        DrainUntilQuiet(master_);
        times_.push_back(s);
        return s;
    }
    AddressBook& book() { return *book_; }
    // The median and the worst of the timed keys, in milliseconds.
    void Report() {
        if (times_.empty()) return;
        std::sort(times_.begin(), times_.end());
        state_.counters["median_ms"] = times_[times_.size() / 2] * 1e3;
        state_.counters["worst_ms"] = times_.back() * 1e3;
    }

private:
    benchmark::State& state_;
    int master_ = -1, slave_ = -1;
    benchsupport::TempDir dir_;
    std::unique_ptr<platform::Machine> machine_;
    toolkit::SharedValues values_;
    std::unique_ptr<toolkit::Toolkit> tk_;
    std::unique_ptr<AddressBook> book_;
    std::thread browser_;
    std::vector<double> times_;
};

const std::string kDown = "\x1b[B", kUp = "\x1b[A", kPgDn = "\x1b[6~", kPgUp = "\x1b[5~";

// The browser's next and previous entry: the keys alternate between PgDn
// and PgUp, so that every key changes the screen.
void BM_BrowserNextEntry(benchmark::State& state) {
    PtyBrowser b(state, kEntries);
    if (!b.ok()) return;
    b.Keys(kPgDn);  // the first PgDn shows record 1
    bool down = true;
    for (auto _ : state) {
        state.SetIterationTime(b.Timed(down ? kPgDn : kPgUp));
        down = !down;
    }
    b.Report();
}
BENCHMARK(BM_BrowserNextEntry)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

// A String (arg 0) or Sound (1) search for the first name of the last
// entry: from Enter on the search dialog's OK to the entry found on the
// screen, the dialog closed.
void BM_SearchToTheLastEntry(benchmark::State& state) {
    const int n = static_cast<int>(state.range(1));
    PtyBrowser b(state, n);
    if (!b.ok()) return;
    const bool sound = state.range(0) == 1;
    // The focus from Index down to the search button.
    b.Keys(sound ? kDown : kDown + kDown);
    for (auto _ : state) {
        b.Keys("\r");          // the search dialog, the focus on its first field
        b.Keys("Quintus" + kUp);  // the first name, and the focus on OK
        state.SetIterationTime(b.Timed("\r"));
        // A hit leaves the focus on Refind: back to the search button.
        b.Keys(sound ? kUp + kUp : kUp);
    }
    if (b.book().data.CurrentRecord.Text(FirstName).rfind("Quintus", 0) != 0)
        state.SkipWithError("not found at the last entry");
    b.Report();
}
BENCHMARK(BM_SearchToTheLastEntry)->ArgNames({"sound", "entries"})
    ->ArgsProduct({{0, 1}, {500, 5000, 32000}})->UseManualTime()->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// The index list: from Enter on the Index button to the list on the screen
// (arg 1 = 0), or from Enter in the list to the entry picked shown in the
// browser (arg 1 = 1).
void BM_IndexList(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool pick = state.range(1) == 1;
    PtyBrowser b(state, n);
    if (!b.ok()) return;
    for (auto _ : state) {
        if (pick) {
            b.Keys("\r");
            b.Keys(kPgDn);
            state.SetIterationTime(b.Timed("\r"));
        } else {
            state.SetIterationTime(b.Timed("\r"));
            b.Keys("\x1b");
        }
    }
    b.Report();
}
BENCHMARK(BM_IndexList)->ArgNames({"entries", "pick"})
    ->ArgsProduct({{500, 5000, 32000}, {0, 1}})->UseManualTime()->Iterations(15)
    ->Unit(benchmark::kMillisecond);

// ---- Peak memory of a session ----

// The session itself, in a process of its own: the index list opened and
// left, a Sound and a String search to the last entry, the sort on two
// fields, and the dBASE, Lotus and text exports.
int RunSession(const std::string& dir) {
    auto backend = std::make_unique<platform::HeadlessBackend>(2026, 12, 30, 10, 0, 0);
    platform::HeadlessBackend& keys = *backend;
    keys.setPollBudget(1L << 40);
    platform::Machine m(std::move(backend),
                        platform::MachineSetup{dir, {}, {}, "/usr/local/bin/norvan"});
    toolkit::SharedValues shared;
    toolkit::Toolkit tk(m, shared);
    tk.window.ResetWindowTables();
    AddressBook book(tk);
    platform::Dos& dos = m.dos();
    int32_t n = 0;
    {
        AddressFile f = AddressFile::Open(dos, "NRVADRES.FIL");
        n = f.Count();
    }
    keys.keys("End");
    keys.keys("Enter");
    if (PickFromAddressIndex(book, "NRVADRES.FIL", n) != n) return 2;
    SearchConditionList conditions;
    conditions[FirstName - 1] = "QUINTUS";
    for (std::string_view kind : {kSoundSearch, kStringSearch}) {
        int32_t current = 0;
        bool found = false, refind = false;
        FindAddress(book, kind, "NRVADRES.FIL", conditions, n, current, found, refind);
        if (current != n) return 3;
    }
    core::FieldOrderList order{};
    order[Name - 1] = 1;
    order[FirstName - 1] = 2;
    int16_t status = 7;
    SortAddressFile(book, "NRVADRES.FIL", order, 2, 0, status);
    if (status != 0) return 4;
    AddressFile f = AddressFile::Open(dos, "NRVADRES.FIL");
    for (int format = 0; format < 3; ++format) {
        AddressRecordReader records(f, f.Count());
        const EntrySource entries{records.Count(), [&records](int32_t r) { return records.Record(r); }};
        if (format == 0) WriteDbaseFile(dos, "MAILMERG.DBF", entries, {2026, 12, 30, 3});
        if (format == 1) WriteLotusFile(dos, "MAILMERG.WK1", entries);
        if (format == 2) {
            LineExport text;
            text.ascii = true;
            text.order[0] = 1, text.order[1] = 2, text.count = 2;
            WriteLineFile(dos, "MAILMERG.ASC", entries, text);
        }
    }
    // The session's own peak, as the kernel kept it for this program image.
    std::ifstream proc("/proc/self/status");
    std::ofstream peak(dir + "/PEAK.TXT");
    for (std::string line; std::getline(proc, line);)
        if (line.rfind("VmHWM:", 0) == 0) peak << std::atol(line.c_str() + 6) << "\n";
    return 0;
}

std::string g_self;

// The session's peak resident memory, in a fresh process of this program.
void BM_SessionPeakMemory(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    double peakMb = 0;
    for (auto _ : state) {
        benchsupport::TempDir dir;
        dir.write("NRVADRES.FIL", Entries(n));
        std::string arg = "--session=" + dir.path();
        char* argv[] = {g_self.data(), arg.data(), nullptr};
        pid_t pid = -1;
        if (posix_spawn(&pid, g_self.c_str(), nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("no session started");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("session failed");
        // Its own high-water mark: the rusage of a child also holds what
        // this process had before the child's exec.
        std::ifstream peak(dir.path() + "/PEAK.TXT");
        long kb = 0;
        peak >> kb;
        peakMb = static_cast<double>(kb) / 1024.0;
    }
    state.counters["peak_MB"] = peakMb;
}
BENCHMARK(BM_SessionPeakMemory)->ArgName("entries")->Arg(500)->Arg(5000)->Arg(32000)
    ->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    g_self = argv[0];
    if (argc == 2 && std::string(argv[1]).rfind("--session=", 0) == 0)
        return RunSession(std::string(argv[1]).substr(10));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
