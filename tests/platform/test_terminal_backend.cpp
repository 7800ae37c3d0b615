// The Terminal backend on a pseudo-terminal whose other side plays the
// terminal: it records what the program sends and answers the device queries.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/key_decoder.h"
#include "platform/machine.h"
#include "platform/terminal_backend.h"
#include "tests/support/test_support.h"

namespace platform {
namespace {

class FakeTerminal {
public:
    enum class Answers { AtOnce, Held };
    // kittyReply is what the terminal answers to "CSI ? u" (empty: nothing);
    // the answers to the queries come at once, or, held, when released.
    explicit FakeTerminal(std::string kittyReply = "", Answers answers = Answers::AtOnce)
        : kittyReply_(std::move(kittyReply)), held_(answers == Answers::Held) {
        struct winsize ws {};
        ws.ws_col = 80;
        ws.ws_row = 25;
        if (openpty(&master_, &slave_, nullptr, nullptr, &ws) != 0) throw std::runtime_error("openpty");
        reader_ = std::thread([this] { run(); });
    }
    ~FakeTerminal() {
        hangUp();
        ::close(slave_);
    }
    int slave() const { return slave_; }
    int master() const { return master_; }
    void type(const std::string& bytes) {
        std::lock_guard<std::mutex> lock(writeMutex_);
        if (master_ >= 0) (void)!::write(master_, bytes.data(), bytes.size());
    }
    std::string output() {
        std::lock_guard<std::mutex> lock(mutex_);
        return output_;
    }
    // Waits up to ten seconds for the program to have sent needle.
    bool waitFor(const std::string& needle) {
        return waitUntil([&] { return output().find(needle) != std::string::npos; });
    }
    // Waits up to ten seconds for the program to have sent more than count bytes.
    bool waitForMoreThan(size_t count) {
        return waitUntil([&] { return output().size() > count; });
    }
    // Held answers go out now.
    void releaseAnswers() { held_ = false; }
    bool answered() const { return answered_; }
    // Bytes typed that the program has not read yet.
    int unread() const {
        int n = 0;
        return ::ioctl(slave_, FIONREAD, &n) == 0 ? n : -1;
    }
    void hangUp() {
        stop_ = true;
        if (reader_.joinable()) reader_.join();
        std::lock_guard<std::mutex> lock(writeMutex_);
        if (master_ >= 0) ::close(master_);
        master_ = -1;
    }

private:
    template <class Done>
    bool waitUntil(Done done) {
        for (int i = 0; i < 1000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
    void run() {
        bool asked = false;
        while (!stop_) {
            struct pollfd p {master_, POLLIN, 0};
            if (poll(&p, 1, 5) > 0 && (p.revents & POLLIN)) {
                char buf[4096];
                ssize_t n = ::read(master_, buf, sizeof buf);
                std::lock_guard<std::mutex> lock(mutex_);
                if (n > 0) output_.append(buf, static_cast<size_t>(n));
                if (!asked && output_.find("\x1b[?u\x1b[c") != std::string::npos) asked = true;
            }
            if (asked && !answered_ && !held_) {
                std::string reply = kittyReply_ + "\x1b[?62;22c";
                std::lock_guard<std::mutex> wlock(writeMutex_);
                (void)!::write(master_, reply.data(), reply.size());
                answered_ = true;
            }
        }
    }
    std::string kittyReply_;
    std::atomic<bool> held_{false}, answered_{false};
    int master_ = -1, slave_ = -1;
    std::atomic<bool> stop_{false};
    std::thread reader_;
    std::mutex mutex_, writeMutex_;
    std::string output_;
};

struct Rig {
    explicit Rig(FakeTerminal& t, std::map<std::string, std::string> env = {{"TERM", "xterm"}}) {
        MachineSetup setup;
        setup.startDir = dir.path();
        setup.env = std::move(env);
        machine = std::make_unique<Machine>(
            std::make_unique<TerminalBackend>(t.slave(), t.slave(), t.slave()), setup);
    }
    // Keys as they arrive, waiting up to ten seconds for count of them.
    std::vector<DosKey> keys(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::vector<DosKey> got;
        auto end = std::chrono::steady_clock::now() + limit;
        while (got.size() < count && std::chrono::steady_clock::now() < end)
            if (auto k = machine->readKeyNoWait()) got.push_back(*k);
        return got;
    }
    // Reads keys until done() holds, for up to ten seconds; whether it came.
    template <class Done>
    bool readUntil(Done done) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < end) machine->readKeyNoWait();
        return done();
    }
    // Reads until the terminal's answers to the keyboard query are in.
    bool takeAnswers(FakeTerminal& t) {
        return readUntil([&] { return t.answered() && t.unread() == 0; });
    }
    testsupport::TempDir dir;
    std::unique_ptr<Machine> machine;
};

bool SameModes(const termios& a, const termios& b) {
    return a.c_lflag == b.c_lflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
           a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME];
}

termios ModesOf(int fd) {
    termios t{};
    tcgetattr(fd, &t);
    return t;
}

TEST(TerminalBackend, ConsoleOnlyRunNeverSwitchesScreens) {
    FakeTerminal t;
    termios before = ModesOf(t.slave());
    {
        Rig rig(t);
        rig.machine->consoleLine("Nothing to report..");
        ASSERT_TRUE(t.waitFor("Nothing to report..\r"));
        EXPECT_TRUE(SameModes(ModesOf(t.slave()), before)) << "no raw mode before a key is wanted";
        rig.machine->readKeyNoWait();
        t.type("y");
        auto keys = rig.keys(1);
        ASSERT_EQ(keys.size(), 1u);
        EXPECT_EQ(keys[0].ch, 'y');
    }
    EXPECT_TRUE(SameModes(ModesOf(t.slave()), before));
    EXPECT_EQ(t.output().find('\x1b'), std::string::npos) << "no escape sequence at all";
}

TEST(TerminalBackend, FullScreenRunTakesRawKeysAndPutsEverythingBack) {
    FakeTerminal t;
    termios before = ModesOf(t.slave());
    Rig rig(t);
    Machine& m = *rig.machine;
    for (int i = 0; i < 3; ++i) m.screen().setCell(3, 5 + i, Cell{static_cast<uint8_t>("Hi!"[i]), 0x1E});
    m.readKeyNoWait();
    ASSERT_TRUE(t.waitFor("\x1b[?1049h"));
    ASSERT_TRUE(t.waitFor("Hi!"));

    // Ctrl-C, Ctrl-Q, Ctrl-S, Ctrl-Z and Enter arrive as keys.
    t.type("\x03\x11\x13\x1a\r");
    auto keys = rig.keys(5);
    std::vector<uint8_t> chars;
    for (auto k : keys) chars.push_back(k.ch);
    EXPECT_EQ(chars, (std::vector<uint8_t>{0x03, 0x11, 0x13, 0x1A, 0x0D}));

    // A console line in full-screen mode waits for the normal screen.
    m.consoleLine("Program aborted on user's request");
    m.readKeyNoWait();
    EXPECT_EQ(t.output().find("Program aborted"), std::string::npos);
    m.restoreTerminal();
    ASSERT_TRUE(t.waitFor("Program aborted on user's request"));
    // Its line end may come a moment after the text.
    for (int i = 0; i < 100 && t.output().back() != '\n'; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::string out = t.output();
    size_t leave = out.find("\x1b[?1049l");
    ASSERT_NE(leave, std::string::npos);
    EXPECT_LT(leave, out.find("Program aborted")) << "printed on the normal screen";
    EXPECT_NE(out.find(KeyDecoder::MouseDisable()), std::string::npos);
    EXPECT_NE(out.find("\x1b[?25h"), std::string::npos);
    EXPECT_TRUE(SameModes(ModesOf(t.slave()), before));

    // Restoring again sends nothing more.
    m.restoreTerminal();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(t.output().size(), out.size());
}

TEST(TerminalBackend, KittyKeyboardOnlyWhereTheTerminalAnswersForIt) {
    for (bool kitty : {true, false}) {
        SCOPED_TRACE(kitty ? "kitty terminal" : "plain terminal");
        FakeTerminal t(kitty ? "\x1b[?0u" : "");
        Rig rig(t);
        rig.machine->screen().setCell(0, 0, Cell{'x', 0x07});
        ASSERT_TRUE(rig.takeAnswers(t));
        rig.machine->restoreTerminal();
        ASSERT_TRUE(t.waitFor("\x1b[?1049l"));
        std::string out = t.output();
        size_t on = out.find(KeyDecoder::KittyEnable());
        size_t off = out.find(KeyDecoder::KittyDisable());
        if (kitty) {
            EXPECT_NE(on, std::string::npos);
            EXPECT_LT(off, out.find("\x1b[?1049l")) << "turned off on the alternate screen";
        } else {
            EXPECT_EQ(on, std::string::npos);
            EXPECT_EQ(off, std::string::npos);
        }
    }
}

// The keyboard query is not waited for: a key typed while the answer is
// still out comes without it, and an answer that comes late still turns the
// kitty keyboard on. (How soon the key comes: bench_terminal.)
TEST(TerminalBackend, ALateAnswerToTheKeyboardQueryDelaysNoKey) {
    FakeTerminal t("\x1b[?0u", FakeTerminal::Answers::Held);
    Rig rig(t);
    rig.machine->screen().setCell(0, 0, Cell{'x', 0x07});
    rig.machine->readKeyNoWait();
    ASSERT_TRUE(t.waitFor("\x1b[?u\x1b[c"));
    t.type("a");
    auto keys = rig.keys(1);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].ch, 'a');
    EXPECT_EQ(t.output().find(KeyDecoder::KittyEnable()), std::string::npos);
    t.releaseAnswers();
    EXPECT_TRUE(rig.readUntil(
        [&] { return t.output().find(KeyDecoder::KittyEnable()) != std::string::npos; }));
}

TEST(TerminalBackend, KeysTypedDuringTheQueryAreKept) {
    FakeTerminal t;
    Rig rig(t);
    rig.machine->screen().setCell(0, 0, Cell{'x', 0x07});
    t.type("a");  // arrives before the terminal's answers
    auto keys = rig.keys(1);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].ch, 'a');
}

// Keys typed while the program waits out a time (the Input OK flash polls the
// tick count for a second) are read as they come: an Esc with a pause after
// it stays an Esc instead of joining the next key as Alt. The pause starts
// once the program has read the Esc, and the wait lasts until both keys are
// typed, so a slow machine only lengthens the pause.
TEST(TerminalBackend, AnEscTypedDuringATimedWaitStaysAnEsc) {
    FakeTerminal t;
    Rig rig(t);
    rig.machine->screen().setCell(0, 0, Cell{'x', 0x07});
    ASSERT_TRUE(rig.takeAnswers(t));  // raw mode, the first frame, the answers in
    std::atomic<bool> typed{false};
    std::thread typist([&] {
        t.type("\x1b");
        for (int i = 0; i < 1000 && t.unread() != 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        t.type("\r");
        typed = true;
    });
    while (!typed) rig.machine->clock().ticks();
    typist.join();
    auto keys = rig.keys(2);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].ch, 0x1B);
    EXPECT_EQ(keys[1].ch, 0x0D);
}

// A loop that writes the same clock text at the same place each pass, the
// cursor moved there and back, changes nothing the terminal shows: it must
// not cut its wait for input short for a flush that sends nothing. Each pass
// sends a frame, writes the screen over as it now is, and waits at once,
// well inside the flush interval; nobody types and the terminal answers
// nothing, so the wait lasts its whole time. (How often an idle program
// wakes: bench_terminal.)
TEST(TerminalBackend, AScreenWrittenOverAsItWasWakesNobody) {
    FakeTerminal t("", FakeTerminal::Answers::Held);
    Rig rig(t);
    Screen& s = rig.machine->screen();
    Backend& backend = rig.machine->backend();
    auto writeClock = [&](const char* text) {
        s.setCursor(3, 10);
        for (int i = 0; i < 8; ++i) s.setCell(3, 10 + i, Cell{static_cast<uint8_t>(text[i]), 0x1F});
        s.setCursor(0, 0);
    };
    s.setCell(0, 0, Cell{'x', 0x07});
    rig.machine->readKeyNoWait();
    ASSERT_TRUE(t.waitFor("\x1b[?1049h"));
    for (const char* clock : {"10:00:01", "10:00:02", "10:00:03"}) {
        SCOPED_TRACE(clock);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the flush interval
        const size_t sent = t.output().size();
        writeClock(clock);
        backend.flush();  // sent now
        writeClock(clock);
        const auto start = std::chrono::steady_clock::now();
        backend.waitForInput(300);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(290));
        EXPECT_TRUE(t.waitForMoreThan(sent)) << "the frame went out";
    }
}

// Ctrl-Z (SIGTSTP) where nothing can stop the program (no job control: an
// orphaned process group, as under "sh -c" in a terminal pane): the stop is
// discarded, and the program must be back in raw mode at once.
TEST(TerminalBackend, AStopWithoutJobControlLeavesTheTerminalRaw) {
    FakeTerminal t;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::setsid();  // a session of its own: its process group is orphaned
        ::alarm(5);
        MachineSetup setup;
        setup.env = {{"TERM", "xterm"}};
        Machine m(std::make_unique<TerminalBackend>(t.slave(), t.slave(), t.slave()), setup);
        m.screen().setCell(0, 0, Cell{'x', 0x07});
        m.readKeyNoWait();
        ::raise(SIGTSTP);
        const termios modes = ModesOf(t.slave());
        _exit((modes.c_lflag & (ICANON | ECHO)) == 0 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child did not end by itself";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "cooked mode after the stop";
    // The full screen was entered again after the stop left it.
    auto enteredAgain = [&] {
        const std::string out = t.output();
        const size_t left = out.find("\x1b[?1049l");
        return left != std::string::npos && out.find("\x1b[?1049h", left) != std::string::npos;
    };
    for (int i = 0; i < 200 && !enteredAgain(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(enteredAgain());
}

// A terminal that goes away while the program waits for a key ends the
// program as SIGHUP does, with its code and the screen put back where there
// is still one. No hang-up signal comes here (the terminal is not the
// child's controlling one, as under setsid or below a parent that ignores
// SIGHUP), and the child ignores SIGHUP, as a shell's "trap '' HUP" leaves it.
TEST(TerminalBackend, ATerminalThatGoesAwayEndsTheProgramAsAHangUpDoes) {
    enum class Away { HangUp, InputEnds, InputFails };
    const struct Case {
        const char* what;
        Away away;
    } cases[] = {
        {"the terminal hangs up", Away::HangUp},
        {"the keys come from a pipe that ends", Away::InputEnds},
        {"reading the keys fails", Away::InputFails},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeTerminal t;
        int pipeFds[2] = {-1, -1};
        int in = t.slave();
        if (c.away == Away::InputEnds) {
            ASSERT_EQ(::pipe(pipeFds), 0);
            in = pipeFds[0];
        }
        if (c.away == Away::InputFails) in = ::open("/", O_RDONLY | O_DIRECTORY);  // read: EISDIR
        ASSERT_GE(in, 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGHUP, SIG_IGN);
            ::alarm(5);
            ::close(t.master());  // the terminal's side stays with the terminal
            if (pipeFds[1] >= 0) ::close(pipeFds[1]);
            MachineSetup setup;
            setup.env = {{"TERM", "xterm"}};
            Machine m(std::make_unique<TerminalBackend>(in, t.slave(), t.slave()), setup);
            m.screen().setCell(0, 0, Cell{'x', 0x07});
            for (;;) m.readKeyNoWait();
        }
        if (in != t.slave()) ::close(in);
        ASSERT_TRUE(t.waitFor("\x1b[?1049h"));  // shown: the program waits for keys
        if (c.away == Away::HangUp) t.hangUp();
        if (c.away == Away::InputEnds) {
            ASSERT_EQ(::write(pipeFds[1], "a", 1), 1);
            ::close(pipeFds[1]);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status)) << "the program went on waiting for keys";
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGHUP);
        if (c.away != Away::HangUp) {
            EXPECT_TRUE(t.waitFor("\x1b[?1049l")) << "the screen put back";
        }
    }
}

TEST(TerminalBackend, TerminalKindSetsMouseAndVideoMode) {
    struct Case {
        std::map<std::string, std::string> env;
        bool mouse;
        int mode, kind;
    } cases[] = {
        {{{"TERM", "xterm-256color"}}, true, 3, 3},
        {{{"TERM", "tmux-256color"}, {"NORVAN_MOUSE", "0"}}, false, 3, 3},
        {{{"TERM", "vt100"}}, false, 7, 7},
        {{{"TERM", "xterm"}, {"NORVAN_VIDEO", "7"}}, true, 7, 7},
        {{{"TERM", "xterm"}, {"NORVAN_VIDEO", "8"}}, true, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env.begin()->second);
        FakeTerminal t;
        Rig rig(t, c.env);
        Machine& m = *rig.machine;
        EXPECT_EQ(m.mouseDriver().installed(), c.mouse);
        EXPECT_EQ(m.screen().videoMode(), c.mode);
        EXPECT_EQ(m.screen().adapterKind(), c.kind);
        m.screen().setCell(0, 0, Cell{'x', 0x07});
        m.readKeyNoWait();
        ASSERT_TRUE(t.waitFor("x"));
        EXPECT_EQ(t.output().find(KeyDecoder::MouseEnable()) != std::string::npos, c.mouse);
    }
}

}  // namespace
}  // namespace platform
