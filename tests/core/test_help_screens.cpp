// The help and information screens: the walk through the six help pages with
// OK, Back and Stop, the information and memo screens, their colours on a
// monochrome screen, and the input help boxes.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/help_screens.h"
#include "tests/core/core_rig.h"
#include "tests/support/table_cases.h"

namespace {

using coretest::Rig;
using testsupport::TestCase;

// A line that only its page shows.
const char* const kPageMarks[] = {"Usage :",
                                  "Examples for use in AUTOEXEC.BAT:",
                                  " Optional Path-instructions:",
                                  "SET NORVAN= C:\\UTILS\\NORVAN",
                                  "'Config : MonoChrome'",
                                  "TSR-utility Chimetta (CHIMETTA.COM)."};

// The page the screen shows, 0 for none.
int PageShown(const platform::Screen& s) {
    // Searches the text of the whole screen, so the position of the window does not matter. Each
    // mark must appear on its own page only, because the first hit decides.
    const std::string dump = platform::ScreenDump(s);
    // Pages count from 1 and the marks from 0, so there must be as many marks as MAIN_HELP_PAGES.
    for (int p = 1; p <= core::MAIN_HELP_PAGES; ++p)
        if (dump.find(kPageMarks[p - 1]) != std::string::npos) return p;
    return 0;
}

// Runs the help; each time another page comes up it is noted and the next
// keys of the script are typed.
std::vector<int> Walk(Rig& rig, std::vector<std::string> script) {
    std::vector<int> pages;
    // The function sits behind a shared pointer because each watch's action has to register the
    // next watch by calling it again. It thereby holds a pointer to itself, and it is emptied
    // after the help closes to break that cycle.
    auto step = std::make_shared<std::function<void()>>();
    *step = [&rig, &pages, script, step]() mutable {
        rig.backend->When(
            [&pages](const platform::Screen& s) {
                // Fires only when the page differs from the last one noted. A page that stays up
                // after a key is therefore not recorded twice, while going back gives a new entry,
                // as in 1, 2, 1.
                const int p = PageShown(s);
                return p != 0 && (pages.empty() || pages.back() != p);
            },
            [&rig, &pages, script, step]() mutable {
                pages.push_back(PageShown(rig.screen()));
                // Once the script is used up the page is still noted, but nothing more is typed
                // and no further watch is set. The third page noted, for example, takes script[2].
                if (pages.size() > script.size()) return;
                rig.backend->keys(script[pages.size() - 1]);
                (*step)();
            });
    };
    (*step)();
    // Returns only when the help has closed; the keys reach it through the watches while it runs.
    core::ShowMainHelp(rig.tk());
    *step = nullptr;
    return pages;
}

TEST(MainHelpTest, OkBackAndStopWalkThePages) {
    // Tab moves from OK to the next button. On page 1 that is Stop, on pages 2 and 6 it is Back,
    // and two Tabs on page 3 reach Stop. Page 4 has both of its attempts in one entry, because a
    // page that stays up does not trigger the next entry.
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // typed on each page as it comes up
        std::vector<int> pages;
    } cases[] = {
        {"OK on every page", {"Enter", "Enter", "Enter", "Enter", "Enter", "Enter"},
         {1, 2, 3, 4, 5, 6}},
        {"Back on page 2, Stop on page 1", {"Enter", "Tab Enter", "Tab Enter"}, {1, 2, 1}},
        {"Stop on page 3", {"Enter", "Enter", "Tab Tab Enter"}, {1, 2, 3}},
        {"Back on page 6, Esc takes OK",
         {"Enter", "Enter", "Enter", "Enter", "Enter", "Tab Enter", "Esc", "Enter"},
         {1, 2, 3, 4, 5, 6, 5, 6}},
        {"no third button on page 4: it stays, then Back",
         {"Enter", "Enter", "Enter", "Tab Tab Enter Tab Enter", "Tab Tab Enter"},
         {1, 2, 3, 4, 3}},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.values.ClockSuppressed = true;  // the screen comes back as it was
        const std::string before = rig.Snapshot();
        EXPECT_EQ(Walk(rig, c.keys), c.pages) << c.name;
        // Depth 0 means that every window opened on the way was closed again, whichever button
        // ended the walk.
        EXPECT_EQ(rig.tk().window.WindowDepth, 0) << c.name;
        EXPECT_EQ(rig.Snapshot(), before) << c.name;
    }
}

TEST(MainHelpTest, StopClickedWithTheMouse) {
    Rig rig;
    // "Stop" of page 2 at window row 19, column 48: screen row 22, column 52.
    rig.backend->When("Examples for use in AUTOEXEC.BAT:", [&] { rig.backend->click(22, 53); });
    // This watch does nothing when it fires; it is there to remain pending and so prove that page
    // 3 was not shown.
    rig.backend->When(" Optional Path-instructions:", [] {});
    // Typed for page 1, whose OK leads to page 2, where the click is waiting.
    rig.backend->keys("Enter");
    core::ShowMainHelp(rig.tk());
    EXPECT_EQ(rig.tk().window.WindowDepth, 0);
    EXPECT_EQ(rig.backend->PendingWatches(), 1u);  // page 3 never came
}

TEST(MainHelpTest, PagesFitTheirWindow) {
    // The length is counted in bytes, which equals screen columns because the screen holds one
    // byte per character.
    for (const core::HelpPage& page : core::MainHelpPages())
        for (const char* line : page) EXPECT_LE(std::string(line).size(), 70u) << line;
    for (const core::HelpPage* page : {&core::InformationPage(), &core::MemoInfoPage()})
        for (const char* line : *page) EXPECT_LE(std::string(line).size(), 70u) << line;
}

TEST(HelpColoursTest, PagesInColourAndOnAMonochromeScreen) {
    // A colour value of -1 stands for a colour screen and 0 for a monochrome one. On the latter
    // all three screens fall back to 0x70, black on light grey.
    struct Case {
        int16_t colour;
        std::function<void(toolkit::Toolkit&)> show;
        const char* text;
        int attribute;
    } cases[] = {
        {-1, core::ShowMainHelp, "Usage :", 0x9F},
        {0, core::ShowMainHelp, "Usage :", 0x70},
        {-1, core::ShowInformation, "     Norvane is a 'Personal", 0xB0},
        {0, core::ShowInformation, "     Norvane is a 'Personal", 0x70},
        {-1, core::ShowMemoInfo, "     Norvane memos are personal", 0xBF},
        {0, core::ShowMemoInfo, "     Norvane memos are personal", 0x70},
    };
    for (const Case& c : cases) {
        Rig rig;
        rig.values.ColourScreen = c.colour;
        // No real attribute is negative, so a text that never appears fails the comparison below.
        int attribute = -1;
        rig.backend->When(c.text, [&] {
            const std::string dump = rig.Dump();
            const size_t at = dump.find(c.text) + 5;  // past the leading blanks
            // A dumped row is 80 characters and a line break, 81 in all, while Attr counts from 1.
            // Offset 410 is thus row 6, column 6.
            attribute = rig.Attr(static_cast<int>(at / 81) + 1, static_cast<int>(at % 81) + 1);
            rig.backend->keys("Tab Enter");  // Stop, or any key
        });
        c.show(rig.tk());
        EXPECT_EQ(attribute, c.attribute) << c.text << " colour " << c.colour;
        EXPECT_EQ(rig.tk().window.WindowDepth, 0) << c.text;
    }
}

TEST(InformationTest, OkAndStopClose) {
    for (const char* keys : {"Enter", "Tab Enter"}) {
        Rig rig;
        rig.backend->When("for one user. It keeps:", [&] { rig.backend->keys(keys); });
        core::ShowInformation(rig.tk());
        EXPECT_EQ(rig.tk().window.WindowDepth, 0) << keys;
        // No watch left over means that the text really was on the screen and the keys were sent
        // from there.
        EXPECT_EQ(rig.backend->PendingWatches(), 0u) << keys;
    }
}

TEST(MemoInfoTest, AKeyOrAClickCloses) {
    // Either input must do on its own; the key is an ordinary letter, to show that no particular
    // key is required.
    for (bool click : {false, true}) {
        Rig rig;
        rig.backend->When("A memo can contain up to 938 characters of text.", [&] {
            if (click)
                rig.backend->click(10, 40);
            else
                rig.backend->keys("x");
        });
        core::ShowMemoInfo(rig.tk());
        EXPECT_EQ(rig.tk().window.WindowDepth, 0) << click;
        EXPECT_EQ(rig.backend->PendingWatches(), 0u) << click;
    }
}

TEST(InputHelpTest, EachTopicInItsBox) {
    // A topic and the box's first line of text.
    const TestCase<int16_t, std::string> cases[] = {
        {0, "Clicking the < HELP > button with"}, {1, " Help-screen Input Name"},
        {2, "Help-screen Input Item"},            {3, "Help-screen Input Date"},
        {4, "Help-screen Frequency"},             {5, "Help-screen Alarm"},
        {9, "Clicking the < HELP > button with"},
    };
    testsupport::ForEachCase(cases, [](int16_t topic, const std::string& first) {
        Rig rig;
        // The screen is saved while the box is open, because it is gone by the time ShowInputHelp
        // returns.
        std::string box;
        rig.backend->When(first, [&] {
            box = rig.Dump();
            rig.backend->keys("Enter");
        });
        EXPECT_EQ(core::ShowInputHelp(rig.tk(), topic), 1);
        // The box: rows 5 to 21, columns 30 to 70; the first text row is 5
        // (topic 0 starts with an empty line).
        const int row = topic >= 1 && topic <= 5 ? 5 : 6;
        // Turns row and column 30 into an offset in the dump: row 5 gives 4 times 81 plus 29,
        // which is 353. Comparing at that place also checks where the box stands, not just its
        // text.
        EXPECT_EQ(box.substr(static_cast<size_t>((row - 1) * 81 + 29), first.size()), first);
        if (topic == 1 || topic == 2) {
            // The bytes above 0x7F must reach the screen as they are, one cell each, without any
            // conversion.
            EXPECT_NE(box.find(" layout like : \x94\x84\xA4"), std::string::npos);
        }
        if (topic == 3) {
            EXPECT_NE(box.find(" DD-MM-YYYY (default) or MM-DD-YYYY."), std::string::npos);
        }
    });
}

}  // namespace
