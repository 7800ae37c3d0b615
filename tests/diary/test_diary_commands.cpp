// The diary's hooks in the whole program: an alarm for later today typed in
// with F2 is handed to the resident alarm program at exit, with the box
// that tells the user what to do about it.

#include <gtest/gtest.h>

#include "tests/diary/diary_rig.h"
#include "tests/support/program_rig.h"

namespace {

using diarytest::Pad;
using testsupport::ProgramRig;

TEST(DiaryCommandsTest, AnAlarmEnteredTodayIsHandedOverAtExit) {
    struct Case {
        bool resident;
        const char* boxLine;
    } cases[] = {
        {false, "forget to envoke Chimetta by 'CHIMETTA'."},
        {true, "Chimetta is already running. First"},
    };
    for (const Case& c : cases) {
        ProgramRig rig;
        rig.machine->forceTimerHandlerSignature(c.resident ? std::string("NV")
                                                           : std::string(2, '\0'));
        rig.write("NORVAN.FIL", "");
        platform::HeadlessBackend& b = *rig.backend;
        rig.backend->When("Your Personal Information Manager", [&] { b.keys("Enter F2"); });
        rig.backend->When("Name     :", [&] {
            // A fresh configuration: month first. Today, alarm 18:00.
            b.text("Dentist");
            b.keys("Enter");
            b.text("Health");
            b.keys("Enter");
            b.text("1227");
            b.keys("Tab");
            b.text("1800");
            b.keys("Enter Enter Enter Enter");  // Frequency, "Input OK", check, "Perfect"
            b.keys("Esc");                      // the form again, after the save
        });
        rig.backend->When("Done reorganizing file", [&] { b.keys("Enter F10"); });
        bool box = false;
        rig.backend->When(c.boxLine, [&] {
            box = true;
            b.keys("Enter");
        });
        EXPECT_EQ(rig.Run(), 0);
        EXPECT_TRUE(box) << c.boxLine;
        EXPECT_EQ(rig.read("~~~1.ALM"), "18:00" + Pad("Dentist", 30));
    }
}

}  // namespace
