#include "platform/machine.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace platform {

namespace {
// Empty reads that answer at once after a read that found something: more
// than one pass of any loop makes (a dialog reads the mouse twice and the
// keyboard once), so keys that came together drain without a wait, yet a
// loop that finds nothing (a drag loop reading only the mouse while keys
// are queued) still waits every few reads.
constexpr int kReadsWithoutWait = 4;
// A wait for input ends a millisecond after the moment it waits for.
constexpr int64_t kWakeMarginMicros = 1000;

std::vector<std::string> SplitBlanks(const std::string& s) {
    std::vector<std::string> out;
    std::istringstream in(s);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

using PrinterClock = std::chrono::steady_clock;

int MillisecondsLeft(PrinterClock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - PrinterClock::now());
    return static_cast<int>(std::clamp<int64_t>(left.count(), 0, 60 * 60 * 1000));
}

// Whether all the bytes went out before the deadline (a full disk, a closed
// pipe or a reader that takes nothing stops them). The descriptor is
// non-blocking, so a write never waits past the deadline.
bool WriteAll(int fd, const std::string& bytes, PrinterClock::time_point deadline) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{fd, POLLOUT, 0};
            const int wait = MillisecondsLeft(deadline);
            if (wait == 0) return false;
            if (::poll(&p, 1, wait) < 0 && errno != EINTR) return false;
            continue;
        }
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// The printer file opened for appending without waiting: a FIFO that nobody
// reads is not ready (ENXIO) instead of a wait without end.
int OpenPrinterFile(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
}

// The command's exit status when it ends before the deadline; otherwise it is
// stopped and the job counts as failed.
bool CommandEndsWell(pid_t pid, PrinterClock::time_point deadline) {
    int status = 0;
    for (;;) {
        const pid_t r = waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (r < 0 && errno != EINTR) return false;
        if (MillisecondsLeft(deadline) == 0) break;
        ::usleep(2000);
    }
    kill(pid, SIGKILL);
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return false;
}
}  // namespace

Machine::Machine(std::unique_ptr<Backend> backend, MachineSetup setup)
    : backend_(std::move(backend)), setup_(std::move(setup)), clock_(*backend_) {
    dos_ = std::make_unique<Dos>(setup_.startDir, setup_.env);
    backend_->attach(*this);
    takeClockOffset();
}

// NORVAN_CLOCK_OFFSET: whole seconds, within what puts the DOS date between
// 1980 and 2099. Anything else leaves the clock on host time.
void Machine::takeClockOffset() {
    const auto text = env("NORVAN_CLOCK_OFFSET");
    if (!text || text->empty()) return;
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text->c_str(), &end, 10);
    if (end == text->c_str() || *end != '\0' || errno == ERANGE) {
        consoleLine("NORVAN_CLOCK_OFFSET ignored: " + *text + " is not a number of seconds");
        return;
    }
    if (!clock_.setOffsetSeconds(v))
        consoleLine("NORVAN_CLOCK_OFFSET ignored: " + *text +
                    " seconds put the date outside 1980 to 2099");
}

Machine::~Machine() {
    printerEndJob();
    restoreTerminal();
}

void Machine::awaitInput() {
    if (emptyReads_ < kReadsWithoutWait) {
        ++emptyReads_;
        backend_->waitForInput(0);
        return;
    }
    int64_t us = clock_.microsToNextSecond();
    if (clock_.takeTicksWatched()) us = std::min(us, clock_.microsToNextTick());
    backend_->waitForInput(static_cast<int>((us + kWakeMarginMicros + 999) / 1000));
    // Whatever ended the wait, the loop goes round once to look at it.
    emptyReads_ = 0;
}

std::optional<DosKey> Machine::readKeyNoWait() {
    clock_.inputRead();
    if (!keyboard_.hasPending()) awaitInput();
    const size_t queued = keyboard_.pendingCount();
    std::optional<DosKey> k = keyboard_.readNoWait();
    if (keyboard_.pendingCount() < queued) inputTaken();
    return k;
}

DosKey Machine::readKey() {
    for (;;) {
        if (auto k = readKeyNoWait()) return *k;
    }
}

bool Machine::keyWaiting() {
    clock_.inputRead();
    if (!keyboard_.hasPending()) awaitInput();
    const size_t queued = keyboard_.pendingCount();
    const bool waiting = keyboard_.peek().has_value();
    if (waiting || keyboard_.pendingCount() < queued) inputTaken();
    return waiting;
}

void Machine::mouseCall(MouseRegs& r) {
    if (r.ax != 3 || !mouse_.installed()) {
        mouse_.call(r);
        return;
    }
    clock_.inputRead();
    if (!mouse_.hasPending()) awaitInput();
    const size_t queued = mouse_.pendingCount();
    mouse_.call(r);
    if (mouse_.pendingCount() < queued) inputTaken();
}

void Machine::tone(int frequency, double ticks, bool ring) {
    toneLog_.push_back(ToneRecord{ToneRecord::Kind::Tone, frequency, ticks});
    if (ring) backend_->bell();
}

void Machine::beep() {
    toneLog_.push_back(ToneRecord{ToneRecord::Kind::Beep, 800, 0});
    backend_->bell();
}

void Machine::chime() {
    toneLog_.push_back(ToneRecord{ToneRecord::Kind::Chime, 2501, 0});
    backend_->bell();
}

uint8_t Machine::printerStatus(int printer) {
    if (printer != 1) return 0x01;
    auto target = env("NORVAN_PRINTER");
    if (!target || target->empty()) return 0x01;  // time-out: no printer set up
    if ((*target)[0] == '|') {
        auto words = SplitBlanks(target->substr(1));
        if (words.empty()) return 0x08;
        const std::string& cmd = words[0];
        if (cmd.find('/') != std::string::npos) return access(cmd.c_str(), X_OK) == 0 ? 0x90 : 0x08;
        std::string path = env("PATH").value_or("/usr/bin:/bin");
        std::istringstream in(path);
        std::string dir;
        while (std::getline(in, dir, ':')) {
            if (dir.empty()) continue;
            if (access((dir + "/" + cmd).c_str(), X_OK) == 0) return 0x90;
        }
        return 0x08;
    }
    int fd = OpenPrinterFile(*target);
    if (fd < 0) return 0x08;
    ::close(fd);
    return 0x90;
}

bool Machine::printerWrite(const std::string& bytes) {
    if (printerStatus(1) != 0x90) return false;
    printerJob_ += bytes;
    return true;
}

bool Machine::printerEndJob() {
    if (printerJob_.empty()) return true;
    std::string job;
    job.swap(printerJob_);
    auto target = env("NORVAN_PRINTER");
    if (!target || target->empty()) return false;
    const auto deadline = PrinterClock::now() + printerTimeLimit_;
    if ((*target)[0] != '|') {
        int fd = OpenPrinterFile(*target);
        if (fd < 0) return false;
        bool written = WriteAll(fd, job, deadline);
        ::close(fd);
        return written;
    }
    // A command, run without a shell, reading the job on its standard input.
    auto words = SplitBlanks(target->substr(1));
    if (words.empty()) return false;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return false;
    fcntl(fds[1], F_SETFL, fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    pid_t pid = fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    if (pid == 0) {
        dup2(fds[0], 0);
        int devnull = ::open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, 1);
            dup2(devnull, 2);
        }
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ::close(fds[0]);
    struct sigaction ign {}, old {};
    ign.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ign, &old);
    bool written = WriteAll(fds[1], job, deadline);
    ::close(fds[1]);
    sigaction(SIGPIPE, &old, nullptr);
    const bool ended = CommandEndsWell(pid, deadline);
    return written && ended;
}

std::string Machine::commandTail() const {
    std::string tail;
    for (size_t i = 0; i < setup_.args.size(); ++i) {
        if (i) tail += ' ';
        tail += setup_.args[i];
    }
    if (tail.size() > 126) tail.resize(126);
    return tail;
}

std::optional<std::string> Machine::env(const std::string& name) const {
    auto it = setup_.env.find(name);
    if (it == setup_.env.end()) return std::nullopt;
    return it->second;
}

std::string Machine::timerHandlerSignature() {
    if (residentOverride_) return *residentOverride_;
    std::string none(2, '\0');
    std::string dir = env("XDG_RUNTIME_DIR").value_or("/tmp");
    if (dir.empty()) dir = "/tmp";
    std::ifstream in(dir + "/chimetta.pid");
    if (!in) return none;
    std::string sig;
    long pid = 0;
    if (!(in >> sig >> pid) || sig.size() != 2 || pid <= 0) return none;
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno != EPERM) return none;
    return sig;
}

void Machine::consoleLine(const std::string& line) {
    consoleLog_.push_back(line);
    backend_->consoleLine(line);
}

void Machine::restoreTerminal() { backend_->restore(); }

}  // namespace platform
