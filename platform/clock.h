#pragma once
// The DOS clock: host local time plus an offset in seconds, and the BIOS tick
// count at 18.2 ticks a second from the monotonic clock.

#include <cstdint>
#include <utility>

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
    // A loop that only watches the count (reads that keep finding it
    // unchanged, no key or mouse read between them) rests until the next tick.
    uint32_t ticks();

    int64_t offsetSeconds() const { return offset_; }
    // False, and the offset unchanged, when the DOS clock would then leave
    // 1 January 1980 to 31 December 2099 (or the arithmetic would overflow).
    bool setOffsetSeconds(int64_t s);

    // ---- What the waits for input need to know ----
    // The keyboard or the mouse was read: the loop does more than watch the
    // time, and its reads of the time need no rest of their own.
    void inputRead() {
        sameReads_ = 0;
        sameTicks_ = 0;
    }
    // Whether the tick count was read since the last call: a wait for input
    // then ends at the next tick, so a tick count being watched keeps time.
    bool takeTicksWatched() { return std::exchange(ticksWatched_, false); }
    // Microseconds to the next change of the seconds of the DOS clock, and
    // to the next tick.
    int64_t microsToNextSecond() const;
    int64_t microsToNextTick() const;

private:
    // Local broken-down time now, offset applied. A loop that only watches
    // the time (many reads within one hundredth, no key or mouse read
    // between them) rests until the next hundredth, so it costs nothing.
    void now(DosDate& d, DosTime& t) const;
    Backend& backend_;
    int64_t offset_ = 0;
    uint32_t lastTicks_ = 0xFFFFFFFFu;
    int sameTicks_ = 0;
    bool ticksWatched_ = false;
    mutable int64_t lastHundredth_ = -1;  // wall clock, for the rest in tight loops
    mutable int sameReads_ = 0;
};

}  // namespace platform
