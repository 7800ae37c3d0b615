#pragma once
// The Terminal backend: the machine on the user's terminal. The terminal only
// mirrors the screen model; keys and mouse reports are decoded into the
// keyboard and mouse queues.
//
// Nothing about the terminal changes until it is needed: raw mode at the first
// wait for input (or full-screen entry), the alternate screen at the first
// flush that has something to show. A program that only prints console lines
// leaves the terminal as it found it. Every way out (restore(), exit, an
// uncaught exception, SIGTERM/SIGHUP/SIGINT, a suspend) puts it back.
//
// A terminal that goes away (its input ends or fails, it hangs up) ends the
// program as SIGHUP does, also when no SIGHUP comes: a parent that ignores
// it, or a session of the program's own, sends none.

#include <memory>
#include <string>
#include <termios.h>
#include <vector>

#include "platform/backend.h"
#include "platform/key_decoder.h"
#include "platform/renderer.h"

namespace platform {

class TerminalBackend : public Backend {
public:
    // inFd: keys; screenFd: the full screen; consoleFd: console lines.
    // ownFd, when not -1, is closed at destruction (a /dev/tty opened for us).
    TerminalBackend(int inFd, int screenFd, int consoleFd, int ownFd = -1);
    ~TerminalBackend() override;
    TerminalBackend(const TerminalBackend&) = delete;
    TerminalBackend& operator=(const TerminalBackend&) = delete;

    void attach(Machine& m) override;

    int64_t monotonicMicros() override;
    int64_t wallMicros() override;
    HostTime localTime(int64_t epochSeconds) override;
    int64_t fromLocalTime(int year, int month, int day, int hour, int minute, int second) override;

    void waitForInput(int timeoutMs) override;
    void idle(int64_t micros) override;
    void flush() override;
    void bell() override;
    void consoleLine(const std::string& line) override;
    void restore() override;

    bool fullScreen() const { return fullScreen_; }
    // Whether keys come from a terminal and the screen goes to one; a
    // program that needs the user cannot run without both.
    bool hasTerminal() const { return inIsTty_ && screenIsTty_; }

private:
    void enterRaw();
    void enterFullScreen(std::string& out);
    void flushNow();
    void publishModes();
    bool somethingToShow();
    bool somethingToFlush();
    void pushDecoded(const DecodedInput& in);
    void feed(const std::string& bytes);
    void readTerminalSize();
    void writeAll(int fd, const std::string& bytes);
    [[noreturn]] void terminalGone();

    int in_, out_, console_, own_;
    bool inIsTty_ = false;
    bool screenIsTty_ = false;
    struct termios saved_ {};
    bool raw_ = false;
    bool fullScreen_ = false;
    bool wantMouse_ = false;
    bool kitty_ = false;
    bool kittyAsked_ = false;
    bool tooSmall_ = false;
    bool dirty_ = false;        // a flush was put off by the rate limit
    bool redrawAll_ = false;
    int cols_ = 80, rows_ = 25;
    int shownCols_ = -1, shownRows_ = -1;  // size the small-terminal notice names
    int64_t lastFlush_ = 0;
    uint64_t shownGeneration_ = 0;
    Renderer renderer_;
    KeyDecoder decoder_;
    std::vector<std::string> keptLines_;
};

// The backend for a program's main(): the terminal on stdin/stdout (the
// controlling terminal when stdout is not one).
std::unique_ptr<TerminalBackend> MakeTerminalBackend();

}  // namespace platform
