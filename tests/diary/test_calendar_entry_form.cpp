// The calendar's entry form: an event typed for the picked day is appended
// and sorted in byte for byte; the refusals of the opening and of the alarm
// checks; the day page's own record limit.

#include <gtest/gtest.h>

#include "core/dates.h"
#include "core/file_services.h"
#include "diary/calendar_entry_form.h"
#include "diary/month_calendar.h"
#include "platform/dos_test_seam.h"
#include "platform/runtime_failure.h"
#include "tests/diary/ui_rig.h"

namespace {

using diarytest::Pad;
using diarytest::Rec;
using uitest::UiRig;

// The entry form takes its day as a day number, so the tests build each date through this helper.
// The casts narrow to 16 bits, so a year, month or day passed in must fit that range.
int32_t Day(int y, int m, int d) {
    return core::DateToDayNumber(static_cast<int16_t>(y), static_cast<int16_t>(m),
                                 static_cast<int16_t>(d));
}

// 27 December 2026, 10:00.
struct FormRig : UiRig {
    // The sound setting is off in every test on this rig, yet the refusal tests still expect the
    // 100 tone in the log, so that tone must not depend on SoundOn.
    FormRig() : UiRig({}, {}, true) { shared.SoundOn = 0; }
    bool Run(int32_t day) {
        // Starts as true so that a false result proves EnterCalendarEvent cleared it. A true
        // result alone proves less, which is why the saving tests also read the diary back.
        bool saved = true;
        diary::EnterCalendarEvent(*tk, *services, day, "NORVAN.FIL", saved);
        return saved;
    }
    // A name, then the alarm digits ("" leaves "00:00"), then Enter to submit.
    void Type(const std::string& name, const std::string& alarm) {
        // Only registers the typing; the keys are sent during Run, once the prompt is on screen.
        // Call it before Run. The strings are captured by value because the arguments are gone by
        // then.
        backend->When("Give diary-entry", [this, name, alarm] {
            backend->text(name);
            backend->keys("Enter");  // on to the alarm field
            backend->text(alarm);
            backend->keys("Enter");
        });
    }
    bool Toned(int frequency) const {
        // Looks for an exact frequency anywhere in the log, so it tells that a tone sounded but
        // not when or how often.
        for (const platform::ToneRecord& t : machine->toneLog())
            if (t.kind == platform::ToneRecord::Kind::Tone && t.frequency == frequency) return true;
        return false;
    }
};

// Deliberately out of order, the 28th before the 26th, so that a sort shows in the file. Each
// record is 63 bytes, which is why the tests cut this string at offset 63.
const std::string kBefore = Rec(2026, 12, 28, "00:00", "Later", "Diary", "E") +
                            Rec(2026, 12, 26, "00:00", "Earlier", "Diary", "E");

// The clock stands at 10:00 on 27 December 2026, so 10:01 is the earliest alarm today that can
// pass. The first name is typed with two leading blanks and expected in the record without them.
TEST(CalendarEntryFormTest, AppendsAOneTimeAgendaEventAndSorts) {
    struct Case {
        const char* name;
        int32_t day;
        const char* typedName;
        const char* alarm;
        std::string record;
        // Expected only for an alarm on today's date: an event without an alarm, or with one on a
        // later day, leaves the flag alone.
        bool alarmListChanged;
    } cases[] = {
        {"today, an alarm one minute ahead", Day(2026, 12, 27), "  Lunch with Bob", "1001",
         Rec(2026, 12, 27, "10:01", "Lunch with Bob", "Agenda", "E"), true},
        {"today without an alarm", Day(2026, 12, 27), "Lunch", "",
         Rec(2026, 12, 27, "00:00", "Lunch", "Agenda", "E"), false},
        {"another day with an alarm", Day(2027, 3, 1), "Dentist", "0830",
         Rec(2027, 3, 1, "08:30", "Dentist", "Agenda", "E"), false},
    };
    for (const Case& c : cases) {
        FormRig rig;
        rig.write("NORVAN.FIL", kBefore);
        rig.Type(c.typedName, c.alarm);
        bool sorted = false;
        // This box waits for Enter after the sort, so without the handler the run would not get
        // past it.
        rig.backend->When("Done reorganizing file", [&] {
            sorted = true;
            rig.backend->keys("Enter");
        });
        EXPECT_TRUE(rig.Run(c.day)) << c.name;
        EXPECT_TRUE(sorted) << c.name;
        const std::string earlier = kBefore.substr(63), later = kBefore.substr(0, 63);
        // An event on the 27th belongs between the 26th and the 28th; one on 1 March 2027 goes
        // behind both. Comparing the whole file also catches a lost or doubled record.
        EXPECT_EQ(rig.read("NORVAN.FIL"),
                  c.day == Day(2026, 12, 27) ? earlier + c.record + later : earlier + later + c.record)
            << c.name;
        EXPECT_EQ(rig.shared.AlarmListChanged, c.alarmListChanged) << c.name;
        EXPECT_EQ(rig.tk->window.WindowDepth, 0) << c.name;
    }
}

// A record cut short at the end of the diary is no event: the new one takes
// its place instead of padding it out into a record of stray bytes.
TEST(CalendarEntryFormTest, TheEventTakesThePlaceOfACutShortRecord) {
    FormRig rig;
    // Two whole records and 40 stray bytes make 166 bytes. The expected result is 189, exactly
    // three records, so the new event has to be written from offset 126.
    rig.write("NORVAN.FIL", kBefore + Rec(2026, 12, 29, "08:00", "Cut short", "Diary", "E").substr(0, 40));
    rig.Type("Lunch", "");
    rig.backend->When("Done reorganizing file", [&] { rig.backend->keys("Enter"); });
    EXPECT_TRUE(rig.Run(Day(2026, 12, 27)));
    EXPECT_EQ(rig.read("NORVAN.FIL"), kBefore.substr(63) +
                                          Rec(2026, 12, 27, "00:00", "Lunch", "Agenda", "E") +
                                          kBefore.substr(0, 63));
}

// A disk that fills part-way through the event's record leaves no piece of
// it behind for the lists and the reporter to count as an event.
TEST(CalendarEntryFormTest, AFullDiskLeavesNoPieceOfTheEvent) {
    FormRig rig;
    rig.write("NORVAN.FIL", kBefore);
    // Set after the diary is written, so that its bytes are already counted. The 40 bytes left are
    // 23 short of one record, so the write fails inside the record and not before it.
    platform::DosTestSeam(rig.machine->dos()).setCapacity('C', rig.bytesUsed() + 40);
    rig.Type("Lunch", "");
    // Stays 0 if nothing is thrown, so the check on the code also fails when the full disk goes
    // unreported.
    int code = 0;
    try {
        rig.Run(Day(2026, 12, 27));
    } catch (const platform::RuntimeFailure& f) {
        code = f.code();
    }
    EXPECT_EQ(code, platform::FAIL_DISK_FULL);
    // The old diary is out of order, so equality also shows that no sort ran after the failed
    // write.
    EXPECT_EQ(rig.read("NORVAN.FIL"), kBefore);
}

TEST(CalendarEntryFormTest, ControlAPutsAChosenLetterIntoTheName) {
    FormRig rig;
    // An empty diary still counts as present, so the question about a missing file does not come
    // up.
    rig.write("NORVAN.FIL", "");
    rig.backend->When("Give diary-entry", [&] {
        rig.backend->text("Caf");
        rig.backend->keys("Ctrl-A");
    });
    // The chooser's list, first line code 128; two down is code 130.
    rig.backend->When("128 80", [&] { rig.backend->keys("Down Down Enter Enter Enter"); });
    rig.backend->When("Done reorganizing file", [&] { rig.backend->keys("Enter"); });
    EXPECT_TRUE(rig.Run(Day(2026, 12, 28)));
    EXPECT_EQ(rig.read("NORVAN.FIL"), Rec(2026, 12, 28, "00:00", "Caf\x82", "Agenda", "E"));
}

TEST(CalendarEntryFormTest, AlarmRefusalsKeepTheFormOpen) {
    // A yearly event from 1990 also falls on 27 December 2026, so its 12:00 alarm must clash with
    // a new one at 12:00 although the years differ.
    const std::string yearly = Rec(1990, 12, 27, "12:00", "Anniversary", "Wedding-day", "J");
    struct Case {
        const char* name;
        const char* alarm;
        const char* message;
        bool tones;
    } cases[] = {
        {"hour 24", "2400", "           Hour wrong!", true},
        {"minute 60", "1260", "         Minute wrong!", true},
        {"the current minute", "1000", "Alarm-time has passed!", true},
        {"earlier today", "0930", "Alarm-time has passed!", true},
        {"a yearly event's alarm on the day", "1200", "you have already set", true},
    };
    // Esc is the only way out of the form here, since a refused alarm leaves it open. The flag
    // must stay false as well: a refusal comes before the alarm list is marked as changed.
    for (const Case& c : cases) {
        FormRig rig;
        rig.write("NORVAN.FIL", yearly);
        rig.Type("Meeting", c.alarm);
        bool seen = false;
        rig.backend->When(c.message, [&] {
            seen = true;
            // The clash box waits for OK; the form then waits on.
            if (std::string(c.message) == "you have already set") rig.backend->keys("Enter");
            rig.backend->keys("Esc");
        });
        EXPECT_FALSE(rig.Run(Day(2026, 12, 27))) << c.name;
        EXPECT_TRUE(seen) << c.name;
        EXPECT_EQ(rig.Toned(100), c.tones) << c.name;
        EXPECT_EQ(rig.read("NORVAN.FIL"), yearly) << c.name;
        EXPECT_FALSE(rig.shared.AlarmListChanged) << c.name;
    }
}

TEST(CalendarEntryFormTest, ABlankNameWritesNothing) {
    FormRig rig;
    rig.write("NORVAN.FIL", kBefore);
    // 11:00 is still ahead of the clock, so only the blank name can stop this entry. The flag ends
    // up set although nothing is saved, so it must not be read as proof of a new record.
    rig.Type("   ", "1100");
    EXPECT_FALSE(rig.Run(Day(2026, 12, 27)));
    EXPECT_EQ(rig.read("NORVAN.FIL"), kBefore);
    // The alarm check passed before the name was looked at.
    EXPECT_TRUE(rig.shared.AlarmListChanged);
    EXPECT_EQ(rig.tk->window.WindowDepth, 0);
}

TEST(CalendarEntryFormTest, RefusalsBeforeTheFormOpens) {
    {  // a day before today, and the help from its box
        FormRig rig;
        rig.write("NORVAN.FIL", kBefore);
        // Collects the boxes in the order they appear, so the comparison checks the sequence as
        // well as the texts.
        std::vector<std::string> seen;
        rig.backend->When("Calendar-entry cannot accept a passed date.", [&] {
            seen.push_back("passed");
            rig.backend->keys("Tab Enter");  // Help
        });
        rig.backend->When("With the aid of the calendar one can quickly enter a", [&] {
            seen.push_back("help 1");
            rig.backend->keys("Enter");
        });
        rig.backend->When("two functions within Norvane,", [&] {
            seen.push_back("help 2");
            rig.backend->keys("Enter");
        });
        EXPECT_FALSE(rig.Run(Day(2026, 12, 26)));
        EXPECT_EQ(seen, (std::vector<std::string>{"passed", "help 1", "help 2"}));
        EXPECT_TRUE(rig.Toned(100));
        EXPECT_EQ(rig.Dump().find("Diary-Entry"), std::string::npos);
    }
    {  // a read-only diary
        FormRig rig;
        rig.write("NORVAN.FIL", kBefore);
        core::SetReadOnlyAttribute(rig.machine->dos(), 1, "NORVAN.FIL");
        bool seen = false;
        rig.backend->When("The Norvane data-file is Read-only!", [&] {
            seen = true;
            rig.backend->keys("Enter");
        });
        // The day is today, so the refusal of a passed date cannot be what stops the form.
        EXPECT_FALSE(rig.Run(Day(2026, 12, 27)));
        EXPECT_TRUE(seen);
        core::SetReadOnlyAttribute(rig.machine->dos(), 0, "NORVAN.FIL");
        EXPECT_EQ(rig.read("NORVAN.FIL"), kBefore);
    }
    // Both answers end with nothing saved and no file; only the form flag tells them apart.
    // Accepting opens the form, which Esc then leaves, and declining never reaches it.
    for (bool ok : {false, true}) {  // a missing diary: no file unless an event is saved
        FormRig rig;
        bool form = false;
        rig.backend->When("File NORVAN.FIL not found", [&] {
            rig.backend->keys(ok ? "Enter" : "Tab Enter");
        });
        if (ok) {
            rig.backend->When("Give diary-entry", [&] {
                form = true;
                rig.backend->keys("Esc");
            });
        }
        EXPECT_FALSE(rig.Run(Day(2026, 12, 27)));
        EXPECT_EQ(form, ok);
        EXPECT_FALSE(rig.exists("NORVAN.FIL")) << ok;
    }
}

TEST(CalendarEntryFormTest, TheFormHasNoRecordLimitOfItsOwn) {
    FormRig rig;
    std::string full;
    // The days run from 1 to 28 and start over, so each date is valid but the diary is not sorted.
    for (int i = 0; i < diary::DIARY_RECORD_LIMIT; ++i)
        full += Rec(2026, 1, 1 + i % 28, "00:00", "Old", "Diary", "E");
    rig.write("NORVAN.FIL", full);
    rig.Type("One more", "");
    rig.backend->When("Done reorganizing file", [&] { rig.backend->keys("Enter"); });
    EXPECT_TRUE(rig.Run(Day(2027, 1, 5)));
    const std::string after = rig.read("NORVAN.FIL");
    // The sort may move the old records, so only the size and the tail are compared. All old dates
    // lie in January 2026, which puts the new event last.
    ASSERT_EQ(after.size(), full.size() + 63);
    EXPECT_EQ(after.substr(full.size()), Rec(2027, 1, 5, "00:00", "One more", "Agenda", "E"));
}

TEST(CalendarEntryFormTest, TheDayPageRefusesEntryAtAThousandRecords) {
    // The two sides of the limit: with 999 records the form must open, with 1000 the message must
    // appear instead.
    for (int records : {999, 1000}) {
        UiRig rig({}, {}, true);
        std::string diary;
        for (int i = 0; i < records; ++i) diary += Rec(2020, 1, 1, "00:00", "Old", "Diary", "E");
        rig.write("NORVAN.FIL", diary);
        bool full = false, form = false;
        rig.backend->When("Calendar", [&] { rig.backend->keys("Enter Tab Enter"); });  // Entry
        // Waits for whichever of the two comes up, the message or the form, so that one handler
        // can record the outcome and send the keys that fit it.
        rig.backend->When(
            [&](const platform::Screen& s) {
                const std::string d = platform::ScreenDump(s);
                return d.find("The maximum number of records in the DIARY is reached.") !=
                           std::string::npos ||
                       d.find("Give diary-entry") != std::string::npos;
            },
            [&] {
                full = rig.Dump().find("The maximum number") != std::string::npos;
                form = !full;
                rig.backend->keys(full ? "Enter Esc" : "Esc Esc");
            });
        diary::RunCalendar(*rig.tk, *rig.services, "NORVAN.FIL");
        EXPECT_EQ(full, records >= 1000) << records;
        EXPECT_EQ(form, records < 1000) << records;
        // Unchanged in both runs: with 999 records the form opens but is left with Esc, so nothing
        // is added.
        EXPECT_EQ(rig.read("NORVAN.FIL"), diary) << records;
    }
}

}  // namespace
