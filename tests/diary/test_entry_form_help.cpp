// The Help button of the diary entry form: clicked with a field focused it
// shows that field's help, with a button focused the advice to click into a
// field first.

#include <gtest/gtest.h>

#include "core/config.h"
#include "diary/entry_form.h"
#include "tests/diary/ui_rig.h"

namespace {

TEST(EntryFormHelpTest, TheFocusedFieldsHelp) {
    // Screen places of the form (interior from row 5, column 15).
    struct Case {
        const char* focus;  // the field clicked, or "button"
        int row, col;
        const char* first;  // the first line of the help box
    } cases[] = {
        {"Name", 6, 30, " Help-screen Input Name"},
        {"Item", 9, 30, "Help-screen Input Item"},
        {"Date", 12, 30, "Help-screen Input Date"},
        {"Frequency", 15, 30, "Help-screen Frequency"},
        {"Alarm", 12, 44, "Help-screen Alarm"},
        {"button", 15, 30, "Clicking the < HELP > button with"},
    };
    for (const Case& c : cases) {
        uitest::UiRig rig({}, {}, true);
        rig.write("NORVAN.CFG", core::ConfigRecord::Fresh(rig.shared).ToBytes());
        rig.write("NORVAN.FIL", "");
        testsupport::WatchingBackend& b = *rig.backend;
        b.When("Name     :", [&] {
            b.click(c.row, c.col);
            if (std::string(c.focus) == "button") b.keys("Enter");  // on to "Input OK"
            b.click(21, 38);  // "Help"
        });
        bool shown = false;
        b.When(c.first, [&] {
            shown = true;
            b.keys("Enter Esc");
        });
        int16_t status = 7;
        diary::EnterDiaryEvents(*rig.tk, *rig.services, "NORVAN.FIL", "\\NORVAN.CFG", 0, status);
        EXPECT_TRUE(shown) << c.focus;
        EXPECT_EQ(rig.tk->window.WindowDepth, 0) << c.focus;
    }
}

}  // namespace
