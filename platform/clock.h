#pragma once
// The DOS clock: host local time plus an offset in seconds, and the BIOS tick
// count at 18.2 ticks a second from the monotonic clock.

#include <cstdint>

namespace platform {

class Backend;

// Length of one BIOS clock tick: 65,536 / 1,193,182 s.
constexpr int64_t kMicrosPerTick = 54925;

struct DosDate {
    int year = 1980, month = 1, day = 1;
    int weekday = 0;  // 0 Sunday .. 6 Saturday
};

struct DosTime {
    int hour = 0, minute = 0, second = 0, hundredths = 0;
};

class Clock {
public:
    explicit Clock(Backend& backend) : backend_(backend) {}

    // INT 21h AH=2Ah / 2Ch.
    DosDate getDate() const;
    DosTime getTime() const;
    // INT 21h AH=2Bh / 2Dh: false (AL=FFh) when DOS would refuse the value.
    // Only the offset changes; the host clock is never set.
    bool setDate(int year, int month, int day);
    bool setTime(int hour, int minute, int second, int hundredths);

    // The rules DOS applies to a system date and time.
    static bool isValidDosDate(int year, int month, int day);
    static bool isValidDosTime(int hour, int minute, int second, int hundredths);
    static int daysInMonth(int year, int month);

    // Seconds since local midnight, as BASIC's TIMER gives them (with hundredths).
    double secondsSinceMidnight() const;

    // BIOS tick count (0040:006C): 18.2 a second since the machine started.
    // Reading an unchanged count in a tight loop yields for a moment first.
    uint32_t ticks();

    int64_t offsetSeconds() const { return offset_; }
    void setOffsetSeconds(int64_t s) { offset_ = s; }

private:
    // Local broken-down time now, offset applied. When reads keep finding
    // the clock where the last one left it (a loop that only watches the
    // time), they yield a moment first, so such a loop costs nothing.
    void now(DosDate& d, DosTime& t) const;
    Backend& backend_;
    int64_t offset_ = 0;
    uint32_t lastTicks_ = 0xFFFFFFFFu;
    mutable int64_t lastHundredth_ = -1;  // wall clock, for the rest in tight loops
    mutable int sameReads_ = 0;
};

}  // namespace platform
