#pragma once
// The headless backend: in memory, scripted and deterministic, for tests.
// Its clock is fake: it starts at a set local time and moves on by one tick
// (1/18.2 s) at every empty poll, within a budget; a script that runs out of
// budget throws ScriptExhausted instead of hanging.

#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/mouse_driver.h"

namespace platform {

class ScriptExhausted : public std::runtime_error {
public:
    ScriptExhausted() : std::runtime_error("headless script ran out of polls") {}
};

class HeadlessBackend : public Backend {
public:
    // The fake local time starts at this moment (the host's time zone is not used).
    HeadlessBackend(int year = 2026, int month = 12, int day = 27, int hour = 10, int minute = 0,
                    int second = 0);

    int64_t monotonicMicros() override { return mono_; }
    int64_t wallMicros() override { return wall_; }
    HostTime localTime(int64_t epochSeconds) override;
    int64_t fromLocalTime(int year, int month, int day, int hour, int minute, int second) override;
    void waitForInput(int timeoutMs) override;
    // One tick passes, whatever the rest asked for.
    void idle(int64_t micros) override;
    void flush() override { ++flushes_; }
    void bell() override { ++bells_; }
    void consoleLine(const std::string&) override {}
    void restore() override { ++restores_; }

    // ---- Script ----
    // Keys by name, queued after what is queued already: "F2", "Alt+D",
    // "Ctrl-F1", "Shift-Tab", "Enter", "Esc", "Up", "PgDn", "Ins", "Space",
    // "Alt" (Alt pressed and released alone), or plain text (one key each).
    void keys(const std::string& name);
    void text(const std::string& plain);
    void event(const KeyEvent& e);
    // A pause: this many empty polls before the next scripted input.
    void pause(int polls);
    // A mouse state (1-based row and column as the screen shows them).
    void mouse(int row, int col, bool left, bool right = false);
    void click(int row, int col);  // press and release

    // Budget of empty polls before ScriptExhausted (default 100,000).
    void setPollBudget(long polls) { budget_ = polls; }
    long pollsUsed() const { return polls_; }

    void advanceMicros(int64_t us) { mono_ += us; wall_ += us; }
    void advanceTicks(int n);
    int flushes() const { return flushes_; }
    int bells() const { return bells_; }
    int restores() const { return restores_; }

private:
    struct Step {
        enum class Kind { Key, Mouse, Pause } kind;
        KeyEvent key;
        MouseEvent mouse;
        int pause = 0;
    };
    void feedNext();
    std::deque<Step> script_;
    int64_t mono_ = 0;
    int64_t wall_ = 0;
    long budget_ = 100000;
    long polls_ = 0;
    int flushes_ = 0, bells_ = 0, restores_ = 0;
};

// Screen read back for tests.
std::string ScreenRow(const Screen& s, int row1);              // 80 characters, row 1-based
std::string ScreenText(const Screen& s, int row1, int col1, int len);
uint8_t ScreenAttr(const Screen& s, int row1, int col1);
std::string ScreenAttrRow(const Screen& s, int row1);          // 80 bytes of attributes
std::string ScreenDump(const Screen& s);                       // 25 rows joined by '\n'

// A machine on the headless backend with C: on a directory.
struct HeadlessRig {
    HeadlessBackend* backend;  // owned by machine
    std::unique_ptr<Machine> machine;
};
HeadlessRig MakeHeadlessMachine(const std::string& startDir,
                                std::map<std::string, std::string> env = {},
                                std::vector<std::string> args = {});

}  // namespace platform
