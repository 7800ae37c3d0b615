// The menu unit: tables, layout and drawing, short-cut keys, and the live
// bar driven by scripted keys and mouse states on the headless machine.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "tests/support/golden_screen.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using platform::ToneRecord;
using testsupport::ScreenShows;
using toolkit::MenuChoice;

// An extended key is a zero byte and a scan code, so the length must be given or the string would
// be empty.
const std::string kF2 = std::string("\0\x3c", 2);
const std::string kF3 = std::string("\0\x3d", 2);

// The rig is a base class, so its parts exist before the reference to the menu is bound and before
// the constructor resets the tables. A test usually builds the sample, queues keys or mouse
// states, lets ReadUntilDone pump them through ReadKeyWithMenu, and then looks at the screen, the
// pending choice and the tones.
class MenuTest : public ::testing::Test, protected toolkittest::ToolkitRig {
protected:
    MenuTest() { menu.ResetMenuTables(); }

    // Diary (items: Entry F2, Change disabled, separator, End checked),
    // Info (disabled title), Config (Colour, Monochrome), Quit (ExitToDos).
    void BuildSample() {
        // The arguments are menu, item, state, text and the position of the access letter. Item 0
        // is the title itself; state 0 is disabled, 1 enabled and 2 checked.
        menu.DefineMenuEntry(1, 0, 1, "Diary", 1);
        // The F2 in the text is a label. The key works because of the AddHotKey call below.
        menu.DefineMenuEntry(1, 1, 1, "Entry        F2", 1);
        menu.DefineMenuEntry(1, 2, 0, "Change", 1);
        menu.DefineMenuEntry(1, 3, 1, "-", 1);
        menu.DefineMenuEntry(1, 4, 2, "End", 2);
        menu.DefineMenuEntry(2, 0, 0, "Info", 1);
        menu.DefineMenuEntry(2, 1, 1, "Help", 1);
        menu.DefineMenuEntry(3, 0, 1, "Config", 1);
        menu.DefineMenuEntry(3, 1, 1, "Colour", 1);
        menu.DefineMenuEntry(3, 2, 1, "Monochrome", 2);
        menu.DefineMenuEntry(4, 0, 1, "Quit", 1);
        menu.DefineMenuEntry(4, 1, 1, "ExitToDos", 1);
        menu.AddHotKey(1, 1, kF2);
        // Drawing uses the columns worked out by the layout, so the layout has to come first and
        // must be repeated after a title is added.
        menu.LayoutMenuBar();
        menu.RedrawMenuBar();
    }

    // Attributes of a run of cells, as one byte each.
    std::string Attrs(int row, int col, int len) {
        std::string out;
        for (int c = col; c < col + len; ++c) out += char(Attr(row, c));
        return out;
    }

    // Queues the script and a closing "z", then reads keys as the main loop
    // does: "menu" for a choice, "z" when the bar was left and key reading
    // went on, "open" when the script ran out with the bar still running.
    std::string Drive(const std::string& script) {
        // The closing "z" tells two outcomes apart: a bar that was left lets it through, while a
        // running bar takes it as a letter without an entry and goes on waiting.
        if (!script.empty()) rig.backend->keys(script);
        rig.backend->keys("z");
        return ReadUntilDone();
    }
    std::string ReadUntilDone() {
        // The budget is a running total, so 40 more polls are added to those already used. Without
        // a limit a bar left open would wait for ever.
        rig.backend->setPollBudget(rig.backend->pollsUsed() + 40);
        try {
            for (;;) {
                std::string k = menu.ReadKeyWithMenu();
                // Other keys handed through are dropped, and reading goes on.
                if (k == "menu" || k == "z") return k;
            }
        } catch (const platform::ScriptExhausted&) {
            // The exception leaves the bar as it stood, so its drawing can still be examined.
            return "open";
        }
    }
    int Beeps() {
        int n = 0;
        // Tones of a set frequency, as the refused table calls sound them, are a different kind
        // and do not count.
        for (const ToneRecord& t : rig.machine->toneLog()) n += t.kind == ToneRecord::Kind::Beep;
        return n;
    }

    toolkit::Menu& menu = tk.menu;
};

// The menu bar's colours on a colour screen: the bar, a disabled entry, an
// access letter, the selected entry, its access letter, the shadow.
const testsupport::AttrLegend kMenuLegend = {{'G', 0x70}, {'g', 0x78}, {'W', 0x7F},
                                             {'s', 0x07}, {'B', 0x0F}, {'S', 0x08}};

// ---- Tables and layout ----

TEST_F(MenuTest, TitlesLayOutTwoBlanksApartFromColumnTwo) {
    const char* titles[] = {"Diary", "Diary-Reports", "Info", "Config", "Addresses", "Utilities",
                            "Quit"};
    for (int m = 1; m <= 7; ++m) {
        menu.DefineMenuEntry(m, 0, 1, titles[m - 1], 1);
        // Each title gets an item, since a menu without items would be drawn grey and fail the
        // colour check below.
        menu.DefineMenuEntry(m, 1, 1, "Item", 1);
    }
    menu.LayoutMenuBar();
    menu.RedrawMenuBar();
    EXPECT_TRUE(ScreenShows(
        screen(), 1, 1, {"  Diary  Diary-Reports  Info  Config  Addresses  Utilities  Quit  "}));
    EXPECT_EQ(Attrs(1, 1, 80), std::string(80, '\x70'));
    const auto& t = menu.MenuTitleTable;
    // A title takes its text and one blank on either side: Diary has 5 + 2 = 7 cells, columns 2 to
    // 8, and the next title starts at 9. The two blanks between the words are one from each
    // neighbour.
    EXPECT_EQ(t[1].BarLeft, 2);
    EXPECT_EQ(t[1].BarRight, 8);
    EXPECT_EQ(t[2].BarLeft, 9);
    EXPECT_EQ(t[7].BarLeft, 60);
    EXPECT_EQ(t[7].BarRight, 65);
    // Columns are tried at the edges of the titles: 1 is before the first and 66 after the last,
    // while 8 and 9 fall on either side of a border.
    EXPECT_EQ(menu.MenuAtColumn(1), 0);
    EXPECT_EQ(menu.MenuAtColumn(8), 1);
    EXPECT_EQ(menu.MenuAtColumn(9), 2);
    EXPECT_EQ(menu.MenuAtColumn(65), 7);
    EXPECT_EQ(menu.MenuAtColumn(66), 0);
}

TEST_F(MenuTest, MenuWithoutItemsIsDisabledAndDrawnGrey) {
    BuildSample();
    menu.DefineMenuEntry(5, 0, 1, "Empty", 1);
    menu.LayoutMenuBar();
    menu.RedrawMenuBar();
    // The title was defined with state 1; having no items turned it to 0.
    EXPECT_EQ(menu.MenuTitleTable[5].State, 0);
    // Quit ends at column 28, so this title begins at 29 and its text at 30.
    EXPECT_EQ(Text(1, 30, 5), "Empty");
    EXPECT_EQ(Attr(1, 30), 0x78);
    EXPECT_EQ(Attr(1, 10), 0x78);  // Info, disabled
    EXPECT_EQ(Attr(1, 3), 0x70);   // no access letters outside the bar
}

TEST_F(MenuTest, DropDownNearTheRightEdgeMovesLeft) {
    menu.DefineMenuEntry(1, 0, 1, std::string(15, 'A'), 1);
    menu.DefineMenuEntry(2, 0, 1, std::string(15, 'B'), 1);
    menu.DefineMenuEntry(3, 0, 1, std::string(15, 'C'), 1);
    menu.DefineMenuEntry(4, 0, 1, "Right", 1);  // bar 53..59, drop-down from 52
    menu.DefineMenuEntry(4, 1, 1, std::string(26, 'x'), 1);
    menu.LayoutMenuBar();
    const auto& t = menu.MenuTitleTable[4];
    // The first three titles take 17 cells each, from column 2 up to 52.
    EXPECT_EQ(t.BarLeft, 53);
    // Stopping at 78 leaves columns 79 and 80 for the shadow, which is two columns wide.
    EXPECT_EQ(t.DropRight, 78);  // 52 + 26 + 3 = 81, three too far
    EXPECT_EQ(t.DropLeft, 49);
}

TEST_F(MenuTest, BarPastColumnEightyStopsWithTheMessage) {
    // Six titles of 12 + 2 cells from column 2 end at 85; five would have ended at 71 and fitted.
    for (int m = 1; m <= 6; ++m) menu.DefineMenuEntry(m, 0, 1, std::string(12, 'T'), 1);
    EXPECT_THROW(menu.LayoutMenuBar(), toolkit::MenuBarTooLong);
    EXPECT_EQ(Beeps(), 1);
    // The exception is not the whole signal: the message must be on the screen as well, wherever
    // it is placed.
    EXPECT_NE(platform::ScreenDump(screen()).find(toolkit::kMenuBarTooLongText), std::string::npos);
}

TEST_F(MenuTest, DefineCutsTextAndAccessPosition) {
    // Position 9 lies past the five letters, so it is pulled back to 5, and that value is both
    // returned and stored.
    EXPECT_EQ(menu.DefineMenuEntry(1, 0, 1, "Short", 9), 5);
    EXPECT_EQ(menu.MenuTitleTable[1].AccessKeyPos, 5);
    // Items keep 30 characters and titles 15; longer text is cut without refusing the call.
    menu.DefineMenuEntry(1, 1, 1, std::string(40, 'x'), 3);
    EXPECT_EQ(menu.MenuItemTable[1][1].Text, std::string(30, 'x'));
    menu.DefineMenuEntry(1, 0, 1, std::string(20, 'y'), 1);
    EXPECT_EQ(menu.MenuTitleTable[1].Text, std::string(15, 'y'));
}

TEST_F(MenuTest, RefusedCallsSoundTheirToneAndChangeNothing) {
    BuildSample();
    struct Case {
        const char* what;
        std::function<void(toolkit::Menu&)> call;
        // The frequency tells which rule was broken: 3000 and 4000 for defining a title or an
        // item, 5000 and 6000 for changing one, 2000 for a check mark. Numbers outside 10 menus
        // and 20 items make no sound.
        int frequency;  // 0: refused in silence
    };
    const Case cases[] = {
        {"title state 2", [](auto& m) { m.DefineMenuEntry(3, 0, 2, "New", 1); }, 3000},
        {"item state 3", [](auto& m) { m.DefineMenuEntry(3, 1, 3, "New", 1); }, 4000},
        {"title change to 2", [](auto& m) { m.ChangeMenuEntryState(3, 0, 2); }, 5000},
        {"change of unused title", [](auto& m) { m.ChangeMenuEntryState(6, 0, 1); }, 5000},
        {"item change to 3", [](auto& m) { m.ChangeMenuEntryState(3, 1, 3); }, 6000},
        {"change of unused item", [](auto& m) { m.ChangeMenuEntryState(3, 9, 1); }, 6000},
        {"flip of a title", [](auto& m) { m.FlipItemCheckMark(3, 0); }, 2000},
        {"flip of a disabled item", [](auto& m) { m.FlipItemCheckMark(1, 2); }, 2000},
        {"define in menu 11", [](auto& m) { m.DefineMenuEntry(11, 1, 1, "New", 1); }, 0},
        {"define item 21", [](auto& m) { m.DefineMenuEntry(3, 21, 1, "New", 1); }, 0},
        {"flip in menu 0", [](auto& m) { m.FlipItemCheckMark(0, 1); }, 0},
        {"change in menu 12", [](auto& m) { m.ChangeMenuEntryState(12, 1, 1); }, 0},
    };
    // The state before the first call serves as the measure for all cases. As none of them may
    // change anything, the sample is not rebuilt in between.
    const auto titles = menu.MenuTitleTable;
    const auto items = menu.MenuItemTable;
    for (const Case& c : cases) {
        // The log is emptied before each call, so the comparison below covers the tones of this
        // call alone.
        rig.machine->clearToneLog();
        c.call(menu);
        std::vector<ToneRecord> expected;
        if (c.frequency) expected.push_back({ToneRecord::Kind::Tone, c.frequency, 40});
        // Comparing the whole log catches a missing tone, an extra one and a wrong length of time.
        EXPECT_EQ(rig.machine->toneLog(), expected) << c.what;
        // Entry 0 is left out, because menus and items count from 1.
        for (int m = 1; m <= 10; ++m) {
            EXPECT_EQ(menu.MenuTitleTable[m].State, titles[m].State) << c.what;
            EXPECT_EQ(menu.MenuTitleTable[m].Text, titles[m].Text) << c.what;
            for (int i = 1; i <= 20; ++i) {
                EXPECT_EQ(menu.MenuItemTable[m][i].State, items[m][i].State) << c.what;
                EXPECT_EQ(menu.MenuItemTable[m][i].Text, items[m][i].Text) << c.what;
            }
        }
    }
}

// A flip moves an enabled item between 1 and 2. Setting 2 directly is allowed for an item,
// although a title refuses it.
TEST_F(MenuTest, CheckMarksFlipAndChange) {
    BuildSample();
    menu.FlipItemCheckMark(3, 1);
    EXPECT_EQ(menu.MenuItemTable[3][1].State, 2);
    menu.FlipItemCheckMark(3, 1);
    EXPECT_EQ(menu.MenuItemTable[3][1].State, 1);
    menu.ChangeMenuEntryState(3, 2, 2);
    EXPECT_EQ(menu.MenuItemTable[3][2].State, 2);
    EXPECT_TRUE(rig.machine->toneLog().empty());
}

// ---- Short-cut keys ----

TEST_F(MenuTest, HotKeyTableKeepsTheNewestTwentyFive) {
    BuildSample();
    // The first 20 letters go to menu 1, items 1 to 20, and the last six to menu 2, items 1 to 6.
    // The letter a replaces the F2 of the sample, so 26 entries compete for 25 places.
    for (int n = 0; n < 26; ++n) menu.AddHotKey(n / 20 + 1, n % 20 + 1, std::string(1, char('a' + n)));
    // The newest entry leads: menu 2, item 6, "z" and its zero byte.
    EXPECT_EQ(menu.HotKeyTable.substr(0, 4), std::string("\x06\x02z\0", 4));
    // An entry has four bytes, the item, the menu and two for the key, so 25 entries fill 100.
    EXPECT_EQ(menu.HotKeyTable.size(), 100u);
    menu.MatchHotKey("a");  // the first one added was pushed out
    EXPECT_EQ(menu.TakeMenuChoice(2), 0);
    menu.MatchHotKey("b");  // menu 1 item 2 is disabled
    EXPECT_EQ(menu.TakeMenuChoice(2), 0);
    // Item 4 is checked, and a checked item can be chosen like an enabled one.
    menu.MatchHotKey("d");
    EXPECT_EQ(menu.PendingMenuChoice, (MenuChoice{1, 4}));
    // The entry for b was in the table all along. The item's state is looked at when the key is
    // matched, so enabling the item is enough.
    menu.ChangeMenuEntryState(1, 2, 1);
    menu.MatchHotKey("b");
    EXPECT_EQ(menu.PendingMenuChoice, (MenuChoice{1, 2}));
}

TEST_F(MenuTest, AddingAgainReplacesAndABadKeyRemoves) {
    BuildSample();
    // An item has one short-cut at a time, so the old key stops working as soon as a new one is
    // added.
    menu.AddHotKey(1, 1, kF3);  // replaces F2
    menu.MatchHotKey(kF2);
    EXPECT_EQ(menu.TakeMenuChoice(2), 0);
    menu.MatchHotKey(kF3);
    EXPECT_EQ(menu.TakeMenuChoice(2), -1);
    // Takes the choice away, so that the zeros expected below are not measured against an old one.
    menu.TakeMenuChoice(0);

    // A key has one or two bytes. Three bytes or none are no key, and the call then removes the
    // item's entry instead of leaving the old one.
    EXPECT_EQ(menu.AddHotKey(1, 1, "abc"), "");
    menu.MatchHotKey(kF3);
    EXPECT_EQ(menu.TakeMenuChoice(2), 0);
    menu.AddHotKey(1, 1, kF3);
    menu.AddHotKey(1, 1, "");
    menu.MatchHotKey(kF3);
    EXPECT_EQ(menu.TakeMenuChoice(2), 0);
    // Removing the last entry leaves zero bytes throughout, and the table keeps its full length of
    // 100.
    EXPECT_EQ(menu.HotKeyTable, std::string(100, '\0'));
}

TEST_F(MenuTest, RemovingAnEntryMovesTheRestUp) {
    menu.AddHotKey(1, 1, "a");
    menu.AddHotKey(1, 2, "b");
    menu.AddHotKey(1, 3, "c");
    menu.RemoveHotKey(1, 2);
    // The newest entry stands in front, so c comes before a once b is gone, and zeros fill the
    // place that came free. The literal is split because a letter such as c or a right after \x01
    // would be read as another hexadecimal digit.
    EXPECT_EQ(menu.HotKeyTable.substr(0, 12), std::string("\x03\x01" "c\0\x01\x01" "a\0\0\0\0\0", 12));
}

// Asking with 2 answers -1 while a choice waits and leaves it there. Then 0 gives the menu and 1
// the item, in that order, after which nothing is pending. Any other number, such as 7, gives 0.
TEST_F(MenuTest, TakeMenuChoiceHandsOverThePendingChoice) {
    BuildSample();
    EXPECT_EQ(menu.TakeMenuChoice(0), 0);
    menu.MatchHotKey(kF2);
    EXPECT_EQ(menu.TakeMenuChoice(2), -1);
    EXPECT_EQ(menu.TakeMenuChoice(0), 1);
    EXPECT_EQ(menu.TakeMenuChoice(1), 1);
    EXPECT_EQ(menu.TakeMenuChoice(2), 0);
    EXPECT_EQ(menu.TakeMenuChoice(0), 0);
    EXPECT_EQ(menu.TakeMenuChoice(7), 0);
}

TEST_F(MenuTest, ShortCutKeyIsReadAsMenu) {
    BuildSample();
    // The caller sees the word "menu" instead of the key and has to fetch the choice itself.
    EXPECT_EQ(Drive("F2"), "menu");
    EXPECT_EQ(menu.TakeMenuChoice(0), 1);
    EXPECT_EQ(menu.TakeMenuChoice(1), 1);
}

TEST_F(MenuTest, SwitchedOffBarReturnsKeysAsRead) {
    BuildSample();
    menu.DisableMenuBar();
    rig.backend->keys("F2");
    // Read directly and not through Drive, which would drop the key.
    EXPECT_EQ(menu.ReadKeyWithMenu(), kF2);
    // Alt, Down and Enter would have opened Diary and chosen its first item; with the bar off they
    // pass through and the "z" arrives.
    EXPECT_EQ(Drive("Alt Down Enter"), "z");
    rig.backend->click(1, 3);
    EXPECT_EQ(Drive(""), "z");
    EXPECT_EQ(menu.TakeMenuChoice(2), 0);
    menu.EnableMenuBar();
    // The short-cut works again without being added anew, so switching the bar off kept the table.
    EXPECT_EQ(Drive("F2"), "menu");
}

// ---- The desktop clock ----

TEST_F(MenuTest, ClockGoesWhereAndHowTheSharedValuesSay) {
    // The colour value decides between 0x30 and 0x70, and a resident alarm moves the clock from
    // the top right to the bottom row.
    struct Case {
        int16_t colour;
        bool resident, suppressed;
        int row, col, attr;
    };
    const Case cases[] = {{-1, false, false, 1, 73, 0x30},
                          {0, false, false, 1, 73, 0x70},
                          {-1, true, false, 25, 37, 0x30}};
    for (const Case& c : cases) {
        values.ColourScreen = c.colour;
        values.ResidentAlarmPresent = c.resident;
        menu.WriteDesktopClock();
        EXPECT_EQ(Text(c.row, c.col, 8), "10:00:00");
        EXPECT_EQ(Attr(c.row, c.col), c.attr);
    }
    values.ClockSuppressed = true;
    // At about 18.2 ticks a second, 40 ticks are more than two seconds. A clock that was still
    // written would no longer show 10:00:00.
    rig.backend->advanceTicks(40);
    menu.WriteDesktopClock();
    EXPECT_EQ(Text(1, 73, 8), "10:00:00");
}

// ---- The live bar: drawing ----

TEST_F(MenuTest, AltAloneShowsTheBarWithAccessLetters) {
    BuildSample();
    rig.backend->keys("Alt");
    // The result "open" matters: leaving the bar would put the screen back and wipe out what is
    // compared next.
    EXPECT_EQ(ReadUntilDone(), "open");
    // " Diary " selected with its D bright, the access letters of the other
    // titles bright; Info is disabled and shows none.
    EXPECT_TRUE(ScreenShows(screen(), 1, 1, {"  Diary  Info  Config  Quit"},
                            {"GsBsssssGggggGGWGGGGGGGWGGG"}, kMenuLegend));
}

TEST_F(MenuTest, DropDownIsDrawnWithMarksLettersAndShadow) {
    BuildSample();
    const std::string before = platform::ScreenDump(screen());
    rig.backend->keys("Alt+D");
    // The longest item, "Entry        F2", has 15 characters, so the box runs from column 1 to 1 +
    // 15 + 3 = 19 and its shadow covers columns 20 and 21.
    EXPECT_EQ(ReadUntilDone(), "open");
    // The title selected without its letter; item 1 selected with E bright,
    // Change disabled without a letter, the n of End; the shadow two columns
    // right of the box and one row below it.
    EXPECT_TRUE(ScreenShows(screen(), 1, 1,
                            {
                                "  Diary ",
                                "┌─────────────────┐   ",
                                "│ Entry        F2 │   ",
                                "│ Change          │   ",
                                "├─────────────────┤   ",
                                "│»End             │   ",
                                "└─────────────────┘   ",
                                "                      ",
                            },
                            {
                                "Gsssssss",
                                "GGGGGGGGGGGGGGGGGGGsss",
                                "GsBsssssssssssssssGSSs",
                                "GgggggggggggggggggGSSs",
                                "GGGGGGGGGGGGGGGGGGGSSs",
                                "GGGWGGGGGGGGGGGGGGGSSs",
                                "GGGGGGGGGGGGGGGGGGGSSs",
                                "ssSSSSSSSSSSSSSSSSSSSs",
                            },
                            kMenuLegend));
}

TEST_F(MenuTest, LeavingPutsTheScreenBack) {
    BuildSample();
    std::vector<std::string> text, attrs;
    for (int r = 1; r <= 25; ++r) {
        // Text and colours are kept apart, since a shadow changes the colour of a cell and can
        // leave its character alone.
        text.push_back(platform::ScreenRow(screen(), r));
        attrs.push_back(platform::ScreenAttrRow(screen(), r));
    }
    // Two drop-downs are opened on the way, Diary and then Config, so both saved areas have to be
    // put back before the "z" is read.
    EXPECT_EQ(Drive("Alt+D Down Right Esc"), "z");
    // Everything back but the clock.
    for (int r = 1; r <= 25; ++r) {
        // The clock begins at column 73 of row 1, so that row is compared up to column 72.
        int n = r == 1 ? 72 : 80;
        EXPECT_EQ(platform::ScreenRow(screen(), r).substr(0, n), text[r - 1].substr(0, n)) << r;
        EXPECT_EQ(platform::ScreenAttrRow(screen(), r).substr(0, n), attrs[r - 1].substr(0, n)) << r;
    }
}

TEST_F(MenuTest, DraggingAlongTheBarOpensOneDropDownAtATime) {
    BuildSample();
    // The left button is down in both states, at Diary and then at Config, so this is one drag and
    // not two clicks.
    rig.backend->mouse(1, 3, true);
    rig.backend->mouse(1, 17, true);
    EXPECT_EQ(ReadUntilDone(), "open");
    // Config begins at column 15 and its box one column before it; row 3 holds the first item.
    EXPECT_EQ(Text(3, 14, 10), "\xb3 Colour  ");
    EXPECT_EQ(Attrs(1, 15, 8), std::string(8, '\x07'));
    EXPECT_EQ(Text(3, 1, 8), "        ");  // Diary's drop-down is gone
    // Row 7 was the bottom edge of Diary's box, which is taller than the one of Config. Looking
    // here and at the shadow cell in column 20 shows whether all of it was put back.
    EXPECT_EQ(Text(7, 1, 8), "        ");
    EXPECT_EQ(Attr(7, 20), 0x07);
    EXPECT_EQ(Attrs(1, 2, 7), std::string(7, '\x70'));
}

// ---- The live bar: choices ----

struct BarCase {
    // Also used as the name of the generated test, so it may hold letters, digits and underscores
    // alone and must be unique.
    const char* name;
    const char* script;
    const char* result;  // "menu", "z" (left without a choice) or "open"
    // An empty pair means that no choice is pending when the script ends.
    MenuChoice choice;
    int beeps;
};

// Parameterised cases print as their names, so test names stay short and the
// same from build to build.
void PrintTo(const BarCase& c, std::ostream* os) { *os << c.name; }

// Combines the menu fixture with a case as parameter, so that each script starts from fresh tables
// and an empty queue.
class MenuBarKeys : public MenuTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(MenuBarKeys, ScriptEndsAsExpected) {
    const BarCase& c = GetParam();
    BuildSample();
    EXPECT_EQ(Drive(c.script), c.result);
    // Read without taking it, so menu and item are compared in one go.
    EXPECT_EQ(menu.PendingMenuChoice, c.choice);
    EXPECT_EQ(Beeps(), c.beeps);
}

// Down stops on disabled items but passes separators: from Entry it goes to Change, then to End,
// then round to Entry. Enter on Change beeps and leaves the drop-down open, so a script ending
// there gives "open". Right and Left pass over the disabled Info and wrap at both ends. The letter
// of a disabled item beeps and still moves the selection to it, which is why Down then reaches
// End.
INSTANTIATE_TEST_SUITE_P(
    MenuKeys, MenuBarKeys,
    ::testing::Values(
        BarCase{"AltAloneEntersAndLeaves", "Alt Alt", "z", {}, 0},
        BarCase{"AltLetterThenItemLetter", "Alt+D e", "menu", {1, 1}, 0},
        BarCase{"ItemLetterOfSecondPosition", "Alt c o", "menu", {3, 2}, 0},
        BarCase{"RightSkipsDisabledTitle", "Alt Right Down Enter", "menu", {3, 1}, 0},
        BarCase{"RightWrapsToFirst", "Alt Right Right Right Down Enter", "menu", {1, 1}, 0},
        BarCase{"LeftWrapsToLast", "Alt Left Enter Enter", "menu", {4, 1}, 0},
        BarCase{"DownSkipsSeparator", "Alt Down Down Down Enter", "menu", {1, 4}, 0},
        BarCase{"DownWrapsToFirst", "Alt Down Down Down Down Enter", "menu", {1, 1}, 0},
        BarCase{"UpWrapsToLast", "Alt Down Up Enter", "menu", {1, 4}, 0},
        BarCase{"RightInDropDownOpensNext", "Alt Down Right Down Enter", "menu", {3, 2}, 0},
        BarCase{"EnterOnDisabledItemBeeps", "Alt Down Down Enter", "open", {}, 1},
        BarCase{"DisabledItemBeepsThenOtherChosen", "Alt Down Down Enter Down Enter", "menu",
                {1, 4}, 1},
        BarCase{"LetterOfDisabledItemSelectsIt", "Alt+D c Down Enter", "menu", {1, 4}, 1},
        BarCase{"EscLeaves", "Alt Down Esc", "z", {}, 0},
        BarCase{"AltInDropDownBackToBar", "Alt Down Alt Right Down Enter", "menu", {3, 1}, 0},
        BarCase{"UnknownLetterKeepsBar", "Alt x Space Enter Enter", "menu", {1, 1}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, EnterOnADisabledFirstTitleBeeps) {
    BuildSample();
    // Alt puts the selection on the first title even when it is disabled. Enter then beeps and
    // opens nothing, and the bar stays until Esc.
    menu.ChangeMenuEntryState(1, 0, 0);
    EXPECT_EQ(Drive("Alt Enter Esc"), "z");
    EXPECT_EQ(Beeps(), 1);
}

TEST_F(MenuTest, SlowAltPressEntersAndStays) {
    BuildSample();
    // Alt held over several polls: the press that entered the bar is no
    // Alt-alone of its own.
    rig.backend->event(platform::KeyEvent::AltDown());
    // The five polls let the bar see Alt down several times before the release arrives. If that
    // release counted as Alt pressed alone, it would close the bar and Down and Enter would be
    // lost.
    rig.backend->pause(5);
    rig.backend->event(platform::KeyEvent::AltUp());
    EXPECT_EQ(Drive("Down Enter"), "menu");
    EXPECT_EQ(menu.PendingMenuChoice, (MenuChoice{1, 1}));
}

TEST_F(MenuTest, HoldingAltDoesNotEnterTheBarTwice) {
    BuildSample();
    // Alt held down over Alt+D and Alt+E: the bar chooses Diary > Entry.
    rig.backend->event(platform::KeyEvent::AltDown());
    // These are the extended codes of Alt+D and Alt+E. The first opens Diary and the second picks
    // Entry by its letter, with no release of Alt in between.
    rig.backend->event(platform::KeyEvent::Extended(0x20));
    rig.backend->event(platform::KeyEvent::Extended(0x12));
    EXPECT_EQ(ReadUntilDone(), "menu");
    EXPECT_EQ(menu.TakeMenuChoice(0), 1);
    EXPECT_EQ(menu.TakeMenuChoice(1), 1);
    rig.backend->keys("z");
    // The flag below is false as long as the key that was used for the choice is still held.
    EXPECT_EQ(ReadUntilDone(), "z");  // Alt is still down: no new entry
    EXPECT_FALSE(menu.AltTracking);
    rig.backend->event(platform::KeyEvent::AltUp());
    // The release is just an event in the queue until a read picks it up; that read turns the
    // tracking on again.
    menu.ReadKeyWithMenu();
    EXPECT_TRUE(menu.AltTracking);
}

// One state of the mouse, not a click: a press is a step with the button down, a drag is further
// steps with it down, and a release is a step with it up.
struct MouseStep {
    int row, col;
    bool left;
};

struct MouseCase {
    const char* name;
    // Played in order before any key is read, because the test queues them first.
    std::vector<MouseStep> steps;
    const char* keys;  // typed after the mouse steps
    const char* result;
    MenuChoice choice;
    int beeps;
};

void PrintTo(const MouseCase& c, std::ostream* os) { *os << c.name; }

class MenuBarMouse : public MenuTest, public ::testing::WithParamInterface<MouseCase> {};

TEST_P(MenuBarMouse, ScriptEndsAsExpected) {
    const MouseCase& c = GetParam();
    BuildSample();
    // All steps are queued before Drive adds the keys and the closing "z", so the bar meets them
    // in that order.
    for (const MouseStep& s : c.steps) rig.backend->mouse(s.row, s.col, s.left);
    EXPECT_EQ(Drive(c.keys), c.result);
    EXPECT_EQ(menu.PendingMenuChoice, c.choice);
    EXPECT_EQ(Beeps(), c.beeps);
}

// Item n of a drop-down is on row n + 2, so row 6 is End, row 5 the separator and row 4 the
// disabled Change. Letting go on Change beeps and keeps the drop-down open with Change selected,
// from where Down and Enter choose End. Letting go on a title leaves its drop-down open for the
// keyboard, while a release on a separator, outside the box or on the disabled Info ends without a
// choice.
INSTANTIATE_TEST_SUITE_P(
    MenuMouse, MenuBarMouse,
    ::testing::Values(
        MouseCase{"DragAlongBarThenReleaseOnItem",
                  {{1, 3, true}, {1, 10, true}, {1, 17, true}, {1, 3, true}, {3, 5, true},
                   {6, 5, true}, {6, 5, false}},
                  "",
                  "menu",
                  {1, 4},
                  0},
        MouseCase{"ReleaseOutsideDropDown", {{1, 17, true}, {12, 40, true}, {12, 40, false}}, "",
                  "z", {}, 0},
        MouseCase{"ReleaseOnSeparator", {{1, 3, true}, {5, 5, true}, {5, 5, false}}, "", "z", {}, 0},
        MouseCase{"ReleaseOnDisabledItemBeeps", {{1, 3, true}, {4, 5, true}, {4, 5, false}},
                  "Down Enter", "menu", {1, 4}, 1},
        MouseCase{"ClickOnTitleOpensForKeys", {{1, 17, true}, {1, 17, false}}, "Down Enter", "menu",
                  {3, 2}, 0},
        MouseCase{"ClickBesideTheTitles", {{1, 50, true}, {1, 50, false}}, "", "z", {}, 0},
        MouseCase{"ClickOnDisabledTitle", {{1, 10, true}, {1, 10, false}}, "", "z", {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuTest, MouseTakesOverFromTheKeyboard) {
    BuildSample();
    // The keyboard has opened Diary by the time the button goes down on Config, so the drop-down
    // must change hands. Row 3 is then Colour, and the release there chooses it.
    rig.backend->keys("Alt Down");
    rig.backend->mouse(1, 17, true);
    rig.backend->mouse(3, 17, true);
    rig.backend->mouse(3, 17, false);
    EXPECT_EQ(Drive(""), "menu");
    EXPECT_EQ(menu.PendingMenuChoice, (MenuChoice{3, 1}));
}

}  // namespace
