#include "platform/clock.h"

#include "platform/backend.h"

namespace platform {

namespace {
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
constexpr int64_t kMicros = 1000000;
// Reads of an unchanged clock in a row, no key or mouse read between them,
// after which the reader counts as a loop that does nothing but watch it.
// Code that reads the time a few times on its way does not come near.
constexpr int kWatchingReads = 20;
}  // namespace

int Clock::daysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

bool Clock::isValidDosDate(int year, int month, int day) {
    if (year < 1980 || year > 2099) return false;
    if (month < 1 || month > 12) return false;
    return day >= 1 && day <= daysInMonth(year, month);
}

bool Clock::isValidDosTime(int hour, int minute, int second, int hundredths) {
    return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 &&
           second <= 59 && hundredths >= 0 && hundredths <= 99;
}

void Clock::now(DosDate& d, DosTime& t) const {
    int64_t wall = backend_.wallMicros();
    if (wall / 10000 == lastHundredth_) {
        // A loop that reads keys or the mouse waits there; only a loop that
        // does nothing else reads the time over and over.
        if (++sameReads_ >= kWatchingReads) {
            backend_.idle(10000 - wall % 10000);
            wall = backend_.wallMicros();
        }
    } else {
        sameReads_ = 0;
    }
    if (wall / 10000 != lastHundredth_) sameReads_ = 0;
    lastHundredth_ = wall / 10000;
    int64_t secs = wall / kMicros + offset_;
    int64_t micros = wall % kMicros;
    if (micros < 0) {
        micros += kMicros;
        --secs;
    }
    HostTime h = backend_.localTime(secs);
    d = DosDate{h.year, h.month, h.day, h.weekday};
    t = DosTime{h.hour, h.minute, h.second, static_cast<int>(micros / 10000)};
}

bool Clock::setOffsetSeconds(int64_t s) {
    int64_t secs = 0;
    if (__builtin_add_overflow(backend_.wallMicros() / kMicros, s, &secs)) return false;
    // Past what the host's calendar can name, the date is no DOS date either.
    constexpr int64_t kYears = 400LL * 366 * 86400;
    if (secs < -kYears || secs > kYears) return false;
    const HostTime h = backend_.localTime(secs);
    if (!isValidDosDate(h.year, h.month, h.day)) return false;
    offset_ = s;
    return true;
}

int64_t Clock::microsToNextSecond() const {
    const int64_t wall = backend_.wallMicros();
    int64_t into = wall % kMicros;
    if (into < 0) into += kMicros;
    return kMicros - into;
}

DosDate Clock::getDate() const {
    DosDate d;
    DosTime t;
    now(d, t);
    return d;
}

DosTime Clock::getTime() const {
    DosDate d;
    DosTime t;
    now(d, t);
    return t;
}

double Clock::secondsSinceMidnight() const {
    DosTime t = getTime();
    return t.hour * 3600.0 + t.minute * 60.0 + t.second + t.hundredths / 100.0;
}

bool Clock::setDate(int year, int month, int day) {
    if (!isValidDosDate(year, month, day)) return false;
    DosDate d;
    DosTime t;
    now(d, t);
    int64_t current = backend_.fromLocalTime(d.year, d.month, d.day, t.hour, t.minute, t.second);
    int64_t wanted = backend_.fromLocalTime(year, month, day, t.hour, t.minute, t.second);
    offset_ += wanted - current;
    return true;
}

bool Clock::setTime(int hour, int minute, int second, int hundredths) {
    if (!isValidDosTime(hour, minute, second, hundredths)) return false;
    DosDate d;
    DosTime t;
    now(d, t);
    int64_t current = backend_.fromLocalTime(d.year, d.month, d.day, t.hour, t.minute, t.second);
    int64_t wanted = backend_.fromLocalTime(d.year, d.month, d.day, hour, minute, second);
    offset_ += wanted - current;
    return true;
}

namespace {
// The tick count at a moment of the monotonic clock: 1,193,182 / 65,536
// ticks a second.
uint32_t TicksAt(int64_t monoMicros) {
    return static_cast<uint32_t>(static_cast<__int128>(monoMicros) * 1193182 /
                                 (static_cast<__int128>(65536) * kMicros));
}
}  // namespace

int64_t Clock::microsToNextTick() const {
    const int64_t mono = backend_.monotonicMicros();
    const __int128 next = static_cast<__int128>(mono) * 1193182 / (int64_t{65536} * kMicros) + 1;
    // The first microsecond at which the count shows the next tick.
    const __int128 at = (next * 65536 * kMicros + 1193182 - 1) / 1193182;
    return static_cast<int64_t>(at) - mono;
}

uint32_t Clock::ticks() {
    uint32_t t = TicksAt(backend_.monotonicMicros());
    ticksWatched_ = true;
    if (t != lastTicks_) {
        sameTicks_ = 0;
    } else if (++sameTicks_ >= kWatchingReads) {
        backend_.idle(microsToNextTick());
        t = TicksAt(backend_.monotonicMicros());
        sameTicks_ = 0;
    }
    lastTicks_ = t;
    return t;
}

}  // namespace platform
