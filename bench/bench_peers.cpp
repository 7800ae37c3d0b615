// NORVAN beside the terminal tools people use instead, side by side in one
// run, each started on a pseudo-terminal of its own (medians of 5):
//  - NORVAN's plain start to its first frame, and its boot report (Z3) to
//    the reporter on the screen, over 100 and 1,800 events; calcurse -d 4
//    and remind over the same events, to the end of their output;
//  - abook over the same entries as the address book's benchmarks: its
//    search to the last entry (from Enter to the screen), its CSV
//    conversion, and the peak memory of a session that loads and searches.
// A peer that is not installed is skipped; none of them is a dependency.

#include <benchmark/benchmark.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <ctime>
#include <random>
#include <initializer_list>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "bench/bench_diary_data.h"
#include "bench/bench_support.h"
#include "core/dates.h"
#include "diary/diary_file.h"

namespace {

using Clock = std::chrono::steady_clock;

// The pieces one after the other.
std::string Joined(std::initializer_list<std::string_view> pieces) {
    std::string out;
    for (std::string_view p : pieces) out.append(p);
    return out;
}

bool Installed(const std::string& path) { return ::access(path.c_str(), X_OK) == 0; }

using benchsupport::OffsetToTheDiarysDay;

// A program started on a fresh 80 x 25 pseudo-terminal in dir.
struct Started {
    pid_t pid = -1;
    int master = -1;
};
Started Start(const std::string& dir, const std::vector<std::string>& argv) {
    struct winsize ws {};
    ws.ws_col = 80;
    ws.ws_row = 25;
    Started s;
    s.pid = forkpty(&s.master, nullptr, nullptr, &ws);
    if (s.pid != 0) return s;
    if (chdir(dir.c_str()) != 0) _exit(126);
    std::vector<std::string> env = {"TERM=xterm", "PATH=/usr/bin:/bin", Joined({"HOME=", dir}),
                                    Joined({"NORVAN_CLOCK_OFFSET=",
                                            std::to_string(OffsetToTheDiarysDay())})};
    std::vector<char*> args, envp;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    execve(args[0], args.data(), envp.data());
    _exit(127);
}

// Reads until the text shows (true) or the program ends or the time is up.
bool ReadUntil(int master, const std::string& text, Clock::time_point limit) {
    std::string seen;
    while (Clock::now() < limit) {
        if (benchsupport::ReadTerminal(master, 5, seen) < 0) return false;
        if (!text.empty() && seen.find(text) != std::string::npos) return true;
    }
    return false;
}

// Reads everything until the program closes its terminal; its exit status.
int ReadToTheEnd(const Started& s) {
    std::string seen;
    const auto limit = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < limit && benchsupport::ReadTerminal(s.master, 50, seen) >= 0) seen.clear();
    if (Clock::now() >= limit) ::kill(s.pid, SIGKILL);
    int status = 0;
    waitpid(s.pid, &status, 0);
    ::close(s.master);
    return status;
}

void Quiet(int master, int ms = 30) {
    std::string seen;
    while (benchsupport::ReadTerminal(master, ms, seen) > 0) seen.clear();
}

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void Medians(benchmark::State& state, std::vector<double>& times) {
    std::sort(times.begin(), times.end());
    if (!times.empty()) state.counters["median_ms"] = times[times.size() / 2] * 1e3;
}

// ---- The diary and its events for calcurse and remind ----

std::string Diary(int events) {
    return benchsupport::FullDiary().substr(0, static_cast<size_t>(events) * diary::DIARY_RECORD_LENGTH);
}

struct Event {
    int16_t year, month, day;
    std::string alarm, name;
    bool yearly;
};

std::vector<Event> EventsOf(const std::string& diaryBytes) {
    std::vector<Event> out;
    for (size_t at = 0; at + diary::DIARY_RECORD_LENGTH <= diaryBytes.size(); at += diary::DIARY_RECORD_LENGTH) {
        const diary::DiaryRecord r = diary::DiaryRecord::FromBytes(
            std::string_view(diaryBytes).substr(at, diary::DIARY_RECORD_LENGTH));
        Event e{};
        const core::Date d = core::DayNumberToDate(r.DayNumber());
        e.year = d.year;
        e.month = d.month;
        e.day = d.day;
        if (e.year == 2099) continue;  // pinboard notes have no date elsewhere
        e.alarm = r.AlarmTime == "00:00" ? "" : r.AlarmTime;
        e.name = toolkit::Trimmed(r.Name);
        e.yearly = r.Frequency == "J";
        out.push_back(e);
    }
    return out;
}

std::string CalcurseApts(const std::vector<Event>& events) {
    std::string out;
    char date[32];
    for (const Event& e : events) {
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", e.month, e.day, e.year);
        const std::string_view every = e.yearly ? "{1Y} " : "";
        if (e.alarm.empty())
            out += Joined({date, " [1] ", every, e.name, "\n"});
        else
            out += Joined({date, " @ ", e.alarm, " -> ", date, " @ ", e.alarm, " ", every, "|",
                           e.name, "\n"});
    }
    return out;
}

std::string RemindFile(const std::vector<Event>& events) {
    static const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string out;
    for (const Event& e : events) {
        out += Joined({"REM ", months[e.month - 1], " ", std::to_string(e.day)});
        if (!e.yearly) out += Joined({" ", std::to_string(e.year)});
        if (!e.alarm.empty()) out += Joined({" AT ", e.alarm});
        out += Joined({" MSG ", e.name, "\n"});
    }
    return out;
}

constexpr int kRuns = 5;

// NORVAN without options, to the about box of its first frame.
void BM_NorvanPlainStart(benchmark::State& state) {
    benchsupport::TempDir dir;
    dir.write("NORVAN.FIL", Diary(static_cast<int>(state.range(0))));
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Started s = Start(dir.path(), {std::string(NORVAN_BINARY_DIR) + "/norvan"});
        const bool shown = ReadUntil(s.master, "Manager", t0 + std::chrono::seconds(5));
        const double t = Since(t0);
        ::kill(s.pid, SIGTERM);
        ReadToTheEnd(s);
        if (!shown) state.SkipWithError("no first frame");
        times.push_back(t);
        state.SetIterationTime(t);
    }
    Medians(state, times);
}
BENCHMARK(BM_NorvanPlainStart)->ArgName("events")->Arg(100)->Arg(1800)->Iterations(kRuns)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

// NORVAN Z3, to the reporter on the screen.
void BM_NorvanBootReport(benchmark::State& state) {
    benchsupport::TempDir dir;
    dir.write("NORVAN.FIL", Diary(static_cast<int>(state.range(0))));
    std::vector<double> times;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        Started s = Start(dir.path(), {std::string(NORVAN_BINARY_DIR) + "/norvan", "Z3"});
        const bool shown = ReadUntil(s.master, "REPORTER", t0 + std::chrono::seconds(5));
        const double t = Since(t0);
        (void)!::write(s.master, "\r", 1);
        ReadToTheEnd(s);
        if (!shown) state.SkipWithError("no reporter");
        times.push_back(t);
        state.SetIterationTime(t);
    }
    Medians(state, times);
}
BENCHMARK(BM_NorvanBootReport)->ArgName("events")->Arg(100)->Arg(1800)->Iterations(kRuns)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

// A peer run to its end on the terminal; beforeEach (untimed) readies a run.
void RunToTheEnd(benchmark::State& state, const std::string& dir, const std::vector<std::string>& argv,
                 const std::function<void()>& beforeEach = {}) {
    std::vector<double> times;
    for (auto _ : state) {
        if (beforeEach) beforeEach();
        const auto t0 = Clock::now();
        const Started s = Start(dir, argv);
        const int status = ReadToTheEnd(s);
        const double t = Since(t0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError(("the peer failed, status " + std::to_string(status)).c_str());
        times.push_back(t);
        state.SetIterationTime(t);
    }
    Medians(state, times);
}

void BM_CalcurseFourDays(benchmark::State& state) {
    if (!Installed("/usr/bin/calcurse")) return state.SkipWithError("calcurse is not installed");
    benchsupport::TempDir dir;
    dir.write("apts", CalcurseApts(EventsOf(Diary(static_cast<int>(state.range(0))))));
    dir.write("todo", "");
    RunToTheEnd(state, dir.path(), {"/usr/bin/calcurse", "-D", dir.path(), "-d", "4"});
}
BENCHMARK(BM_CalcurseFourDays)->ArgName("events")->Arg(100)->Arg(1800)->Iterations(kRuns)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Remind(benchmark::State& state) {
    if (!Installed("/usr/bin/remind")) return state.SkipWithError("remind is not installed");
    benchsupport::TempDir dir;
    dir.write("reminders", RemindFile(EventsOf(Diary(static_cast<int>(state.range(0))))));
    RunToTheEnd(state, dir.path(), {"/usr/bin/remind", dir.path() + "/reminders", "30", "Dec", "2026"});
}
BENCHMARK(BM_Remind)->ArgName("events")->Arg(100)->Arg(1800)->Iterations(kRuns)
    ->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- abook over the address book's entries ----

// The entries of the address book's benchmarks (bench_addressbook.cpp), in
// abook's file; only the last is called Quintus.
std::string AbookFile(int entries) {
    std::mt19937 rng(5000);
    const char* names[] = {"Smith", "Jones", "Miller", "Baker", "Lee", "Carter", "Fox", "Abel"};
    const char* cities[] = {"London", "Oslo", "Paris", "York", "Rome"};
    std::uniform_int_distribution<int> pick(0, 7), number(0, 99999);
    std::string out = "[format]\nprogram=abook\nversion=0.6.1\n\n";
    for (int i = 0; i < entries; ++i) {
        const std::string first =
            i == entries - 1 ? "Quintus" : Joined({"Ann", std::to_string(number(rng))});
        const std::string name = Joined({names[pick(rng)], std::to_string(number(rng) % 50)});
        const std::string city = cities[pick(rng) % 5];
        const std::string phone = std::to_string(number(rng));
        out += Joined({"[", std::to_string(i), "]\nname=", first, " ", name, "\ncity=", city,
                       "\nphone=", phone, "\n\n"});
    }
    return out;
}

// abook's search for the last entry: from Enter on "Search for:" to the
// screen with the entry found.
void BM_AbookSearchToTheLastEntry(benchmark::State& state) {
    if (!Installed("/usr/bin/abook")) return state.SkipWithError("abook is not installed");
    benchsupport::TempDir dir;
    dir.write("addressbook", AbookFile(static_cast<int>(state.range(0))));
    std::vector<double> times;
    long peakKb = 0;
    for (auto _ : state) {
        Started s = Start(dir.path(), {"/usr/bin/abook", "--datafile", dir.path() + "/addressbook"});
        Quiet(s.master, 300);
        (void)!::write(s.master, "/", 1);
        Quiet(s.master, 100);
        (void)!::write(s.master, "Quintus", 7);
        Quiet(s.master, 100);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto t0 = Clock::now();
        (void)!::write(s.master, "\r", 1);
        ReadUntil(s.master, "Quintus", t0 + std::chrono::seconds(5));
        const double t = Since(t0);
        Quiet(s.master, 100);
        // Its own high-water mark, read while it runs: the rusage of a
        // child also holds what this process had before the child's exec.
        std::ifstream proc("/proc/" + std::to_string(s.pid) + "/status");
        for (std::string line; std::getline(proc, line);)
            if (line.rfind("VmHWM:", 0) == 0) peakKb = std::atol(line.c_str() + 6);
        (void)!::write(s.master, "Q", 1);  // quit without saving
        ReadToTheEnd(s);
        times.push_back(t);
        state.SetIterationTime(t);
    }
    Medians(state, times);
    state.counters["session_peak_MB"] = static_cast<double>(peakKb) / 1024.0;
}
BENCHMARK(BM_AbookSearchToTheLastEntry)->ArgName("entries")->Arg(500)->Arg(5000)->Arg(32000)
    ->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_AbookCsvConversion(benchmark::State& state) {
    if (!Installed("/usr/bin/abook")) return state.SkipWithError("abook is not installed");
    benchsupport::TempDir dir;
    dir.write("addressbook", AbookFile(static_cast<int>(state.range(0))));
    RunToTheEnd(state, dir.path(),
                {"/usr/bin/abook", "--convert", "--informat", "abook", "--infile",
                 dir.path() + "/addressbook", "--outformat", "csv", "--outfile",
                 dir.path() + "/out.csv"},
                // abook adds to an output file that is there and then fails.
                [&dir] { ::unlink((dir.path() + "/out.csv").c_str()); });
}
BENCHMARK(BM_AbookCsvConversion)->ArgName("entries")->Arg(500)->Arg(5000)->Arg(32000)
    ->Iterations(kRuns)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
