#pragma once
// The edge of the stand-in machine: where input comes from, where the screen
// goes, what time it is. The Terminal backend talks to the user's terminal;
// the Headless backend is scripted and deterministic, for tests.

#include <cstdint>
#include <ctime>
#include <string>

namespace platform {

class Machine;
class Screen;

// Local broken-down time of the host, as the clock needs it.
struct HostTime {
    int year, month, day, hour, minute, second, microsecond;
    int weekday;  // 0 Sunday
};

// A date and time in the C library's broken-down form, for mktime and
// timegm; whether summer time applies is left to them.
inline std::tm BrokenDownTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return tm;
}

inline HostTime HostTimeOf(const std::tm& tm) {
    return HostTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                    tm.tm_sec, 0, tm.tm_wday};
}

class Backend {
public:
    virtual ~Backend() = default;

    // Called once when the machine is built around this backend.
    virtual void attach(Machine& m) { machine_ = &m; }

    // Monotonic time in microseconds (ticks are counted from it).
    virtual int64_t monotonicMicros() = 0;
    // Host wall clock, seconds since the epoch with microseconds.
    virtual int64_t wallMicros() = 0;
    // Local time of a wall-clock second, and back (mktime).
    virtual HostTime localTime(int64_t epochSeconds) = 0;
    virtual int64_t fromLocalTime(int year, int month, int day, int hour, int minute, int second) = 0;

    // Flush the screen, then wait up to timeoutMs for input (0: only take
    // what has arrived) and push whatever arrives into the machine's
    // keyboard and mouse queues. Called by an empty key or mouse read, so a
    // polling loop costs next to nothing.
    virtual void waitForInput(int timeoutMs) = 0;
    // A tight loop read the clock and found nothing changed: rest until it
    // will have changed, micros from now.
    virtual void idle(int64_t micros) = 0;
    // Make the terminal show the screen model now (only what changed).
    virtual void flush() = 0;
    // The terminal's bell; it takes no time.
    virtual void bell() = 0;

    // A plain line on the DOS screen that must stay readable after the
    // program ends (the terminal prints it on the normal screen).
    virtual void consoleLine(const std::string& line) = 0;
    // Leave full-screen mode and put the terminal back as it was.
    virtual void restore() = 0;

protected:
    Machine* machine_ = nullptr;
};

}  // namespace platform
