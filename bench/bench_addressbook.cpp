// The address book with 5,000 entries: the sort on two fields, a Sound
// search that scans to the last entry, and the browser's next entry (PgDn)
// handled through the terminal backend on a pseudo-terminal.

#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "addressbook/address_book.h"
#include "addressbook/address_browser.h"
#include "addressbook/address_file.h"
#include "addressbook/address_search.h"
#include "addressbook/address_sort.h"
#include "platform/headless.h"
#include "platform/terminal_backend.h"
#include "toolkit/toolkit.h"

namespace {

using namespace addressbook;

constexpr int kEntries = 5000;

// 5,000 entries in no order; no first name sounds like "Quintus", which
// only the last entry has.
std::string Entries() {
    std::mt19937 rng(5000);
    const char* names[] = {"Smith", "Jones", "Miller", "Baker", "Lee", "Carter", "Fox", "Abel"};
    const char* cities[] = {"London", "Oslo", "Paris", "York", "Rome"};
    std::uniform_int_distribution<int> pick(0, 7), number(0, 99999);
    std::string bytes;
    for (int i = 0; i < kEntries; ++i) {
        AddressRecord r;
        r.SetText(FirstName, i == kEntries - 1 ? "Quintus" : "Ann" + std::to_string(number(rng)));
        r.SetText(Name, names[pick(rng)] + std::to_string(number(rng) % 50));
        r.SetText(MailCity, cities[pick(rng) % 5]);
        r.SetText(Phone1, std::to_string(number(rng)));
        bytes += r.ToBytes();
    }
    return bytes;
}

struct HeadlessBook {
    HeadlessBook() {
        auto b = std::make_unique<platform::HeadlessBackend>(2026, 12, 30, 10, 0, 0);
        b->setPollBudget(1L << 40);
        machine = std::make_unique<platform::Machine>(
            std::move(b), platform::MachineSetup{dir.path(), {}, {}, "/usr/local/bin/norvan"});
        tk = std::make_unique<toolkit::Toolkit>(*machine, shared);
        tk->window.ResetWindowTables();
        book = std::make_unique<AddressBook>(*tk);
        dir.write("NRVADRES.FIL", Entries());
    }
    benchsupport::TempDir dir;
    std::unique_ptr<platform::Machine> machine;
    toolkit::SharedValues shared;
    std::unique_ptr<toolkit::Toolkit> tk;
    std::unique_ptr<AddressBook> book;
};

void BM_SortOnTwoFields(benchmark::State& state) {
    HeadlessBook h;
    const std::string bytes = Entries();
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
BENCHMARK(BM_SortOnTwoFields)->Unit(benchmark::kMillisecond);

void BM_SoundSearchToTheLastEntry(benchmark::State& state) {
    HeadlessBook h;
    SearchConditionList conditions;
    conditions[FirstName - 1] = "QUINTUS";
    for (auto _ : state) {
        int32_t current = 0;
        bool found = false, refind = false;
        FindAddress(*h.book, kSoundSearch, "NRVADRES.FIL", conditions, kEntries, current, found, refind);
        if (current != kEntries) state.SkipWithError("not found at the last entry");
    }
}
BENCHMARK(BM_SoundSearchToTheLastEntry)->Unit(benchmark::kMillisecond);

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

// The browser's next and previous entry as the user feels it: from the key
// written on the far end of the terminal to the first bytes of the new
// screen coming back. The keys alternate between PgDn and PgUp, so that
// every key changes the screen, and come slower than the terminal's frame
// rate, so that the time is the key's own.
void BM_BrowserNextEntry(benchmark::State& state) {
    int master = -1, slave = -1;
    if (!benchsupport::OpenScreenPty(master, slave)) {
        state.SkipWithError("openpty failed");
        return;
    }
    benchsupport::TempDir dir;
    dir.write("NRVADRES.FIL", Entries());
    {
        platform::MachineSetup setup;
        setup.startDir = dir.path();
        setup.env = {{"TERM", "xterm"}};
        platform::Machine m(std::make_unique<platform::TerminalBackend>(slave, slave, slave), setup);
        toolkit::SharedValues values;
        toolkit::Toolkit tk(m, values);
        tk.window.ResetWindowTables();
        tk.menu.ResetMenuTables();
        AddressBook book(tk);
        std::thread browser([&] {
            int16_t status = 7;
            BrowseAddresses(book, "NRVADRES.FIL", "NRVMEMO.FIL", status, kConsultMode);
        });
        DrainUntilQuiet(master);
        // The first PgDn shows record 1.
        const std::string pgDn = "\x1b[6~", pgUp = "\x1b[5~";
        if (::write(master, pgDn.data(), pgDn.size()) < 0) state.SkipWithError("no key written");
        AwaitOutput(master, 1000);
        DrainUntilQuiet(master);
        bool down = true;
        double worst = 0;
        for (auto _ : state) {
            const std::string& key = down ? pgDn : pgUp;
            down = !down;
            const auto t0 = std::chrono::steady_clock::now();
            if (::write(master, key.data(), key.size()) < 0) state.SkipWithError("no key written");
            if (!AwaitOutput(master, 1000)) state.SkipWithError("the screen did not change");
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            worst = std::max(worst, s);
            state.SetIterationTime(s);
            DrainUntilQuiet(master);
            // The terminal sends at most 60 frames a second; the next key
            // comes after that interval, as a user's would.
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        state.counters["worst_ms"] = worst * 1e3;
        if (::write(master, "\x1b", 1) < 0) state.SkipWithError("no Esc written");
        browser.join();
        m.restoreTerminal();
    }
    ::close(slave);
    ::close(master);
}
BENCHMARK(BM_BrowserNextEntry)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
