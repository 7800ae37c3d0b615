// The system date and time dialog: what it shows, the values DOS takes and
// refuses with the beep, the result flag, and that a new time moves only
// the clock's offset.

#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "tests/diary/ui_rig.h"
#include "utilities/system_time.h"

namespace {

using uitest::UiRig;

// Words of digits are typed, other words are key names.
void Feed(platform::HeadlessBackend& b, const std::string& script) {
    std::istringstream in(script);
    std::string word;
    while (in >> word) {
        if (word[0] >= '0' && word[0] <= '9')
            b.text(word);
        else
            b.keys(word);
    }
}

int Beeps(const platform::Machine& m) {
    int n = 0;
    for (const platform::ToneRecord& t : m.toneLog())
        n += t.kind == platform::ToneRecord::Kind::Beep;
    return n;
}

TEST(SystemTimeTest, ShowsTheTimeAndTodayInTheConfiguredOrder) {
    for (int16_t dateFormat : {-1, 0}) {
        UiRig r;  // 27 December 2026, 10:00
        r.shared.DateFormat = dateFormat;
        std::string title, time, date;
        r.backend->When("System-time", [&] {
            title = r.Text(7, 33, 13);
            time = r.Text(11, 35, 8);
            date = r.Text(14, 34, 10);
            r.backend->keys("Esc");
        });
        bool flag = true;
        utilities::SetSystemTimeAndDate(*r.tk, flag);
        EXPECT_EQ(title, " System-time ");
        EXPECT_EQ(time, "10:00:00");
        EXPECT_EQ(date, dateFormat == -1 ? "27/12/2026" : "12/27/2026");
        EXPECT_TRUE(flag);
    }
}

TEST(SystemTimeTest, ValuesDosTakesAndRefuses) {
    struct Case {
        const char* name;
        int16_t dateFormat;
        const char* script;  // from the time field on
        std::optional<bool> flag;  // none: left as the caller set it
        int beeps;
        int hour, minute;
        int year, month, day;
        bool offsetMoved;
    } cases[] = {
        {"nothing changed", -1, "Enter Enter", std::nullopt, 0, 10, 0, 2026, 12, 27, false},
        {"hour 25", -1, "250000 Enter Esc", std::nullopt, 1, 10, 0, 2026, 12, 27, false},
        {"a new time, then Esc", -1, "235930 Enter Esc", std::nullopt, 0, 23, 59, 2026, 12, 27,
         true},
        {"day first", -1, "Enter 31121999 Enter", true, 0, 10, 0, 1999, 12, 31, true},
        {"month first", 0, "Enter 12311999 Enter", true, 0, 10, 0, 1999, 12, 31, true},
        {"30 February", -1, "Enter 30021996 Enter Esc", false, 1, 10, 0, 2026, 12, 27, false},
        {"two-digit year", -1, "Enter 311299 Space Space Enter Esc", false, 1, 10, 0, 2026, 12,
         27, false},
        // The cursor steps over the separators, so typed ones land in digit
        // places; such a text is refused rather than read as another value.
        {"a time typed with its colons", -1, "23:59:30 Enter Esc", std::nullopt, 1, 10, 0, 2026,
         12, 27, false},
        {"a date typed with its slashes", -1, "Enter 31/12/1999 Enter Esc", false, 1, 10, 0, 2026,
         12, 27, false},
    };
    for (const Case& c : cases)
    for (const bool start : {false, true}) {
        UiRig r;
        r.shared.DateFormat = c.dateFormat;
        const int64_t hostStart = r.backend->wallMicros();
        Feed(*r.backend, c.script);
        bool flag = start;
        utilities::SetSystemTimeAndDate(*r.tk, flag);
        EXPECT_EQ(flag, c.flag.value_or(start)) << c.name;
        EXPECT_EQ(Beeps(*r.machine), c.beeps) << c.name;
        const platform::DosTime t = r.machine->clock().getTime();
        const platform::DosDate d = r.machine->clock().getDate();
        EXPECT_EQ(t.hour * 100 + t.minute, c.hour * 100 + c.minute) << c.name;
        EXPECT_EQ(d.year * 10000 + d.month * 100 + d.day, c.year * 10000 + c.month * 100 + c.day)
            << c.name;
        // The host clock runs on untouched; only the offset moves.
        EXPECT_LT(r.backend->wallMicros() - hostStart, 60 * 1000000LL) << c.name;
        EXPECT_EQ(r.machine->clock().offsetSeconds() != 0, c.offsetMoved) << c.name;
    }
}

TEST(SystemTimeTest, OnTheReportersScreenTheCursorIsParkedAndHidden) {
    UiRig r;
    r.shared.ClockSuppressed = true;
    r.backend->keys("Esc");
    bool flag = false;
    utilities::SetSystemTimeAndDate(*r.tk, flag);
    const platform::Screen& s = r.machine->screen();
    EXPECT_EQ(s.cursorRow(), 21);
    EXPECT_EQ(s.cursorCol(), 0);
    EXPECT_NE(s.cursorStartLine() & 0x20, 0);
}

TEST(SystemTimeTest, CharactersValue) {
    EXPECT_EQ(utilities::CharactersValue("12:30:45", 4, 2), 30);
    EXPECT_EQ(utilities::CharactersValue("31/12/1999", 7, 4), 1999);
    EXPECT_EQ(utilities::CharactersValue("31/12/99  ", 7, 4), 99);
    EXPECT_EQ(utilities::CharactersValue("1:30:00", 1, 2), 1);  // the colon ends the number
    EXPECT_EQ(utilities::CharactersValue("ab", 1, 2), 0);
    EXPECT_EQ(utilities::CharactersValue("12", 7, 4), 0);
}

}  // namespace
