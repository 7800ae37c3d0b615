#pragma once
// The diary at its limit, as the benchmarks use it.

#include <ctime>
#include <random>
#include <string>

#include "core/dates.h"
#include "diary/diary_file.h"

namespace benchsupport {

// Seconds from now to 30 December 2026, 10:00 local time: the day the
// diary's events are made for.
inline long OffsetToTheDiarysDay() {
    std::tm tm{};
    tm.tm_year = 2026 - 1900;
    tm.tm_mon = 11;
    tm.tm_mday = 30;
    tm.tm_hour = 10;
    tm.tm_isdst = -1;
    return static_cast<long>(std::mktime(&tm) - std::time(nullptr));
}

// 1800 events from 1950 to 2028 in no order: yearly and one-time, some with
// alarms, some of 30 December 2026, a few pinboard notes.
inline std::string FullDiary() {
    std::mt19937 rng(1800);
    std::uniform_int_distribution<int> year(1950, 2028), month(1, 12), day(1, 28), hour(0, 23),
        minute(0, 59), pick(0, 9);
    const char* items[] = {"Diary", "Birthday", "Wedding-day", "Anniversary", "Sports"};
    std::string bytes;
    for (int i = 0; i < diary::DIARY_RECORD_LIMIT; ++i) {
        int y = year(rng), m = month(rng), d = day(rng);
        if (i % 50 == 0) y = 2099, m = 12, d = 31;
        if (i % 97 == 0) y = 2026, m = 12, d = 30;
        const std::string alarm = pick(rng) < 3
                                      ? diary::TwoDigits(hour(rng)) + ":" + diary::TwoDigits(minute(rng))
                                      : std::string("00:00");
        const diary::DiaryRecord r{
            diary::MakeDayKey(core::DateToDayNumber(int16_t(y), int16_t(m), int16_t(d))), alarm,
            std::string("Event number ").append(std::to_string(i)),
            std::string(y == 2099 ? "Pinboard" : items[pick(rng) % 5]),
            std::string(pick(rng) < 5 ? "J" : "E")};
        bytes += r.ToBytes();
    }
    return bytes;
}

}  // namespace benchsupport
