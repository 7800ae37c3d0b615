#include "platform/clock.h"

#include "platform/backend.h"

namespace platform {

namespace {
bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
constexpr int64_t kMicros = 1000000;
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
        // A pass of an ordinary loop reads the time once or twice; only a
        // loop that does nothing else reads it over and over.
        if (++sameReads_ >= 3) {
            backend_.idle();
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

uint32_t Clock::ticks() {
    auto read = [&] {
        // 1,193,182 / 65,536 ticks a second.
        __int128 us = backend_.monotonicMicros();
        return static_cast<uint32_t>(us * 1193182 / (static_cast<__int128>(65536) * kMicros));
    };
    uint32_t t = read();
    if (t == lastTicks_) {
        backend_.idle();
        t = read();
    }
    lastTicks_ = t;
    return t;
}

}  // namespace platform
