// The main program from start to exit on the headless machine: the desktop,
// the menu bar, the clock, the about box, the boot report branch, the exit,
// and the error box for a configuration file that cannot be opened.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <regex>

#include "core/config.h"
#include "core/main_menu.h"
#include "platform/dos_test_seam.h"
#include "platform/process.h"
#include "tests/support/program_rig.h"

namespace {

using testsupport::ConfigBytes;
using testsupport::CustomNames;
using testsupport::CoreAlone;
using testsupport::ProgramRig;
using testsupport::Shot;

// Gives the frequencies in the order played. Records of other kinds and the lengths of the tones
// are left out.
std::vector<int> Tones(const platform::Machine& m) {
    std::vector<int> out;
    for (const platform::ToneRecord& t : m.toneLog())
        if (t.kind == platform::ToneRecord::Kind::Tone) out.push_back(t.frequency);
    return out;
}

// Cleared means a blank in light grey on black (0x07) in every cell; a blank left in another
// colour counts as not cleared.
bool ScreenIsCleared(const platform::Screen& s) {
    for (const platform::Cell& c : s.cells())
        if (c.ch != ' ' || c.attr != 0x07) return false;
    return true;
}

TEST(StartUp, FirstStartShowsAboutBoxThenDesktopAndEndsCleared) {
    ProgramRig rig(CoreAlone());
    Shot about, desktop;
    // Both snapshots are arranged before the run, since Run returns only after the program has
    // ended and cleared its screen.
    rig.SnapshotWhenShown("Your Personal Information Manager", about);
    rig.SnapshotAtHelpKey(desktop);
    // Enter closes the about box, F1 marks the moment for the desktop snapshot and F10 leaves the
    // program. The result is the exit code.
    EXPECT_EQ(rig.Run("Enter F1 F10"), 0);

    // The about box: centred lines in white on red, one button.
    ASSERT_FALSE(about.empty());
    EXPECT_EQ(about.Text(9, 15, 51), "                   Norvane 4.1                     ");
    EXPECT_NE(about.Row(11).find("Your Personal Information Manager"), std::string::npos);
    EXPECT_NE(about.Row(17).find("< OK >"), std::string::npos);
    EXPECT_EQ(about.Attr(9, 40), 0x4F);
    // Rising sweep before it, falling sweep after it: seven tones each.
    EXPECT_EQ(Tones(*rig.machine), (std::vector<int>{2000, 2150, 2300, 2450, 2600, 2750, 2900, 3000,
                                                     2850, 2700, 2550, 2400, 2250, 2100}));

    // The desktop in colour with the bar, the title, the status line and the clock.
    ASSERT_FALSE(desktop.empty());
    EXPECT_EQ(desktop.Text(1, 1, 66),
              "  Diary  Diary-Reports  Info  Config  Addresses  Utilities  Quit  ");
    EXPECT_EQ(desktop.Attr(1, 3), 0xB0);  // black on light cyan
    // The clock runs on during the test, so the pattern takes any time in the first ten minutes
    // after ten.
    EXPECT_TRUE(std::regex_match(desktop.Text(1, 73, 8), std::regex("10:0[0-9]:[0-5][0-9]")));
    // 48 is 0x30, black on cyan, the colour the title and the status line have too.
    EXPECT_EQ(desktop.Attr(1, 73), 48);
    EXPECT_EQ(desktop.Text(2, 30, 13), " Norvane 4.1 ");
    EXPECT_EQ(desktop.Attr(2, 30), 0x30);
    // The shading fills the row up to column 29, directly before the title at column 30.
    EXPECT_EQ(desktop.Text(2, 1, 29), std::string(29, '\xB0'));
    EXPECT_EQ(desktop.Attr(2, 1), 0x1B);
    EXPECT_EQ(desktop.Text(14, 1, 80), std::string(80, '\xB0'));
    EXPECT_EQ(desktop.Row(25), " F1: Help" + std::string(71, ' '));
    EXPECT_EQ(desktop.Attr(25, 80), 0x30);
    // The banner belongs to the resident program, which this machine does not report.
    EXPECT_FALSE(desktop.Shows("Chimetta"));

    EXPECT_TRUE(ScreenIsCleared(rig.screen()));
    // The first start leaves a configuration file with the defaults. The flags are two characters
    // each, "-1" or " 0"; later tests show colour as the first, alarms as the third and the date
    // format as the fourth.
    EXPECT_EQ(rig.Cfg(), ConfigBytes("-1-1-1 0"));
}

TEST(StartUp, MenuBarHoldsSevenMenusWithLettersAndCheckMarks) {
    struct Entry {
        // Item 0 stands for the title of the menu, which is kept in a table of its own. Numbers
        // left out below, such as item 5 of menu 2, are not checked.
        int menu, item;
        std::string text;
        // The access position counts from 1: 7 in "Diary-Reports" is the "R". State 1 is a plain
        // entry and 2 one with a check mark; the marks on "Colour", "Sound On" and "Make Alarm"
        // agree with the default configuration.
        int access, state;
    };
    const Entry table[] = {
        {1, 0, "Diary", 1, 1},
        {1, 1, "Entry        F2", 1, 1},
        {1, 2, "Change       F3", 1, 1},
        {1, 3, "Remove       F4", 1, 1},
        {1, 4, "Pastsweep", 1, 1},
        {1, 5, "-", 1, 1},
        {1, 6, "End       Ctrl-Q", 2, 1},
        {2, 0, "Diary-Reports", 7, 1},
        {2, 1, "Today", 1, 1},
        {2, 2, "LookBack", 5, 1},
        {2, 3, "LookAhead", 5, 1},
        {2, 4, "Print", 1, 1},
        {2, 6, "Calendar   F5", 1, 1},
        {3, 0, "Info", 1, 1},
        {3, 1, "Help     F1", 1, 1},
        {3, 2, "Information", 1, 1},
        {3, 3, "Memos", 1, 1},
        {4, 0, "Config", 1, 1},
        {4, 1, "Colour", 1, 2},
        {4, 2, "Monochrome", 2, 1},
        {4, 4, "Sound On", 8, 2},
        {4, 5, "Sound Off", 8, 1},
        {4, 7, "Make Alarm", 1, 2},
        {4, 8, "MakeNoAlarm", 4, 1},
        {4, 10, "Date Format", 1, 1},
        {5, 0, "Addresses", 1, 1},
        {5, 1, "Consult     F6", 1, 1},
        {5, 3, "Entry       F7", 1, 1},
        {5, 4, "Change      F8", 2, 1},
        {5, 5, "Remove      F9", 1, 1},
        {5, 7, "Mail-Merge", 1, 1},
        {5, 8, "Export", 2, 1},
        {5, 9, "Sort", 1, 1},
        {6, 0, "Utilities", 1, 1},
        {6, 1, "Transfer", 1, 1},
        {6, 2, "Back-Up", 1, 1},
        {6, 3, "Restore", 1, 1},
        {6, 4, "Hows&Why", 1, 1},
        {6, 6, "SystemTime", 1, 1},
        {6, 7, "Calculator", 1, 1},
        {7, 0, "Quit", 1, 1},
        {7, 1, "ExitToDos  F10", 1, 1},
    };
    ProgramRig rig(CoreAlone());
    ASSERT_EQ(rig.Run("Enter F10"), 0);
    // The tables are read after the program has ended; they still hold what the start-up put
    // there.
    const toolkit::Menu& menu = rig.tk().menu;
    for (const Entry& e : table) {
        SCOPED_TRACE(e.text);
        const std::string& text = e.item == 0 ? menu.MenuTitleTable[e.menu].Text
                                              : menu.MenuItemTable[e.menu][e.item].Text;
        // The stored texts may be padded with blanks, so the start is compared and the rest must
        // be blank. Without the second check a longer text with the same beginning would pass.
        EXPECT_EQ(text.substr(0, e.text.size()), e.text);
        EXPECT_EQ(text.find_first_not_of(' ', e.text.size()), std::string::npos);
        const int access = e.item == 0 ? menu.MenuTitleTable[e.menu].AccessKeyPos
                                       : menu.MenuItemTable[e.menu][e.item].AccessKeyPos;
        const int state = e.item == 0 ? menu.MenuTitleTable[e.menu].State
                                      : menu.MenuItemTable[e.menu][e.item].State;
        // A separator line has no letter to choose it by, so its access position is left open.
        if (e.text != "-") {
            EXPECT_EQ(access, e.access);
        }
        EXPECT_EQ(state, e.state);
    }
    // State -1 marks a slot not in use: there is no eighth menu, and the last menu has no second
    // item.
    EXPECT_EQ(menu.MenuTitleTable[8].State, -1);
    EXPECT_EQ(menu.MenuItemTable[7][2].State, -1);

    // The eleven short-cut keys, newest first: Ctrl-Q (its character and a
    // zero byte), then F10 down to F1.
    struct Key {
        // A function key comes as a zero byte and its scan code, from 0x3b for F1 to 0x44 for F10.
        std::string bytes;
        int menu, item;
    };
    // The length 2 must be given: made from the bare literal, a string would end at the first zero
    // byte and each function key would come out empty.
    const Key keys[] = {{std::string("\x11\0", 2), 1, 6}, {std::string("\0\x44", 2), 7, 1},
                        {std::string("\0\x43", 2), 5, 5}, {std::string("\0\x42", 2), 5, 4},
                        {std::string("\0\x41", 2), 5, 3}, {std::string("\0\x40", 2), 5, 1},
                        {std::string("\0\x3f", 2), 2, 6}, {std::string("\0\x3e", 2), 1, 3},
                        {std::string("\0\x3d", 2), 1, 2}, {std::string("\0\x3c", 2), 1, 1},
                        {std::string("\0\x3b", 2), 3, 1}};
    for (size_t e = 0; e < std::size(keys); ++e) {
        // An entry takes four bytes: the item, the menu, then the two bytes of the key. Ctrl-Q is
        // 06 01 11 00, which reads as 1 * 256 + 6 = 262 for menu 1, item 6. The casts keep a byte
        // above 127 from turning negative.
        const std::string entry = menu.HotKeyTable.substr(e * 4, 4);
        EXPECT_EQ(entry.substr(2), keys[e].bytes) << "entry " << e;
        EXPECT_EQ(uint8_t(entry[1]) * 256 + uint8_t(entry[0]), keys[e].menu * 256 + keys[e].item)
            << "entry " << e;
    }
    // Eleven entries end at byte 44; the twelfth is still zero, so no further key is defined.
    EXPECT_EQ(menu.HotKeyTable.substr(44, 4), std::string(4, '\0'));
}

TEST(StartUp, ClockAndBannerFollowTheResidentProgram) {
    struct Case {
        // What the handler of the timer interrupt shows as its signature; without a value no
        // resident program is found.
        std::optional<std::string> signature;
        int row, column;
        bool banner;
    };
    for (const Case& c : {Case{std::nullopt, 1, 73, false}, Case{"NV", 25, 37, true}}) {
        ProgramRig rig(CoreAlone());
        // This must come before the run, as the start-up decides from it where the clock goes.
        rig.machine->forceTimerHandlerSignature(c.signature);
        Shot desktop;
        rig.SnapshotAtHelpKey(desktop);
        ASSERT_EQ(rig.Run("Enter F1 F10"), 0);
        EXPECT_EQ(rig.p().ClockRow, c.row);
        EXPECT_EQ(rig.p().ClockColumn, c.column);
        EXPECT_TRUE(std::regex_match(desktop.Text(c.row, c.column, 8),
                                     std::regex("[0-2][0-9]:[0-5][0-9]:[0-5][0-9]")));
        EXPECT_EQ(desktop.Attr(c.row, c.column), 48);
        // One comparison serves both cases: the text must be there with the resident program and
        // must be missing without it. It takes columns 12 to 33 and so stays clear of the clock at
        // column 37.
        EXPECT_EQ(desktop.Text(25, 12, 22) == "\xBA Chimetta Resident! \xBA", c.banner);
        if (c.banner) {
            EXPECT_EQ(desktop.Attr(25, 12), 48);
            // The clock has moved and is not shown twice: its usual place in the menu bar is
            // blank.
            EXPECT_EQ(desktop.Text(1, 73, 8), std::string(8, ' '));
        }
    }
}

TEST(StartUp, MonochromeAndSilentConfigurationGiveMonochromeDesktopWithoutTones) {
    ProgramRig rig(CoreAlone());
    // All four flags are off, the opposite of the defaults for colour, sound and alarms.
    rig.WriteCfg(CustomNames(" 0 0 0 0"));
    Shot desktop;
    rig.SnapshotAtHelpKey(desktop);
    ASSERT_EQ(rig.Run("Enter F1 F10"), 0);
    // 112 is 0x70, black on light grey, in place of the 48 used in colour.
    EXPECT_EQ(rig.p().ScreenAttribute, 112);
    EXPECT_EQ(desktop.Attr(1, 73), 112);
    EXPECT_EQ(desktop.Attr(3, 5), 0x07);
    EXPECT_EQ(desktop.Attr(2, 30), 0x70);
    EXPECT_EQ(desktop.Attr(1, 3), 0x70);  // menu bar black on light grey
    EXPECT_TRUE(Tones(*rig.machine).empty());
    // The exit writes back what was read, the names that are not the defaults included.
    EXPECT_EQ(rig.Cfg(), CustomNames(" 0 0 0 0"));
}

// The place of the digit decides the branch: "Z3", or a "z" alone, scans the diary, while "1Z"
// goes to the check made once a day. Other words and options lead to the usual start.
TEST(StartUp, ReportOptionBranchesIntoTheDiaryHooks) {
    struct Case {
        std::vector<std::string> args;
        std::string hook;  // the hook reached, empty for none
        bool interactive;  // the desktop and the about box came
    };
    const Case cases[] = {
        {{"Z3"}, "ScanDiaryForReport", false},
        {{"z", "-Fx"}, "ScanDiaryForReport", false},
        {{"1Z"}, "CheckOnceADay", false},
        {{"-DSOMEWHERE"}, "", true},
        {{"-F"}, "", true},
        {{"-X"}, "", true},     // an unknown option
        {{"hello"}, "", true},  // a word that is no report option
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        ProgramRig rig(CoreAlone(c.args));
        std::string reached;
        // 99 is no value of the flag, so a hook that was not reached cannot pass for alarms
        // switched off.
        int16_t alarmsDuringReport = 99;
        rig.p().commands.ScanDiaryForReport = [&] {
            reached = "ScanDiaryForReport";
            alarmsDuringReport = rig.p().shared.MakeAlarm;
        };
        rig.p().commands.CheckOnceADay = [&] {
            reached = "CheckOnceADay";
            alarmsDuringReport = rig.p().shared.MakeAlarm;
        };
        // The boot report has to end without a key; the usual start needs Enter for the about box
        // and F10 to leave.
        EXPECT_EQ(rig.Run(c.interactive ? "Enter F10" : ""), 0);
        EXPECT_EQ(reached, c.hook);
        // The boot report writes no configuration and runs with alarms off.
        EXPECT_EQ(testsupport::FileExists(rig.CfgPath()), c.interactive);
        if (!c.hook.empty()) {
            EXPECT_EQ(alarmsDuringReport, 0);
        }
        // The tones come from the sweeps around the about box, so a boot report is silent.
        EXPECT_EQ(rig.machine->toneLog().empty(), !c.interactive);
    }
}

TEST(StartUp, F3InTheBootReporterContinuesIntoTheInteractiveStart) {
    ProgramRig rig(CoreAlone({"Z"}));
    rig.WriteCfg(ConfigBytes("-1 0-1 0"));
    int scans = 0;
    // The hook plays a report the user leaves with F3: it sets the flag for going on and empties
    // the options. That it runs just once shows the second pass does not branch into the report
    // again.
    rig.p().commands.ScanDiaryForReport = [&] {
        ++scans;
        rig.WriteCfg(ConfigBytes(" 0 0-1 0"));  // read again on the way back
        rig.p().ReporterContinued = true;
        rig.p().files.OptionsText.clear();
    };
    bool handedOver = false;
    rig.p().commands.HandOffAlarms = [&](const std::string&, const std::string&, bool rc) {
        handedOver = rc;
    };
    EXPECT_EQ(rig.Run("Enter F10"), 0);
    EXPECT_EQ(scans, 1);
    // The file said colour at first and monochrome after the hook, so 0 here proves the second
    // reading.
    EXPECT_EQ(rig.p().shared.ColourScreen, 0);
    // The last argument tells the hand-off that the start came through the reporter; in a usual
    // start it is 0. The hook is reached because the third flag keeps alarms on.
    EXPECT_TRUE(handedOver);
}

TEST(StartUp, SizeWarningOnlyForAWritableDiaryAndHandOffOnlyWithAlarms) {
    struct Case {
        bool readOnlyDiary;
        std::string flags;
        bool warned, handedOff;
    };
    for (const Case& c : {Case{false, "-1 0-1 0", true, true}, Case{true, "-1 0-1 0", false, true},
                          Case{false, "-1 0 0 0", true, false}}) {
        ProgramRig rig(CoreAlone());
        rig.WriteCfg(ConfigBytes(c.flags));
        // The diary is empty, yet the warning hook is called: the start-up itself looks at whether
        // the file can be written and leaves the size to the hook.
        testsupport::WriteFileBytes(rig.dir.file("NORVAN.FIL"), "");
        if (c.readOnlyDiary)
            std::filesystem::permissions(rig.dir.file("NORVAN.FIL"),
                                         std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        std::vector<std::string> calls;
        rig.p().commands.WarnDiarySize = [&](const std::string& d) {
            calls.push_back("warn " + d);
        };
        rig.p().commands.HandOffAlarms = [&](const std::string& d, const std::string& a,
                                             bool r) {
            calls.push_back("handoff " + d + " " + a + " " + std::to_string(r));
        };
        // Both hooks add to one list, so the comparison below also fixes their order, the warning
        // before the hand-off.
        EXPECT_EQ(rig.Run("Enter F10"), 0);
        std::vector<std::string> expected;
        if (c.warned) expected.push_back("warn NORVAN.FIL");
        if (c.handedOff) expected.push_back("handoff NORVAN.FIL C:\\~~~1.ALM 0");
        EXPECT_EQ(calls, expected) << "read-only " << c.readOnlyDiary << " flags " << c.flags;
    }
}

// NORVAN set to a plain file instead of a directory has no effect: the configuration path stays in
// the root of the drive and a full record is written there.
TEST(StartUp, NorvanNamingAFileIsIgnored) {
    testsupport::TempDir other;
    testsupport::WriteFileBytes(other.file("plain"), "x");
    ProgramRig rig(CoreAlone({}, {{"NORVAN", other.file("plain")}}));
    EXPECT_EQ(rig.Run("Enter F10"), 0);
    EXPECT_EQ(rig.p().files.ConfigFilePath, "\\NORVAN.CFG");
    EXPECT_EQ(rig.Cfg().size(), core::CONFIG_RECORD_LENGTH);
}

// A configuration file that cannot be opened at start-up: the red box, and
// either the start-up goes on once the file can be read or the program ends.
TEST(StartUp, UnopenableConfigurationShowsTheErrorBox) {
    struct Case {
        const char* name;
        bool locked;       // else read-only
        // In "Enter Enter F10" the first Enter answers Yes, the second closes the about box and
        // F10 leaves. "Right Enter" moves to No and chooses it, which ends the program.
        std::string keys;  // in the error box, then on
        bool mendBeforeAnswer;
        bool aborted;
        std::string boxText;
    };
    const Case cases[] = {
        {"locked, Yes once released", true, "Enter Enter F10", true, false,
         "Permission denied, file locked"},
        {"locked, No", true, "Right Enter", false, true, "Permission denied, file locked"},
        {"locked, Esc", true, "Esc", false, true, "Permission denied, file locked"},
        {"read-only, Yes once writable", false, "Enter Enter F10", true, false,
         "Path/File acces error"},
        {"read-only, No", false, "Right Enter", false, true, "Path/File acces error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig(CoreAlone());
        // These flags differ from the defaults in colour and date format, so the checks at the end
        // can tell a file that was read from one that was given up and replaced.
        const std::string before = CustomNames(" 0 0 0-1");
        rig.WriteCfg(before);
        if (c.locked)
            ASSERT_EQ(platform::DosTestSeam(rig.machine->dos()).holdLockAsOtherUser("\\NORVAN.CFG"), 0);
        else
            std::filesystem::permissions(rig.CfgPath(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
        Shot box;
        // The first wait comes when the error box asks its question. The box is captured there,
        // and in the Yes cases the file is made usable before the key is taken, so that the new
        // try succeeds. Later waits find the snapshot filled and do nothing.
        rig.backend->onEveryWait = [&] {
            if (!box.empty()) return;
            box = Shot::Of(rig.screen());
            if (!c.mendBeforeAnswer) return;
            platform::DosTestSeam(rig.machine->dos()).releaseOtherUserLocks();
            std::filesystem::permissions(rig.CfgPath(), std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        };
        // The exit code is 0 after an abort too; the two endings are told apart by the last line
        // on the console.
        EXPECT_EQ(rig.Run(c.keys), 0);
        EXPECT_TRUE(box.Shows("DOS interrupts Norvane")) << box.chars;
        EXPECT_TRUE(box.Shows(c.boxText));
        EXPECT_TRUE(box.Shows("Try again ?"));
        EXPECT_EQ(box.Attr(9, 26), 0x4F);
        const auto& console = rig.machine->consoleLog();
        EXPECT_EQ(!console.empty() && console.back() == "Program aborted on user's request",
                  c.aborted);
        EXPECT_TRUE(ScreenIsCleared(rig.screen()));
        // Nothing is lost: an abort leaves the file as it was, and the
        // start-up after Yes read it as if nothing had happened.
        EXPECT_EQ(rig.Cfg(), before);
        if (!c.aborted) {
            EXPECT_EQ(rig.p().shared.ColourScreen, 0);
            EXPECT_EQ(rig.p().shared.DateFormat, -1);
        }
    }
}

// The restart in place: the same arguments, the environment with the clock
// offset of this run; an executable that cannot be started ends with code 1.
TEST(Restart, RunsTheOwnExecutableAgainWithTheClockOffset) {
    struct Case {
        // Run without arguments, env prints its environment, which shows what a restarted program
        // is given. The setup below therefore passes no arguments: env would take them for a
        // command to run.
        std::string ownPath;
        int exitCode;
        std::string output;  // a line the output must hold
    };
    for (const Case& c : {Case{"/usr/bin/env", 0, "NORVAN_CLOCK_OFFSET=-3600"},
                          Case{"/nonexistent/norvan", 1, ""}}) {
        SCOPED_TRACE(c.ownPath);
        testsupport::TempDir dir;
        platform::Machine m(std::make_unique<platform::HeadlessBackend>(),
                            platform::MachineSetup{dir.path(), {{"KEEP", "kept"}}, {}, c.ownPath});
        m.clock().setOffsetSeconds(-3600);
        int out[2];
        ASSERT_EQ(pipe(out), 0);
        // A restart that succeeds replaces the calling process, so it is made in a child and the
        // test itself lives on.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            dup2(out[1], 1);
            // The error output goes into the pipe as well, for the message about an executable
            // that cannot be started.
            dup2(out[1], 2);
            platform::ExecSelf(m);
        }
        // The parent has to close its own writing end, or the read loop below would wait for ever
        // for the end of the data.
        close(out[1]);
        std::string text;
        char buf[512];
        // The pipe is emptied before the wait for the child; the other way round, a child with
        // more output than the pipe holds would block and neither would go on.
        for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<size_t>(n));
        close(out[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), c.exitCode) << text;
        if (c.exitCode == 0) {
            EXPECT_NE(text.find(c.output + "\n"), std::string::npos) << text;
            // This variable exists only in the setup of the machine, so the new program gets its
            // environment from there.
            EXPECT_NE(text.find("KEEP=kept\n"), std::string::npos) << text;
        } else {
            EXPECT_NE(text.find("/nonexistent/norvan"), std::string::npos) << text;
        }
    }
}

TEST(Restart, ProcessSetupComesFromTheProcess) {
    // The arguments are writable arrays because argv holds pointers to char that are not const,
    // and the list ends with a null pointer as in main.
    char a0[] = "norvan", a1[] = "Z3", a2[] = "-FX";
    char* argv[] = {a0, a1, a2, nullptr};
    const platform::MachineSetup s = platform::ReadProcessSetup(3, argv);
    // The program's name, the first entry of argv, is not among the arguments.
    EXPECT_EQ(s.args, (std::vector<std::string>{"Z3", "-FX"}));
    EXPECT_EQ(s.startDir, std::filesystem::current_path().string());
    // The path is that of the running executable, not the made-up "norvan" in argv, so a restart
    // does not depend on how the program was called.
    EXPECT_EQ(s.ownPath, std::filesystem::read_symlink("/proc/self/exe").string());
    // The test stops here if PATH is missing, since at() would throw on the next line.
    ASSERT_TRUE(s.env.count("PATH"));
    EXPECT_EQ(s.env.at("PATH"), std::getenv("PATH"));
}

}  // namespace
