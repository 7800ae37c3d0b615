#pragma once
// The stand-in machine: the PC, its BIOS and DOS as the program sees them.
// Everything above platform/ reaches the outside world only through this.

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse_driver.h"
#include "platform/screen.h"

namespace platform {

struct ToneRecord {
    enum class Kind { Tone, Beep, Chime };
    Kind kind = Kind::Tone;
    int frequency = 0;  // Hz (Tone)
    double ticks = 0;   // length in clock ticks (Tone)
    bool operator==(const ToneRecord&) const = default;
};

struct MachineSetup {
    std::string startDir;                       // host directory of drive C:
    std::map<std::string, std::string> env;     // the process environment
    std::vector<std::string> args;              // command-line arguments (no program name)
    std::string ownPath;                        // the running executable
};

class Machine {
public:
    Machine(std::unique_ptr<Backend> backend, MachineSetup setup);
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    Backend& backend() { return *backend_; }
    Screen& screen() { return screen_; }
    Keyboard& keyboardModel() { return keyboard_; }
    MouseDriver& mouseDriver() { return mouse_; }
    Clock& clock() { return clock_; }
    Dos& dos() { return *dos_; }

    // ---- Keyboard (INT 16h) ----
    // The next key without waiting. The program polls in loops that never
    // pause, so an empty read may wait for input (flushing the screen
    // first): not while input keeps coming (a few empty reads after one
    // that found something answer at once, so queued keys and mouse
    // changes drain at full speed), else until input arrives or the next
    // moment time-driven work needs: the clock's next second, or the next
    // tick while the tick count is watched.
    std::optional<DosKey> readKeyNoWait();
    // Waits until a key comes.
    DosKey readKey();
    bool keyWaiting();
    uint8_t shiftFlags() const { return keyboard_.shiftFlags(); }
    void setShiftFlags(uint8_t f) { keyboard_.setShiftFlags(f); }

    // ---- Mouse (INT 33h) ----
    // Function 3 with an empty queue may wait for input like a key read.
    void mouseCall(MouseRegs& r);

    // ---- Speaker ----
    // Nobody hears the PC speaker here, so no sound takes time: a tone is
    // logged (ring: the terminal rings its bell for it, as for the error
    // tones), the beep and the chime ring the bell, and the program goes on.
    void tone(int frequency, double ticks, bool ring = false);
    void beep();   // the standard beep (BASIC's BEEP)
    void chime();  // the eleven bursts of the timer chime
    const std::vector<ToneRecord>& toneLog() const { return toneLog_; }
    void clearToneLog() { toneLog_.clear(); }

    // ---- Printer (LPT1 = NORVAN_PRINTER) ----
    // BIOS status byte: 90h ready, 01h time-out (not set up), 08h I/O error.
    uint8_t printerStatus(int printer);
    // Bytes for the printer are collected and delivered as one job when the
    // job ends (the printer device is closed); false when it cannot take them.
    // A printer that does not take the whole job within the time limit (a
    // FIFO nobody reads, a command that neither reads nor ends) fails the
    // job like a printer time-out: the command is stopped, nothing hangs.
    bool printerWrite(const std::string& bytes);
    bool printerEndJob();
    void setPrinterTimeLimit(std::chrono::milliseconds limit) { printerTimeLimit_ = limit; }

    // ---- Process ----
    const std::vector<std::string>& args() const { return setup_.args; }
    // The DOS command tail: the arguments joined by blanks, at most 126 characters.
    std::string commandTail() const;
    const std::string& ownPath() const { return setup_.ownPath; }
    std::optional<std::string> env(const std::string& name) const;
    const std::map<std::string, std::string>& environment() const { return setup_.env; }
    // Ask for the program to run itself again in place once it has ended
    // (same arguments, clock offset passed on).
    void requestRestart() { restartRequested_ = true; }
    bool restartRequested() const { return restartRequested_; }

    // What stands at offsets 2 and 3 of the timer-tick handler: the resident
    // alarm program's two-character signature when its pid file (in the
    // user's runtime directory, $XDG_RUNTIME_DIR or /tmp, named
    // "chimetta.pid": the signature, a blank, the pid) names a live process;
    // two zero bytes otherwise. Tests may force it.
    std::string timerHandlerSignature();
    void forceTimerHandlerSignature(std::optional<std::string> sig) { residentOverride_ = sig; }

    // A plain line on the DOS screen (stays readable after the program ends).
    void consoleLine(const std::string& line);
    const std::vector<std::string>& consoleLog() const { return consoleLog_; }

    // Put the terminal back (main screen, cursor, modes); idempotent.
    void restoreTerminal();

private:
    // An empty read of the keyboard or the mouse.
    void awaitInput();
    // A read found something (a key, a shift change, a mouse change).
    void inputTaken() { emptyReads_ = 0; }
    void takeClockOffset();

    std::unique_ptr<Backend> backend_;
    MachineSetup setup_;
    Screen screen_;
    Keyboard keyboard_;
    MouseDriver mouse_;
    Clock clock_;
    std::unique_ptr<Dos> dos_;
    std::vector<ToneRecord> toneLog_;
    std::vector<std::string> consoleLog_;
    bool restartRequested_ = false;
    std::optional<std::string> residentOverride_;
    std::string printerJob_;
    std::chrono::milliseconds printerTimeLimit_{std::chrono::seconds(30)};
    int emptyReads_ = 0;  // since a read last found something, or the last full wait
};

}  // namespace platform
