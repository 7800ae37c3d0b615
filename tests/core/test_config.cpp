// NORVAN.CFG: how the start-up reads, keeps or re-creates it, and what each
// Config menu item writes into it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <tuple>

#include "core/config.h"
#include "core/main_menu.h"
#include "platform/dos_test_seam.h"
#include "tests/support/program_rig.h"
#include "tests/support/table_cases.h"

namespace {

using testsupport::ConfigBytes;
using testsupport::CoreAlone;
using testsupport::CustomNames;
using testsupport::ProgramRig;
using testsupport::Shot;
using testsupport::TestCase;

TEST(ConfigRecordTest, FlagFieldsReadAsNumbers) {
    // A flag field and the number it reads as.
    const TestCase<std::string, int> cases[] = {
        {"-1", -1},      {" 0", 0}, {"0 ", 0}, {"  ", 0}, {"12", 12}, {"1x", 1},
        {"ab", 0},       {"- ", 0}, {"+1", 1}, {".5", 0}, {".9", 1},  {std::string("\0\0", 2), 0},
        {"\xFF\xFE", 0}, {" 7", 7},
    };
    testsupport::ExpectEach(cases, core::ReadFlagField);
}

TEST(ConfigRecordTest, FreshRecordIsLaidOutByteForByte) {
    toolkit::SharedValues v;
    v.ColourScreen = -1;
    v.SoundOn = 0;
    v.MakeAlarm = 0;
    v.DateFormat = -1;
    const std::string bytes = core::ConfigRecord::Fresh(v).ToBytes();
    // Colour on and sound off: a minus sign, the digit 1, a blank, the digit 0.
    EXPECT_EQ(bytes, ConfigBytes("-1 0-1 0"));
    core::ConfigRecord r = core::ConfigRecord::FromBytes(bytes);
    r.SetItemName(4, "A name longer than twenty");
    EXPECT_EQ(r.ItemName(4), "A name longer than t");
    r.SetItemName(8, "refused");
    EXPECT_EQ(r.ToBytes().substr(0, 68), bytes.substr(0, 68));
    EXPECT_EQ(r.ToBytes().substr(88), bytes.substr(88));
}

TEST(ConfigRead, WithoutAFileTheColourComesFromTheVideoAdapter) {
    // The video mode and the adapter: the colour flag and the screen's
    // attribute.
    const TestCase<std::tuple<int, int>, std::tuple<int16_t, int16_t>> cases[] = {
        {{3, 3}, {-1, 48}}, {{7, 7}, {0, 112}}, {{7, 8}, {-1, 48}}};
    testsupport::ForEachCase(cases, [](const auto& screen, const auto& expected) {
        const auto& [mode, adapter] = screen;
        const auto& [colour, expectedAttribute] = expected;
        ProgramRig rig(CoreAlone());
        rig.machine->screen().setVideoMode(mode);
        rig.machine->screen().setAdapterKind(adapter);
        toolkit::SharedValues& v = rig.p().shared;
        v.SoundOn = 0;
        v.MakeAlarm = 5;
        v.DateFormat = 6;
        int16_t attribute = 0;
        core::ReadConfig(rig.tk(), "\\NORVAN.CFG", attribute);
        EXPECT_EQ(v.ColourScreen, colour);
        EXPECT_EQ(attribute, expectedAttribute);
        EXPECT_EQ(v.SoundOn, -1);
        EXPECT_EQ(v.MakeAlarm, 5);
        EXPECT_EQ(v.DateFormat, 6);
        EXPECT_FALSE(testsupport::FileExists(rig.CfgPath()));
    });
}

// What the start-up leaves in the file and in memory, by what it found.
TEST(ConfigStartUp, FileIsKeptOrRecreatedBySize) {
    const std::string garbage148 = [] {
        std::string g;
        for (size_t i = 0; i < core::CONFIG_RECORD_LENGTH; ++i) g += char(0x80 + (i * 37) % 128);
        return g;
    }();
    struct Case {
        const char* name;
        std::optional<std::string> before;
        std::string after;
        int16_t colour, sound, alarm, dateFormat;
    };
    const Case cases[] = {
        {"no file", std::nullopt, ConfigBytes("-1-1-1 0"), -1, -1, -1, 0},
        {"a valid file is kept", CustomNames(" 0 0 0-1"), CustomNames(" 0 0 0-1"), 0, 0, 0, -1},
        {"a file too short is re-created", CustomNames("-1 0 0-1").substr(0, 100),
         ConfigBytes("-1 0-1 0"), -1, 0, -1, 0},
        {"a file too long is re-created", CustomNames(" 0-1 0-1") + "x", ConfigBytes(" 0-1-1 0"), 0,
         -1, -1, 0},
        // An empty file reads as zero bytes: all flags 0.
        {"an empty file is re-created", std::string(), ConfigBytes(" 0 0-1 0"), 0, 0, -1, 0},
        // 148 bytes of garbage read as zeros and are kept apart from the flags.
        {"garbage of the right size", garbage148, " 0 0 0 0" + garbage148.substr(8), 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig(CoreAlone());
        if (c.before) rig.WriteCfg(*c.before);
        ASSERT_EQ(rig.Run("Enter F10"), 0);
        EXPECT_EQ(rig.Cfg(), c.after);
        const toolkit::SharedValues& v = rig.p().shared;
        EXPECT_EQ(v.ColourScreen, c.colour);
        EXPECT_EQ(v.SoundOn, c.sound);
        EXPECT_EQ(v.MakeAlarm, c.alarm);
        EXPECT_EQ(v.DateFormat, c.dateFormat);
        EXPECT_EQ(rig.p().ScreenAttribute, c.colour == -1 ? 48 : 112);
    }
}

// A link to nothing in place of NORVAN.CFG: the first start writes the file
// in the link's place and creates nothing where the link points.
TEST(ConfigStartUp, ALinkToNothingIsReplacedNotFollowed) {
    ProgramRig rig(CoreAlone());
    testsupport::TempDir elsewhere;
    const std::string target = elsewhere.file("made-here");
    ASSERT_EQ(::symlink(target.c_str(), rig.CfgPath().c_str()), 0);
    ASSERT_EQ(rig.Run("Enter F10"), 0);
    EXPECT_FALSE(testsupport::FileExists(target));
    struct stat st;
    ASSERT_EQ(::lstat(rig.CfgPath().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(rig.Cfg(), ConfigBytes("-1-1-1 0"));
}

// Each Config item by its access letter, from a file with its own item names.
TEST(ConfigMenu, EachItemRewritesItsFlagAndKeepsTheNames) {
    // The keys after Alt and "c", and the flags before: the flags after.
    const TestCase<std::tuple<std::string, std::string>, std::string> cases[] = {
        {{"o", "-1-1-1 0"}, " 0-1-1 0"},             // Monochrome
        {{"c", " 0-1-1 0"}, "-1-1-1 0"},             // Colour
        {{"f", "-1-1-1 0"}, "-1 0-1 0"},             // Sound Off
        {{"n", "-1 0-1 0"}, "-1-1-1 0"},             // Sound On
        {{"e", "-1-1-1 0"}, "-1-1 0 0"},             // MakeNoAlarm
        {{"m", "-1-1 0 0"}, "-1-1-1 0"},             // Make Alarm
        {{"d Up Enter", "-1-1-1 0"}, "-1-1-1-1"},    // Date Format: day first
        {{"d Down Enter", "-1-1-1-1"}, "-1-1-1 0"},  // month first
        {{"d Enter", "-1-1-1-1"}, "-1-1-1-1"},       // preselected by the flag
        {{"d Esc", "-1-1-1-1"}, "-1-1-1-1"},         // cancelled
    };
    testsupport::ForEachCase(cases, [](const auto& input, const std::string& flags) {
        const auto& [keys, before] = input;
        ProgramRig rig(CoreAlone());
        rig.WriteCfg(CustomNames(before));
        ASSERT_EQ(rig.Run("Enter Alt c " + keys + " F10"), 0);
        EXPECT_EQ(rig.Cfg(), CustomNames(flags));
        const toolkit::SharedValues& v = rig.p().shared;
        EXPECT_EQ(v.ColourScreen, core::ReadFlagField(flags.substr(0, 2)));
        EXPECT_EQ(v.SoundOn, core::ReadFlagField(flags.substr(2, 2)));
        EXPECT_EQ(v.MakeAlarm, core::ReadFlagField(flags.substr(4, 2)));
        EXPECT_EQ(v.DateFormat, core::ReadFlagField(flags.substr(6, 2)));
        // Check marks on the pair that matches each flag.
        const toolkit::Menu& menu = rig.tk().menu;
        for (int first : {1, 4, 7}) {
            const int16_t flag = core::ReadFlagField(flags.substr(first == 1   ? 0
                                                                  : first == 4 ? 2
                                                                               : 4,
                                                                  2));
            EXPECT_EQ(menu.MenuItemTable[4][first].State, flag == -1 ? 2 : 1) << "item " << first;
            EXPECT_EQ(menu.MenuItemTable[4][first + 1].State, flag == -1 ? 1 : 2)
                << "item " << first + 1;
        }
        EXPECT_EQ(menu.MenuItemTable[4][10].State, 1);
    });
}

TEST(ConfigMenu, MonochromeRedrawsTheDesktopAndMovesTheCheckMark) {
    ProgramRig rig(CoreAlone());
    rig.WriteCfg(CustomNames("-1-1-1 0"));
    Shot desktop, dropDown;
    rig.SnapshotAtHelpKey(desktop);
    rig.SnapshotWhenShown("\xAFMonochrome", dropDown);
    ASSERT_EQ(rig.Run("Enter Alt c o | Alt c Esc Esc | F1 F10"), 0);
    EXPECT_EQ(rig.p().ScreenAttribute, 112);
    EXPECT_EQ(desktop.Attr(3, 1), 0x07);
    EXPECT_EQ(desktop.Attr(25, 1), 0x70);
    EXPECT_EQ(desktop.Attr(1, 73), 112);
    EXPECT_EQ(desktop.Attr(1, 3), 0x70);
    ASSERT_FALSE(dropDown.empty());
    EXPECT_TRUE(dropDown.Shows(" Colour "));
    EXPECT_FALSE(
        dropDown.Shows("\xAF"
                       "Colour"));
}

TEST(ConfigMenu, DateFormatDialogShowsItsChoices) {
    ProgramRig rig(CoreAlone());
    rig.WriteCfg(CustomNames("-1-1-1-1"));
    Shot dialog;
    rig.SnapshotWhenShown("Choose date-format", dialog);
    ASSERT_EQ(rig.Run("Enter Alt c d Esc F10"), 0);
    ASSERT_FALSE(dialog.empty());
    EXPECT_EQ(dialog.Text(12, 31, 19), " Choose date-format");
    EXPECT_EQ(dialog.Text(14, 32, 14), "(\x04) DD/MM/YYYY");
    EXPECT_EQ(dialog.Text(15, 32, 14), "( ) MM/DD/YYYY");
    EXPECT_EQ(dialog.Attr(12, 31), 0xAF);       // white on light green
    EXPECT_EQ(dialog.Text(11, 29, 1), "\xC9");  // double frame
}

// A file removed while the program runs is made anew by the next Config item.
TEST(ConfigMenu, DeletedFileIsCreatedAnewWithDefaults) {
    ProgramRig rig(CoreAlone());
    rig.WriteCfg(CustomNames("-1-1 0-1"));
    rig.p().commands.ShowMainHelp = [&] { std::remove(rig.CfgPath().c_str()); };
    ASSERT_EQ(rig.Run("Enter F1 Alt c f F10"), 0);
    EXPECT_EQ(rig.Cfg(), ConfigBytes("-1 0-1 0"));
    EXPECT_EQ(rig.p().shared.MakeAlarm, -1);
    EXPECT_EQ(rig.p().shared.DateFormat, 0);
}

// A file that another user locks while the program runs: the error box, and
// Yes once it is free runs the Config item again from its start.
TEST(ConfigMenu, LockedFileGoesThroughTheErrorBoxAndIsWrittenOnRetry) {
    ProgramRig rig(CoreAlone());
    rig.WriteCfg(CustomNames("-1-1-1 0"));
    rig.p().commands.ShowMainHelp = [&] {
        ASSERT_EQ(platform::DosTestSeam(rig.machine->dos()).holdLockAsOtherUser("\\NORVAN.CFG"), 0);
    };
    Shot box;
    rig.backend->onEveryWait = [&] {
        if (box.empty() && Shot::Of(rig.screen()).Shows("Try again ?")) {
            box = Shot::Of(rig.screen());
            EXPECT_EQ(rig.Cfg(), CustomNames("-1-1-1 0"));
            platform::DosTestSeam(rig.machine->dos()).releaseOtherUserLocks();
        }
    };
    ASSERT_EQ(rig.Run("Enter F1 Alt c o Enter F10"), 0);
    EXPECT_TRUE(box.Shows("Permission denied, file locked"));
    EXPECT_EQ(rig.Cfg(), CustomNames(" 0-1-1 0"));
    EXPECT_EQ(rig.tk().menu.MenuItemTable[4][2].State, 2);
}

}  // namespace
