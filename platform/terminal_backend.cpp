#include "platform/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/cp437.h"
#include "platform/machine.h"

namespace platform {

namespace {

constexpr int64_t kFlushIntervalMicros = 1000000 / 60;
// Whether the terminal speaks the kitty keyboard protocol: it answers
// "CSI ? u" (every terminal answers the device-attributes query after it).
// Nobody waits for the answer; the decoder sees it whenever it comes.
constexpr const char* kKittyQuery = "\x1b[?u\x1b[c";

// ---- What the signal handlers need to put the terminal back ----
// File-static because a handler has nothing else to reach; written only by
// the live backend, read by the handlers with write(2) and tcsetattr(3) alone.
struct RestoreState {
    volatile sig_atomic_t rawActive = 0;     // termios of ttyFd changed
    volatile sig_atomic_t screenActive = 0;  // the escape modes below entered
    volatile sig_atomic_t resized = 0;       // SIGWINCH seen
    volatile sig_atomic_t redraw = 0;        // resumed: everything must be sent again
    volatile sig_atomic_t leftForStop = 0;   // a stop left the full-screen modes
    int ttyFd = -1;
    int outFd = -1;
    struct termios saved {};
    struct termios raw {};
    char enter[256] = {};
    size_t enterLen = 0;
    char leave[256] = {};
    size_t leaveLen = 0;
    // Console lines held while the full screen is shown, as they will be
    // printed, so that an ending signal still leaves them on the normal screen.
    int consoleFd = -1;
    char kept[4096] = {};
    volatile sig_atomic_t keptLen = 0;
};
RestoreState g_state;
TerminalBackend* g_live = nullptr;

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGTSTP, SIGCONT, SIGWINCH};
struct sigaction g_oldActions[sizeof kSignals / sizeof kSignals[0]];
bool g_handlersInstalled = false;
std::terminate_handler g_oldTerminate = nullptr;

void WriteRaw(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return;
        p += w;
        n -= static_cast<size_t>(w);
    }
}

// Async-signal-safe: leave the full screen and the raw mode.
void LeaveTerminal() {
    int saved = errno;
    if (g_state.screenActive) WriteRaw(g_state.outFd, g_state.leave, g_state.leaveLen);
    if (g_state.rawActive) tcsetattr(g_state.ttyFd, TCSAFLUSH, &g_state.saved);
    errno = saved;
}

// Async-signal-safe: take the terminal again after a stop (or a stop that
// did not happen). The full-screen modes are entered again only when the
// stop left them, so a second call, or a resume from a stop nobody asked
// this program about, sends them once at most.
void ReenterTerminal() {
    int saved = errno;
    if (g_state.rawActive) tcsetattr(g_state.ttyFd, TCSANOW, &g_state.raw);
    if (g_state.screenActive && g_state.leftForStop)
        WriteRaw(g_state.outFd, g_state.enter, g_state.enterLen);
    g_state.leftForStop = 0;
    g_state.redraw = 1;
    errno = saved;
}

[[noreturn]] void OnEndSignal(int sig) {
    LeaveTerminal();
    if (g_state.keptLen > 0)
        WriteRaw(g_state.consoleFd, g_state.kept, static_cast<size_t>(g_state.keptLen));
    _exit(128 + sig);
}

void OnStopSignal(int) {
    LeaveTerminal();
    g_state.leftForStop = 1;
    // Stop for real with the default action, then come back here. Without
    // job control (an orphaned process group) the system discards the stop
    // and no resume follows: the terminal is taken back here either way.
    struct sigaction dfl {}, mine {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &mine);
    raise(SIGTSTP);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);  // the stop happens here
    sigaction(SIGTSTP, &mine, nullptr);
    ReenterTerminal();
}

void OnContinueSignal(int) { ReenterTerminal(); }

void OnResizeSignal(int) { g_state.resized = 1; }

void InstallHandlers() {
    if (g_handlersInstalled) return;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) {
        int sig = kSignals[i];
        struct sigaction sa {};
        sigemptyset(&sa.sa_mask);
        for (int other : kSignals) sigaddset(&sa.sa_mask, other);
        sa.sa_flags = SA_RESTART;
        switch (sig) {
            case SIGTSTP: sa.sa_handler = OnStopSignal; break;
            case SIGCONT: sa.sa_handler = OnContinueSignal; break;
            case SIGWINCH: sa.sa_handler = OnResizeSignal; break;
            default: sa.sa_handler = OnEndSignal; break;
        }
        sigaction(sig, &sa, &g_oldActions[i]);
    }
    g_handlersInstalled = true;
}

void UninstallHandlers() {
    if (!g_handlersInstalled) return;
    for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
        sigaction(kSignals[i], &g_oldActions[i], nullptr);
    g_handlersInstalled = false;
}

void RestoreAtExit() {
    if (g_live)
        g_live->restore();
    else
        LeaveTerminal();
}

void RestoreOnTerminate() {
    RestoreAtExit();
    if (g_oldTerminate) g_oldTerminate();
    std::abort();
}

void CopyInto(char* dst, size_t cap, size_t& len, const std::string& s) {
    len = std::min(s.size(), cap);
    std::memcpy(dst, s.data(), len);
}

int64_t MicrosOf(clockid_t id) {
    struct timespec ts {};
    clock_gettime(id, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

void SleepFor(int64_t us) {
    if (us <= 0) return;
    struct timespec ts {};
    ts.tv_sec = static_cast<time_t>(us / 1000000);
    ts.tv_nsec = static_cast<long>(us % 1000000) * 1000;
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

bool StartsWith(const std::string& s, const char* prefix) {
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

// Terminals known to report the mouse in the SGR encoding.
bool MouseCapable(const std::string& term) {
    static const char* const kPrefixes[] = {"xterm", "screen", "tmux", "rxvt", "alacritty",
                                            "kitty", "foot", "wezterm", "vte", "konsole",
                                            "gnome", "putty", "st-", "mlterm", "contour"};
    if (term == "st") return true;
    for (const char* p : kPrefixes)
        if (StartsWith(term, p)) return true;
    return false;
}

// Terminals with fewer than eight colours.
bool Monochrome(const std::string& term) {
    return term.empty() || term == "dumb" || StartsWith(term, "vt") ||
           (term.size() > 2 && term.compare(term.size() - 2, 2, "-m") == 0) ||
           (term.size() > 5 && term.compare(term.size() - 5, 5, "-mono") == 0);
}

}  // namespace

TerminalBackend::TerminalBackend(int inFd, int screenFd, int consoleFd, int ownFd)
    : in_(inFd), out_(screenFd), console_(consoleFd), own_(ownFd) {
    inIsTty_ = isatty(in_) == 1;
    screenIsTty_ = isatty(out_) == 1;
    tzset();  // localtime_r needs the time zone read once
    g_live = this;
    static bool atexitInstalled = false;
    if (!atexitInstalled) {
        std::atexit(RestoreAtExit);
        atexitInstalled = true;
    }
    g_oldTerminate = std::set_terminate(RestoreOnTerminate);
}

TerminalBackend::~TerminalBackend() {
    restore();
    UninstallHandlers();
    std::set_terminate(g_oldTerminate);
    g_oldTerminate = nullptr;
    if (g_live == this) g_live = nullptr;
    if (own_ >= 0) ::close(own_);
}

void TerminalBackend::attach(Machine& m) {
    Backend::attach(m);
    std::string term = m.env("TERM").value_or("");
    std::string video = m.env("NORVAN_VIDEO").value_or("");
    if (video == "8") {
        m.screen().setVideoMode(7);
        m.screen().setAdapterKind(8);
    } else if (video == "7" || Monochrome(term)) {
        m.screen().setVideoMode(7);
        m.screen().setAdapterKind(7);
    } else {
        m.screen().setVideoMode(3);
        m.screen().setAdapterKind(3);
    }
    wantMouse_ = MouseCapable(term) && m.env("NORVAN_MOUSE") != "0";
    m.mouseDriver().setInstalled(wantMouse_);
    shownGeneration_ = m.screen().generation();
}

// ---- Clock ----

int64_t TerminalBackend::monotonicMicros() { return MicrosOf(CLOCK_MONOTONIC); }

int64_t TerminalBackend::wallMicros() { return MicrosOf(CLOCK_REALTIME); }

HostTime TerminalBackend::localTime(int64_t epochSeconds) {
    time_t t = static_cast<time_t>(epochSeconds);
    struct tm tm {};
    localtime_r(&t, &tm);
    return HostTimeOf(tm);
}

int64_t TerminalBackend::fromLocalTime(int year, int month, int day, int hour, int minute,
                                       int second) {
    std::tm tm = BrokenDownTime(year, month, day, hour, minute, second);
    return static_cast<int64_t>(mktime(&tm));
}

// ---- Terminal modes ----

void TerminalBackend::enterRaw() {
    if (raw_ || !inIsTty_) return;
    if (tcgetattr(in_, &saved_) != 0) {
        inIsTty_ = false;
        return;
    }
    struct termios raw = saved_;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    InstallHandlers();
    g_state.ttyFd = in_;
    g_state.saved = saved_;
    g_state.raw = raw;
    g_state.rawActive = 1;
    tcsetattr(in_, TCSANOW, &raw);
    raw_ = true;
}

// The sequences that take the terminal into full-screen mode and back, kept
// where the signal handlers find them.
void TerminalBackend::publishModes() {
    std::string enter = "\x1b[?1049h";
    std::string leave = "\x1b[0m";
    if (kitty_) {
        enter += KeyDecoder::KittyEnable();
        leave += KeyDecoder::KittyDisable();  // before leaving: each screen has its own
    }
    if (wantMouse_) {
        enter += KeyDecoder::MouseEnable();
        leave += KeyDecoder::MouseDisable();
    }
    leave += "\x1b[0 q\x1b[?25h\x1b[?1049l";
    g_state.screenActive = 0;
    CopyInto(g_state.enter, sizeof g_state.enter, g_state.enterLen, enter);
    CopyInto(g_state.leave, sizeof g_state.leave, g_state.leaveLen, leave);
    g_state.outFd = out_;
    g_state.screenActive = 1;
}

void TerminalBackend::enterFullScreen(std::string& out) {
    enterRaw();
    InstallHandlers();
    publishModes();
    out.append(g_state.enter, g_state.enterLen);
    fullScreen_ = true;
    redrawAll_ = true;
    readTerminalSize();
}

void TerminalBackend::readTerminalSize() {
    struct winsize ws {};
    if (ioctl(out_, TIOCGWINSZ, &ws) == 0 || ioctl(in_, TIOCGWINSZ, &ws) == 0) {
        if (ws.ws_col > 0 && ws.ws_row > 0) {
            cols_ = ws.ws_col;
            rows_ = ws.ws_row;
        }
    }
}

// ---- Screen ----

void TerminalBackend::flushNow() {
    if (g_state.resized || g_state.redraw) {
        g_state.resized = 0;
        g_state.redraw = 0;
        readTerminalSize();
        redrawAll_ = true;
    }
    const Screen& screen = machine_->screen();
    if (!fullScreen_ && !somethingToShow()) return;
    std::string out;
    if (!fullScreen_) enterFullScreen(out);
    if (cols_ < Screen::kCols || rows_ < Screen::kRows) {
        if (!tooSmall_ || redrawAll_ || shownCols_ != cols_ || shownRows_ != rows_) {
            out += "\x1b[0m\x1b[2J\x1b[H\x1b[?25l";
            out += "Norvane needs a terminal of at least 80 x 25 (now " + std::to_string(cols_) +
                   "x" + std::to_string(rows_) + ")";
            shownCols_ = cols_;
            shownRows_ = rows_;
        }
        tooSmall_ = true;
        renderer_.invalidate();
    } else {
        bool full = redrawAll_ || tooSmall_;
        tooSmall_ = false;
        if (full || screen.generation() != shownGeneration_) out += renderer_.render(screen, full);
    }
    redrawAll_ = false;
    dirty_ = false;
    shownGeneration_ = screen.generation();
    lastFlush_ = monotonicMicros();
    // The first full-screen frame carries the keyboard query.
    if (fullScreen_ && !kittyAsked_ && inIsTty_) out += kKittyQuery;
    kittyAsked_ = kittyAsked_ || fullScreen_;
    if (!out.empty()) writeAll(out_, out);
}

// Full-screen mode waits for a cell that is not the blank of a fresh screen,
// so a program that only prints console lines never switches screens.
bool TerminalBackend::somethingToShow() {
    const Screen& screen = machine_->screen();
    if (screen.generation() == shownGeneration_) return false;
    shownGeneration_ = screen.generation();
    for (const Cell& c : screen.cells())
        if (!(c == Cell{})) return true;
    return false;
}

// Whether the terminal lags behind the screen model. A screen written
// over with what it already showed (a clock text rewritten with the same
// time, a cursor moved away and back) is not a change: it would wake the
// program for a flush that sends nothing.
bool TerminalBackend::somethingToFlush() {
    if (redrawAll_ || g_state.resized || g_state.redraw) return true;
    const Screen& screen = machine_->screen();
    if (!dirty_ && screen.generation() == shownGeneration_) return false;
    if (fullScreen_ && (tooSmall_ || !renderer_.wouldSend(screen))) {
        dirty_ = false;
        shownGeneration_ = screen.generation();
        return false;
    }
    return true;
}

void TerminalBackend::flush() {
    if (monotonicMicros() - lastFlush_ < kFlushIntervalMicros) {
        dirty_ = true;
        return;
    }
    flushNow();
}

// ---- Input ----

void TerminalBackend::pushDecoded(const DecodedInput& in) {
    if (in.keyboardQueryAnswered && !kitty_ && fullScreen_) {
        kitty_ = true;
        writeAll(out_, KeyDecoder::KittyEnable());
        publishModes();
    }
    for (const KeyEvent& k : in.keys) machine_->keyboardModel().push(k);
    for (const MouseEvent& e : in.mouse) machine_->mouseDriver().push(e);
}

void TerminalBackend::feed(const std::string& bytes) {
    DecodedInput got;
    decoder_.feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), monotonicMicros(),
                  got);
    pushDecoded(got);
}

void TerminalBackend::waitForInput(int timeoutMs) {
    enterRaw();
    int64_t now = monotonicMicros();
    // Flush before blocking; within the rate limit's interval the wait is cut
    // short so the screen follows at the next opening.
    bool changed = somethingToFlush();
    int64_t waitUs = static_cast<int64_t>(std::max(timeoutMs, 0)) * 1000;
    if (changed) {
        int64_t opening = lastFlush_ + kFlushIntervalMicros;
        if (now >= opening) {
            flushNow();
            changed = false;
        } else {
            waitUs = std::min(waitUs, opening - now);
        }
    }
    now = monotonicMicros();
    if (auto deadline = decoder_.pendingDeadline(); deadline >= 0)
        waitUs = std::min(waitUs, std::max<int64_t>(deadline - now, 0));

    struct pollfd p {in_, POLLIN, 0};
    int r = poll(&p, 1, static_cast<int>((waitUs + 999) / 1000));
    if (r > 0) {
        ssize_t n = 0;
        if (p.revents & POLLIN) {
            char buf[4096];
            n = ::read(in_, buf, sizeof buf);
            if (n > 0) feed(std::string(buf, static_cast<size_t>(n)));
            if (n == 0 && !inIsTty_) terminalGone();  // a closed pipe or file
            if (n < 0 && errno != EINTR && errno != EAGAIN) terminalGone();
        }
        // A hung-up terminal stays readable with nothing to read.
        if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) && n <= 0) terminalGone();
    }
    if (auto deadline = decoder_.pendingDeadline(); deadline >= 0 && monotonicMicros() >= deadline) {
        DecodedInput got;
        decoder_.timeout(monotonicMicros(), got);
        pushDecoded(got);
    }
    if (changed && monotonicMicros() - lastFlush_ >= kFlushIntervalMicros) flushNow();
}

void TerminalBackend::idle(int64_t micros) {
    flush();
    if (!raw_) {
        SleepFor(micros);
        return;
    }
    // Keys typed meanwhile are read as they come, so that an Esc followed by
    // a pause is told from Alt with the next key; they wait in the keyboard
    // buffer all the same.
    const int64_t end = monotonicMicros() + micros;
    for (int64_t left = micros; left > 0; left = end - monotonicMicros()) {
        if (left < 1000) {
            SleepFor(left);
            break;
        }
        waitForInput(static_cast<int>(left / 1000));
    }
}

// Nobody is left to type a key or to see the screen. The program ends as on
// SIGHUP: what it was doing stops where it stands, as a hang-up would stop
// it, and the data files are whole at every step.
void TerminalBackend::terminalGone() { OnEndSignal(SIGHUP); }

void TerminalBackend::bell() { writeAll(out_, "\a"); }

void TerminalBackend::consoleLine(const std::string& line) {
    std::string text;
    for (unsigned char c : line) text += Cp437ToUtf8(c);
    if (fullScreen_) {
        // A copy for the signal handlers: the bytes first, then the length.
        std::string printed = text + (isatty(console_) == 1 ? "\r\n" : "\n");
        size_t at = static_cast<size_t>(g_state.keptLen);
        if (at + printed.size() <= sizeof g_state.kept) {
            g_state.consoleFd = console_;
            std::memcpy(g_state.kept + at, printed.data(), printed.size());
            g_state.keptLen = static_cast<sig_atomic_t>(at + printed.size());
        }
        keptLines_.push_back(std::move(text));
        return;
    }
    text += isatty(console_) == 1 ? "\r\n" : "\n";
    writeAll(console_, text);
}

void TerminalBackend::restore() {
    if (fullScreen_) {
        g_state.screenActive = 0;
        writeAll(out_, std::string(g_state.leave, g_state.leaveLen));
        fullScreen_ = false;
        tooSmall_ = false;
        renderer_.invalidate();
    }
    if (raw_) {
        g_state.rawActive = 0;
        tcsetattr(in_, TCSAFLUSH, &saved_);
        raw_ = false;
    }
    g_state.keptLen = 0;
    if (!keptLines_.empty()) {
        std::string text;
        const char* eol = isatty(console_) == 1 ? "\r\n" : "\n";
        for (const std::string& l : keptLines_) text += l + eol;
        keptLines_.clear();
        writeAll(console_, text);
    }
}

void TerminalBackend::writeAll(int fd, const std::string& bytes) {
    const char* p = bytes.data();
    size_t n = bytes.size();
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && errno == EAGAIN) {
            struct pollfd pfd {fd, POLLOUT, 0};
            if (poll(&pfd, 1, 100) <= 0) return;
            continue;
        }
        if (w <= 0) return;  // the terminal is gone: nothing more to show
        p += w;
        n -= static_cast<size_t>(w);
    }
}

std::unique_ptr<TerminalBackend> MakeTerminalBackend() {
    int screen = STDOUT_FILENO, own = -1;
    if (isatty(STDOUT_FILENO) != 1) {
        int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
        if (fd >= 0) screen = own = fd;
    }
    return std::make_unique<TerminalBackend>(STDIN_FILENO, screen, STDOUT_FILENO, own);
}

}  // namespace platform
