// The diary entry form on the headless machine: events typed through the
// form and found byte for byte in NORVAN.FIL, the item name kept in
// NORVAN.CFG, the refusals of the opening and of the checks, the sort when
// the form is left.

#include <gtest/gtest.h>

#include <filesystem>

#include "core/config.h"
#include "diary/diary_file.h"
#include "diary/entry_form.h"
#include "platform/dos_test_seam.h"
#include "platform/runtime_failure.h"
#include "tests/diary/ui_rig.h"
#include "tests/support/program_rig.h"

namespace {

using diarytest::Pad;
using diarytest::Rec;
using uitest::UiRig;

// One event as it is typed. date: the digits typed over the template
// "dd/mm/2026"; noYear blanks the year part after them.
struct Typed {
    std::string name;
    std::string item;  // "" steps to the Pinboard choice with Tab instead
    std::string date;
    bool noYear = false;
    std::string alarm;  // digits over "hh:mm", "" for none
    bool once = false;
    bool insertName = false;  // the name typed with Insert on
};

struct EntryRig : UiRig {
    explicit EntryRig(testsupport::Clock c = {}) : UiRig(c) {
        shared.DateFormat = -1;
        config = core::ConfigRecord::Fresh(shared).ToBytes();
        write("NORVAN.CFG", config);
        write("NORVAN.FIL", "");
    }

    // The keys of one event up to "Input OK"; confirm answers the check box
    // (Enter: "Perfect"), nullptr leaves it to the test.
    void Type(const Typed& e, const char* confirm = "Enter") {
        platform::HeadlessBackend& b = *backend;
        if (e.insertName) b.keys("Ins");
        b.text(e.name);
        b.keys("Enter");
        if (e.insertName) b.keys("Ins");  // overwrite again, in the Item field
        if (e.item.empty()) {
            b.keys("Tab Tab Enter");  // choice 1, then choice 2: the pinboard fields
        } else {
            b.text(e.item);
            b.keys("Enter");
            b.text(e.date);
            if (e.noYear) b.keys("Ctrl-End");
            if (!e.alarm.empty()) {
                b.keys("Tab");
                b.text(e.alarm);
                b.keys("Enter");  // back on Frequency
            } else {
                b.keys("Enter");
            }
            if (e.once) b.keys("Tab");
            b.keys("Enter");  // focus on "Input OK"
        }
        b.keys("Enter");
        if (confirm) b.keys(confirm);
    }

    int16_t Run(int16_t status = 7, bool readOnly = false) {
        diary::EnterDiaryEvents(*tk, *services, "NORVAN.FIL", "\\NORVAN.CFG", readOnly, status);
        return status;
    }
    // Leaves the form and answers the sort's notice.
    void Leave() {
        backend->keys("Esc");
        backend->When("Done reorganizing file", [this] { backend->keys("Enter"); });
    }
    bool Toned(int frequency) const {
        for (const platform::ToneRecord& t : machine->toneLog())
            if (t.kind == platform::ToneRecord::Kind::Tone && t.frequency == frequency) return true;
        return false;
    }
    bool Chimed() const {
        for (const platform::ToneRecord& t : machine->toneLog())
            if (t.kind == platform::ToneRecord::Kind::Chime) return true;
        return false;
    }

    std::string config;
};

std::string Record(const char* key, const std::string& alarm, const std::string& name,
                   const std::string& item, const char* frequency) {
    return Pad(key, 7) + alarm + Pad(name, 30) + Pad(item, 20) + frequency;
}

TEST(EntryFormTest, TypedEventsAreStoredByteForByteAndSortedOnLeaving) {
    EntryRig rig;
    rig.Type(Typed{"Christmas", "Family", "25122026", false, "0930", true, false});
    rig.Type(Typed{"Holiday", "Family", "2512", true, "", false, false});
    rig.Type(Typed{"Leap day", "Family", "2902", true, "", false, false});
    rig.Type(Typed{"Founded", "Club", "01061850", false, "", false, false}, "Esc");  // as "Perfect"
    rig.Type(Typed{"Buy stamps", "", "", false, "", false, false});
    // Typed in insert mode, the name pushes its blanks past the field's 30.
    rig.Type(Typed{"Inserted", "Club", "2612", false, "", true, true});
    int flashes = 0;
    bool flashing = false;
    rig.backend->When(
        [&](const platform::Screen&) {
            const bool now = rig.Text(13, 33, 8) == "Input OK";
            if (now && !flashing) ++flashes;
            flashing = now;
            return flashes == 6 && !now;
        },
        [] {});
    rig.Leave();
    EXPECT_EQ(rig.Run(), 0);

    EXPECT_EQ(flashes, 6);
    EXPECT_EQ(rig.read("NORVAN.FIL"),
              Record("2396910", "00:00", "Founded", "Club", "J") +
                  Record("2415080", "00:00", "Leap day", "Family", "J") +
                  Record("2415379", "00:00", "Holiday", "Family", "J") +
                  Record("2461400", "09:30", "Christmas", "Family", "E") +
                  Record("2461401", "00:00", "Inserted", "Club", "E") +
                  Record("2488069", "00:00", "Buy stamps", "Pinboard", "J"));
    // The typed item replaced slot 7 ("Foundation"); the pinboard choice
    // wrote the record back unchanged.
    EXPECT_EQ(rig.read("NORVAN.CFG"), rig.config.substr(0, 128) + Pad("Club", 20));
    EXPECT_EQ(rig.shared.CalendarPickedDay, 0);
}

TEST(EntryFormTest, ChecksRefuseTheEvent) {
    struct Case {
        const char* name;
        Typed event;
        const char* message;
    } cases[] = {
        {"30 February", Typed{"A", "Diary", "30021995", false, "", false, false},
         "This date is non-existent !!"},
        {"1899", Typed{"A", "Diary", "01011899", false, "", false, false},
         "This date is non-existent !!"},
        {"1800", Typed{"A", "Diary", "01011800", false, "", false, false},
         "This date is non-existent !!"},
        {"2100", Typed{"A", "Diary", "01012100", false, "", false, false},
         "This date is non-existent !!"},
        {"two-digit year", Typed{"A", "Diary", "010185  ", false, "", false, false},
         "This date is non-existent !!"},
        {"hour 24", Typed{"A", "Diary", "2812", false, "2400", false, false}, "Hour wrong!!"},
        {"minute 60", Typed{"A", "Diary", "2812", false, "1260", false, false}, "Minute wrong!!"},
        {"alarm of today at the current minute",
         Typed{"A", "Diary", "2712", false, "1000", false, false}, "Alarmtime has passed"},
        {"alarm of today before now", Typed{"A", "Diary", "2712", false, "0959", false, false},
         "Alarmtime has passed"},
    };
    for (const Case& c : cases) {
        EntryRig rig;
        rig.Type(c.event, nullptr);
        bool seen = false;
        rig.backend->When(c.message, [&] {
            seen = true;
            rig.backend->keys("Esc");
        });
        EXPECT_EQ(rig.Run(), 7) << c.name;
        EXPECT_TRUE(seen) << c.name;
        EXPECT_TRUE(rig.Toned(100)) << c.name;  // the error tones
        // The date test sets no date on trial: the clock is as it was.
        EXPECT_EQ(rig.machine->clock().offsetSeconds(), 0) << c.name;
        EXPECT_EQ(rig.read("NORVAN.FIL"), "") << c.name;
        EXPECT_FALSE(rig.shared.AlarmListChanged) << c.name;
    }
}

TEST(EntryFormTest, AnAlarmLaterTodayMarksTheAlarmListAtTheCheck) {
    EntryRig rig;
    rig.Type(Typed{"Dentist", "Diary", "2712", false, "1001", true, false}, nullptr);
    rig.backend->When("Please check entry", [&] { rig.backend->keys("Tab Enter Esc"); });
    EXPECT_EQ(rig.Run(), 7);  // "Make Changes", then Esc: nothing saved
    EXPECT_TRUE(rig.shared.AlarmListChanged);
    EXPECT_EQ(rig.read("NORVAN.FIL"), "");
}

TEST(EntryFormTest, SecondEventWithTheSameAlarmOnADayIsRefused) {
    EntryRig rig;
    const std::string diary = Rec(1960, 5, 12, "08:00", "Birthday Ann", "Birthday", "J");
    rig.write("NORVAN.FIL", diary);
    rig.Type(Typed{"Meeting", "Diary", "12051995", false, "0800", true, false}, nullptr);
    bool seen = false;
    rig.backend->When("For date 12/05/1995 you have already set", [&] {
        seen = rig.Dump().find("08:00 Birthday Ann") != std::string::npos;
        rig.backend->keys("Enter Esc");
    });
    EXPECT_EQ(rig.Run(), 0);  // the layout test of the existing file
    EXPECT_TRUE(seen);
    EXPECT_EQ(rig.read("NORVAN.FIL"), diary);
}

TEST(EntryFormTest, RecordLimit) {
    for (int records : {1799, 1800}) {
        EntryRig rig;
        std::string diary(static_cast<size_t>(records) * 63, ' ');
        diary[9] = ':';
        rig.write("NORVAN.FIL", diary);
        bool form = false, full = false;
        if (records < 1800) {
            rig.backend->When("Name     :", [&] {
                form = true;
                rig.backend->keys("Esc");
            });
        } else {
            rig.backend->When("The maximum number of records in the DIARY is reached.", [&] {
                full = true;
                rig.backend->keys("Enter");
            });
        }
        rig.Run();
        EXPECT_EQ(form, records < 1800) << records;
        EXPECT_EQ(full, records == 1800) << records;
        EXPECT_EQ(rig.Chimed(), records == 1800) << records;
    }
}

TEST(EntryFormTest, OpeningRefusals) {
    {  // read-only
        EntryRig rig;
        rig.write("NORVAN.FIL", Rec(2026, 1, 1, "00:00", "A", "Diary", "E"));
        bool seen = false;
        rig.backend->When("read-only status.", [&] {
            seen = rig.Dump().find("Nothing can be added!") != std::string::npos;
            rig.backend->keys("Enter");
        });
        EXPECT_EQ(rig.Run(7, true), 0);
        EXPECT_TRUE(seen);
        EXPECT_TRUE(rig.Toned(100));
    }
    {  // the previous layout: status 4 for the dispatcher's notice, nothing shown here
        EntryRig rig;
        rig.write("NORVAN.FIL", std::string(63, 'x'));
        EXPECT_EQ(rig.Run(), core::STATUS_OLD_DIARY_LAYOUT);
        EXPECT_EQ(rig.Dump().find_first_not_of(" \n"), std::string::npos);
    }
    for (const char* answer : {"Not OK", "OK"}) {  // a missing file
        EntryRig rig;
        std::filesystem::remove(rig.host("NORVAN.FIL"));
        rig.backend->When("File NORVAN.FIL not found", [&] {
            if (std::string(answer) == "OK") {
                rig.backend->keys("Enter");
                rig.backend->When("Name     :", [&] { rig.backend->keys("Esc"); });
            } else {
                rig.backend->keys("Tab Enter");
            }
        });
        const int16_t status = rig.Run();
        EXPECT_EQ(rig.exists("NORVAN.FIL"), std::string(answer) == "OK") << answer;
        EXPECT_EQ(status, std::string(answer) == "OK" ? 0 : 7) << answer;
    }
}

TEST(EntryFormTest, LeavingWithoutASaveSortsNothing) {
    EntryRig rig;
    const std::string unsorted = Rec(2026, 12, 30, "00:00", "Late", "Diary", "E") +
                                 Rec(2026, 12, 28, "00:00", "Early", "Diary", "E");
    rig.write("NORVAN.FIL", unsorted);
    rig.backend->keys("Esc");
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.read("NORVAN.FIL"), unsorted);
}

// A record cut short at the end of the diary (a write that never ended) is
// no event: the next one typed takes its place, and nothing of it is padded
// out into a record of stray bytes.
TEST(EntryFormTest, AnEventTypedBehindACutShortRecordTakesItsPlace) {
    EntryRig rig;
    const std::string whole = Rec(2026, 12, 30, "00:00", "Late", "Diary", "E");
    const std::string cut = Rec(2026, 12, 20, "08:00", "Cut short", "Diary", "E").substr(0, 40);
    rig.write("NORVAN.FIL", whole + cut);
    rig.Type(Typed{"Early", "Diary", "28122026", false, "", true, false});
    rig.Leave();
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.read("NORVAN.FIL"), Rec(2026, 12, 28, "00:00", "Early", "Diary", "E") + whole);
}

// A disk that fills part-way through an event's record leaves no piece of
// it behind for the lists and the reporter to count as an event.
TEST(EntryFormTest, AFullDiskLeavesNoPieceOfTheEvent) {
    EntryRig rig;
    const std::string whole = Rec(2026, 12, 30, "00:00", "Late", "Diary", "E");
    rig.write("NORVAN.FIL", whole);
    platform::DosTestSeam(rig.machine->dos()).setCapacity('C', rig.bytesUsed() + 40);
    rig.Type(Typed{"Early", "Diary", "28122026", false, "", true, false});
    int code = 0;
    try {
        rig.Run();
    } catch (const platform::RuntimeFailure& f) {
        code = f.code();
    }
    EXPECT_EQ(code, platform::FAIL_DISK_FULL);
    EXPECT_EQ(rig.read("NORVAN.FIL"), whole);
}

TEST(EntryFormTest, APickedCalendarDayFillsTheDate) {
    EntryRig rig;
    rig.shared.CalendarPickedDay = 2461403;  // 28 December 2026
    std::string date;
    rig.backend->When("Name     :", [&] {
        date = rig.Text(12, 29, 10);
        rig.backend->keys("Esc");
    });
    rig.Run();
    EXPECT_EQ(date, "28/12/2026");
    EXPECT_EQ(rig.shared.CalendarPickedDay, 0);
}

// No wait of the form ends the program: with the focus on Item after the
// help-topic chooser, half an hour without a key leaves the form as it was.
TEST(EntryFormTest, HalfAnHourWithoutAKeyLeavesTheFormOpen) {
    testsupport::ProgramRig rig;
    rig.write("NORVAN.FIL", "");
    long pausedAt = -1;
    constexpr int kPolls = 33000;  // a tick each: about half an hour
    bool formStillOpen = false;
    rig.backend->keys("Enter F2");
    // Down to "Input OK", Right to "Help", Enter opens the chooser.
    rig.backend->When("Name     :", [&] { rig.backend->keys("Down Down Down Down Right Enter"); });
    rig.backend->When("Select Subject:", [&] {
        rig.backend->keys("Down Enter");  // Item
        pausedAt = rig.backend->pollsUsed();
        rig.backend->pause(kPolls);
    });
    rig.backend->When(
        [&](const platform::Screen&) {
            return pausedAt >= 0 && rig.backend->pollsUsed() >= pausedAt + kPolls;
        },
        [&] {
            formStillOpen = rig.Dump().find("Name     :") != std::string::npos &&
                            rig.Dump().find("Select Subject:") == std::string::npos;
            rig.backend->keys("Esc F10");
        });
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_TRUE(formStillOpen);
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
}

}  // namespace
