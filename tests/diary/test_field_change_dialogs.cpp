// The change list's field dialogs: each dialog's checks as a table of what
// is typed and what becomes of it, the alarm-clash guard over the rows, and
// the dialogs themselves on the headless screen (the frequency choice,
// Control-A, an attempt refused and the next one accepted).

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "diary/diary_checks.h"
#include "diary/field_change_dialogs.h"
#include "tests/diary/diary_rig.h"
#include "tests/diary/ui_rig.h"
#include "tests/support/table_cases.h"

namespace {

using namespace diary;
using diarytest::Pad;
using diarytest::Rig;
using testsupport::TestCase;

// Today is 27 December 2026, 10:00. Day first.
std::vector<DiaryRow> Rows() {
    // Each row's number is its place counted from one, so the tests reach row n as rows[n - 1] and
    // a new row has to keep that. The rows are picked to clash: rows 1 and 2 both ring at 10:00,
    // so moving row 1 to 10/06/1995 meets the yearly birthday of 1960. Row 5 has no year and rings
    // at 08:00, which row 6, the same day in 2026, meets once it is given that alarm. Row 3 lies
    // on today's date for the checks against the clock.
    return {
        {1, "12/05/1995", "10:00", Pad("Meeting", 30), Pad("Diary", 20), "E", ""},
        {2, "10/06/1960", "10:00", Pad("Birthday Ann", 30), Pad("Birthday", 20), "J", ""},
        {3, "27/12/2026", "00:00", Pad("Call", 30), Pad("Diary", 20), "E", ""},
        {4, std::string(PINBOARD_MARKER), "00:00", Pad("Buy stamps", 30), Pad("Pinboard", 20), "J", ""},
        {5, "25/12     ", "08:00", Pad("Christmas", 30), Pad("Birthday", 20), "J", ""},
        {6, "25/12/2026", "00:00", Pad("Christmas dinner", 30), Pad("Diary", 20), "E", ""},
    };
}

enum class Field { Date, Alarm, Name, Item };

TEST(FieldChecksTest, EachDialogsChecks) {
    // The row counts from one. An empty stored text marks a refusal, so an accepted case has to
    // name the full text kept in the row, padding included: a blank alarm is expected as 00:00,
    // and 29/02 as 29/02 with five blanks where the year would stand.
    struct Case {
        const char* name;
        Field field;
        size_t row;
        std::string typed;
        std::string stored;  // the field afterwards; "" when refused
        std::string refusal = "";  // the box's text or the note
    } cases[] = {
        {"a date", Field::Date, 1, "13/05/1995", "13/05/1995"},
        {"31 April", Field::Date, 1, "31/04/1995", "", "This date is non-existent !! "},
        {"29 February without a year, tested in 1980", Field::Date, 1, "29/02", "29/02     "},
        {"1950, tested as 2050, stored as typed", Field::Date, 1, "12/05/1950", "12/05/1950"},
        {"a two-digit year", Field::Date, 1, "12/05/93", "", "This date is non-existent !! "},
        {"no date", Field::Date, 1, "", "", "|You may not remove a date"},
        {"the pinboard marker", Field::Date, 4, std::string(PINBOARD_MARKER), "",
         "This date is non-existent !! "},
        {"onto another event's day and alarm", Field::Date, 1, "10/06/1995", "",
         "For date 10/06/1995 you have already set|the same alarm-time as follows:||10:00 " +
             Pad("Birthday Ann", 30)},
        {"no alarm", Field::Alarm, 1, "     ", "00:00"},
        {"an hour of 24", Field::Alarm, 1, "24:00", "", "Hour wrong!!      "},
        {"a minute of 60", Field::Alarm, 1, "12:60", "", "Minute wrong!!    "},
        {"a single-digit hour", Field::Alarm, 1, "9:30", "", "Hour wrong!!      "},
        {"the alarm of an event without a year on that day", Field::Alarm, 6, "08:00", "",
         "For date 25/12/2026 you have already set|the same alarm-time as follows:||08:00 " +
             Pad("Christmas", 30)},
        {"that alarm on another day", Field::Alarm, 5, "10:00", "10:00"},
        {"today, this minute", Field::Alarm, 3, "10:00", "", "Alarmtime has passed"},
        {"today, the next minute", Field::Alarm, 3, "10:01", "10:01"},
        {"a name, leading blanks dropped", Field::Name, 1, "  Dentist", Pad("Dentist", 30)},
        {"no name", Field::Name, 1, "   ", "", "|You may not remove a name"},
        {"an item of free text", Field::Item, 1, "Health", Pad("Health", 20)},
        {"no item", Field::Item, 1, "", "", "|You may not remove an item"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        // The value -1 puts the day first. The cases depend on it: 13/05/1995 is a date only when
        // 13 is read as the day.
        rig.shared.DateFormat = -1;
        std::vector<DiaryRow> rows = Rows();
        const std::vector<DiaryRow> before = rows;
        bool mark = false;
        FieldAttempt a;
        std::string* field = nullptr;
        switch (c.field) {
        case Field::Date:
            a = TryEventDate(*rig.services, rows, c.row, c.typed, mark);
            // The pointer picks the one member this dialog may change, so that the accepted cases
            // share a single comparison below. It is taken after the attempt and read only when
            // the text was accepted.
            field = &rows[c.row - 1].DateText;
            break;
        case Field::Alarm:
            a = TryAlarmTime(*rig.services, rows, c.row, c.typed, mark);
            field = &rows[c.row - 1].AlarmTime;
            break;
        case Field::Name:
            a = TryEventName(*rig.services, rows, c.row, c.typed, mark);
            field = &rows[c.row - 1].Name;
            break;
        case Field::Item:
            a = TryEventItem(*rig.services, rows, c.row, c.typed, mark);
            field = &rows[c.row - 1].Item;
            break;
        }
        const bool accepted = !c.stored.empty();
        EXPECT_EQ(a.accepted, accepted);
        // The mark starts out false, so this checks both directions: an accepted text sets it and
        // a refused one leaves it alone.
        EXPECT_EQ(mark, accepted);
        if (accepted) {
            EXPECT_EQ(*field, c.stored);
            EXPECT_TRUE(rig.ui->messageBoxes.empty());
            continue;
        }
        // A refused text must not reach the row. The date and the alarm are compared with the copy
        // made before the attempt, whichever field was typed.
        EXPECT_EQ(rows[c.row - 1].DateText, before[c.row - 1].DateText);
        EXPECT_EQ(rows[c.row - 1].AlarmTime, before[c.row - 1].AlarmTime);
        // A refusal is reported either in a message box or in the note handed back with the
        // attempt. The box is looked at first, and the note counts only when no box was shown.
        const std::string shown =
            rig.ui->messageBoxes.empty() ? a.note : rig.ui->messageBoxes.front().Text;
        EXPECT_EQ(shown, c.refusal);
    }
}

TEST(FieldChecksTest, AlarmsOfTodayChangeTodaysAlarms) {
    // A row and the alarm typed there: whether today's alarms changed.
    const TestCase<std::tuple<size_t, std::string>, bool> cases[] = {
        {{3, "18:00"}, true}, {{3, "00:00"}, false}, {{1, "18:00"}, false}};
    // With the clock at 10:00 on 27 December 2026, 18:00 on row 3 is still to come today and flags
    // the list. On the same row 00:00 means no alarm, and row 1 lies in 1995, so both are accepted
    // without touching the flag.
    testsupport::ForEachCase(cases, [](const auto& input, bool changed) {
        const auto& [row, alarm] = input;
        Rig rig;
        rig.shared.DateFormat = -1;
        std::vector<DiaryRow> rows = Rows();
        bool mark = false;
        EXPECT_TRUE(TryAlarmTime(*rig.services, rows, row, alarm, mark).accepted);
        EXPECT_EQ(rig.shared.AlarmListChanged, changed);
    });
}

TEST(FieldChecksTest, DuplicateAlarmsInTheRows) {
    const std::vector<DiaryRow> rows = Rows();
    // A day in 1995 against a birthday of 1960: the yearly row 2 has to match by day and month
    // alone. With row 1 as the one being changed the answer is 2; with row 2 itself being changed
    // it is 0.
    const int32_t june10 = core::DateToDayNumber(1995, 6, 10);
    // The number n is the row left out of the search, and clash is the number of the row found,
    // counted from one, so that 0 is free to mean no clash. A day of -1 stands for a date that
    // could not be read and matches no row.
    struct Case {
        const char* name;
        int32_t day;
        size_t n;
        const char* alarm;
        size_t clash;
    } cases[] = {
        {"a yearly event of another year", june10, 1, "10:00", 2},
        {"the row itself is left out", june10, 2, "10:00", 0},
        {"another alarm", june10, 1, "11:00", 0},
        {"no alarm never clashes", core::DateToDayNumber(2026, 12, 27), 1, "00:00", 0},
        {"a day without a year", core::DateToDayNumber(2026, 12, 25), 1, "08:00", 5},
        {"no valid day", -1, 1, "10:00", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindDuplicateAlarmInRows(rows, c.day, c.n, c.alarm, -1), c.clash) << c.name;
}

// The dialogs take the rows and the mark by reference, so a test reads the outcome from these
// members after the dialog returns.
struct DialogRig : uitest::UiRig {
    DialogRig() { shared.DateFormat = -1; }
    std::vector<DiaryRow> rows = Rows();
    bool mark = false;
};

TEST(FieldDialogsTest, FrequencyChoice) {
    // A row and the keys in the choice: the row's frequency and the mark.
    const TestCase<std::tuple<size_t, std::string>, std::tuple<std::string, bool>> cases[] = {
        {{2, "Enter"}, {"J", true}},  // Yearly again still counts as a change
        {{2, "Down Enter"}, {"E", true}},
        {{1, "Up Enter"}, {"J", true}},
        {{1, "Esc"}, {"E", false}},
    };
    // The choice opens on the row's present frequency, with Yearly above Once: Enter alone keeps J
    // on row 2, Down turns it into E, and Up turns the E of row 1 into J. Esc changes neither the
    // row nor the mark.
    testsupport::ForEachCase(cases, [](const auto& input, const auto& expected) {
        const size_t row = std::get<0>(input);
        const std::string keys = std::get<1>(input);
        const auto& [frequency, mark] = expected;
        DialogRig rig;
        // The dialog call returns only once a key has ended it, so its keys have to be arranged
        // before the call.
        rig.backend->When(" Choose frequency", [&] { rig.backend->keys(keys); });
        ChooseFrequency(*rig.tk, *rig.services, rig.rows, row, rig.mark);
        EXPECT_EQ(rig.rows[row - 1].Frequency, frequency);
        EXPECT_EQ(rig.mark, mark);
    });
}

// A refused date shows its box and puts the old date back in the field; the
// next attempt is taken.
TEST(FieldDialogsTest, DateDialogTriesAgainFromTheOldDate) {
    DialogRig rig;
    rig.backend->When("Change the date and press OK", [&] {
        EXPECT_EQ(rig.Text(15, 36, 10), "12/05/1995");
        EXPECT_EQ(rig.Text(15, 59, 10), "dd/mm/yyyy");
        // Five characters typed over 12/05/1995 leave the year standing, so the date tried is
        // 31/04/1995, which April does not have.
        rig.backend->text("31/04");
        rig.backend->keys("Enter");
    });
    rig.backend->When("This date is non-existent", [&] { rig.backend->keys("Enter"); });
    rig.backend->When(
        [&](const platform::Screen&) {
            // The box has to be gone as well as the old date back in the field, because keys sent
            // while the box is up would go to the box.
            return rig.Text(15, 36, 10) == "12/05/1995" && rig.Dump().find("non-existent") == std::string::npos;
        },
        [&] {
            // Only the day is overtyped. The result 14/05/1995 shows that the month came back from
            // the old date; had the refused text stayed, it would be 14/04/1995.
            rig.backend->text("14");
            rig.backend->keys("Enter");
        });
    ChangeEventDate(*rig.tk, *rig.services, rig.rows, 1, rig.mark);
    EXPECT_EQ(rig.rows[0].DateText, "14/05/1995");
    EXPECT_TRUE(rig.mark);
}

TEST(FieldDialogsTest, ControlAPicksACharacterForTheName) {
    DialogRig rig;
    rig.backend->When("Please change the name", [&] {
        // The blank behind \x94 ends the escape. Without it the e of etc would be read as another
        // hexadecimal digit.
        EXPECT_NE(rig.Dump().find("Control-A = \x89\x94 etc"), std::string::npos);
        rig.backend->keys("End Ctrl-A");
    });
    // Decimal 130 is hexadecimal 82, the byte expected behind the name below.
    rig.backend->When("130 82", [&] { rig.backend->keys("Down Down Enter"); });
    // Enter is held back until the picked character stands in the field, so that it confirms the
    // name and not something in the character list.
    rig.backend->When(
        [&](const platform::Screen&) { return rig.Text(15, 36, 8) == "Meeting\x82"; },
        [&] { rig.backend->keys("Enter"); });
    ChangeEventName(*rig.tk, *rig.services, rig.rows, 1, rig.mark);
    EXPECT_EQ(rig.rows[0].Name, Pad("Meeting\x82", 30));
    EXPECT_TRUE(rig.mark);
}

TEST(FieldDialogsTest, StopLeavesTheRowAndTheMark) {
    DialogRig rig;
    // The mark gathers changes over several dialogs. Stopping this one must leave it true, as
    // resetting it would lose the earlier change.
    rig.mark = true;  // an earlier change of another row
    rig.backend->When("Please change the item", [&] { rig.backend->text("Sports"); rig.backend->keys("Tab Enter"); });
    ChangeEventItem(*rig.tk, *rig.services, rig.rows, 1, rig.mark);
    EXPECT_EQ(rig.rows[0].Item, Pad("Diary", 20));
    EXPECT_TRUE(rig.mark);
}

}  // namespace
