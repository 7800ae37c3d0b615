// The notice box and the list box.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "tests/support/golden_screen.h"
#include "tests/support/table_cases.h"
#include "tests/toolkit/dialog_fixture.h"

namespace {

using dialogtest::DialogRig;
using namespace toolkit;
using testsupport::ScreenShows;
using testsupport::TestCase;

// Lets a box draw itself and wait, then stops it there so that the screen
// can be read with the box still open.
template <typename F>
void StopWhileWaiting(DialogRig& r, F&& run) {
    // The budget is set against the polls already used, so the box gets 20 more from here whatever
    // the test did before. When they run out the backend throws ScriptExhausted, which leaves the
    // box without an answer and its picture on the screen.
    r.input().setPollBudget(r.input().pollsUsed() + 20);
    EXPECT_THROW(run(), platform::ScriptExhausted);
}

// ---- Notice box ----

// Interior rows 10 to 14, columns 20 to 59: 40 wide, buttons on row 14.
int Notice(DialogRig& r, const std::string& keys, std::string b1, std::string b2 = "",
           std::string b3 = "", const std::string& text = "Sure?") {
    // Queued before the call, because the box returns only once a button is chosen. The button
    // texts are parameters by value, so what the box writes back into them stays in this helper.
    r.input().keys(keys);
    return r.tk.boxes.ShowNoticeBox(toolkit::TextMode::Centred, text, toolkit::Rect{10, 20, 14, 59},
                                    b1, b2, b3);
}

// The buttons take 7 + 6 + 10 = 23 of the 40 columns. The 17 left over are shared among four gaps,
// 17 / 4 = 4 each, and the odd column ends up after the last button.
TEST(NoticeBox, ButtonsShareTheLastRowInEqualGaps) {
    DialogRig r;
    StopWhileWaiting(r, [&] { Notice(r, "", "Yes", "No", "Cancel"); });
    // Black on light grey on any screen; the default button's brackets in the
    // title colour.
    EXPECT_TRUE(ScreenShows(r.screen(), 9, 19,
                            {
                                "┌────────────────────────────────────────┐",
                                "│                 Sure?                  │",
                                "│                                        │",
                                "│                                        │",
                                "├────────────────────────────────────────┤",
                                "│    < Yes >    < No >    < Cancel >     │",
                                "└────────────────────────────────────────┘",
                            },
                            {
                                "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
                                "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
                                "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
                                "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
                                "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
                                "GGGGGWGGGGGWGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
                                "GGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGGG",
                            },
                            {{'G', 0x70}, {'W', 0x7F}}));
}

// A row of button texts, where an empty one means no such button, and the answer expected: the
// button's number from 1, or 0 for none.
struct ChoiceCase {
    const char* keys;
    std::string b1, b2, b3;
    int result;
};

// Esc answers with a button that reads Cancel in upper or lower case, the last one if there are
// two (3 for "Cancel", "No", "CANCEL"), and with 0 if there is none. Tab goes round, so three Tabs
// over three buttons are back at the first. Arrows, F1 and a letter leave the focus where it was.
const ChoiceCase kNoticeChoices[] = {
    {"Esc", "", "", "", 0},
    {"Enter", "", "", "", 1},
    {"Esc", "Yes", "No", "Cancel", 3},
    {"Esc", "OK", "cancel", "", 2},
    {"Esc", "Cancel", "No", "CANCEL", 3},
    {"Esc", "OK", "Stop", "", 0},
    {"Space", "Yes", "No", "", 1},
    {"Tab Enter", "Yes", "No", "Maybe", 2},
    {"Shift-Tab Enter", "Yes", "No", "Maybe", 3},
    {"Tab Tab Tab Enter", "Yes", "No", "Maybe", 1},
    {"Right Left Up F1 x Enter", "Yes", "No", "Maybe", 1},
};

TEST(NoticeBox, KeysChooseButtons) {
    for (const ChoiceCase& c : kNoticeChoices) {
        // A new machine for each row, so that no key or window is left over from the row before.
        DialogRig r;
        EXPECT_EQ(Notice(r, c.keys, c.b1, c.b2, c.b3), c.result) << c.keys << " " << c.b1;
        EXPECT_EQ(r.tk.window.WindowDepth, 0);  // closed before it returns
    }
}

TEST(NoticeBox, ClickChoosesAButton) {
    DialogRig r;
    // Two buttons take 7 + 6 = 13 columns, which leaves three gaps of 27 / 3 = 9. From column 20
    // on, "< Yes >" covers columns 29 to 35 and "< No >" columns 45 to 50.
    r.input().click(14, 46);  // on "< No >"
    std::string b1 = "Yes", b2 = "No", b3;
    EXPECT_EQ(r.tk.boxes.ShowNoticeBox(toolkit::TextMode::Centred, "Sure?",
                                       toolkit::Rect{10, 20, 14, 59}, b1, b2, b3),
              2);
}

// The button texts are passed as variables because the box changes them. An empty first text
// becomes "OK", and every text after an empty one is emptied as well, so the caller's strings
// agree with the buttons shown.
TEST(NoticeBox, EmptyButtonTextsAreFilledInForTheCaller) {
    DialogRig r;
    r.input().keys("Enter");
    std::string b1, b2 = "No", b3 = "Maybe";
    EXPECT_EQ(r.tk.boxes.ShowNoticeBox(toolkit::TextMode::Centred, "x",
                                       toolkit::Rect{10, 20, 14, 59}, b1, b2, b3),
              1);
    EXPECT_EQ(b1, "OK");
    EXPECT_EQ(b2, "");
    EXPECT_EQ(b3, "");
    // The first box has taken the earlier Enter, so the second one needs its own.
    r.input().keys("Enter");
    b1 = "Yes", b2 = "", b3 = "Maybe";
    r.tk.boxes.ShowNoticeBox(toolkit::TextMode::Centred, "x", toolkit::Rect{10, 20, 14, 59}, b1, b2,
                             b3);
    EXPECT_EQ(b3, "");
}

// The rectangle is the interior and the frame lies one cell outside it, so a box has to leave room
// for its frame too. A refused box answers 0 at once, the same value as Esc without a Cancel
// button.
TEST(NoticeBox, RefusedBoxesShowNothing) {
    struct Case {
        const char* name;
        int top, left, bottom, right;
    } cases[] = {
        {"narrower than its buttons", 10, 20, 14, 39},  // needs 3 + 10 + 9 = 22
        {"two rows high", 10, 20, 11, 59},
        {"on the menu bar", 1, 20, 5, 59},
        {"past the right edge", 10, 20, 14, 81},
        {"past the bottom", 10, 20, 26, 59},
    };
    for (const Case& c : cases) {
        DialogRig r;
        // No keys are queued here: a box that opened after all would wait until the poll budget
        // ran out and throw, not return 0.
        const std::string before = platform::ScreenDump(r.screen());
        std::string b1 = "Yes", b2 = "No", b3;
        EXPECT_EQ(
            r.tk.boxes.ShowNoticeBox(toolkit::TextMode::Centred, "x",
                                     toolkit::Rect{c.top, c.left, c.bottom, c.right}, b1, b2, b3),
            0)
            << c.name;
        EXPECT_EQ(platform::ScreenDump(r.screen()), before) << c.name;
        EXPECT_EQ(r.tk.window.WindowDepth, 0);
    }
}

TEST(NoticeBox, ButtonTextIsCutToTheButtonsRoom) {
    DialogRig r;
    // With its brackets this text takes 44 columns and would fit the 56 of the box, so the cut
    // seen below comes from the limit on button texts and not from the box's width.
    const std::string longText(40, 'W');
    StopWhileWaiting(r, [&] {
        r.tk.boxes.ShowNoticeBox(toolkit::TextMode::Centred, "x", toolkit::Rect{10, 5, 14, 60},
                                 longText);
    });
    // 30 characters in the button table: gap (56 - 30 - 4) / 2 = 11.
    EXPECT_TRUE(ScreenShows(r.screen(), 14, 4,
                            {"│           < WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW >           │"}));
}

TEST(NoticeBox, NoFreeWindowShowsNothing) {
    DialogRig r;
    // Every handle is taken by an open window, after which FindFreeWindowHandle gives 0, its value
    // for none free.
    for (int i = 0; i < kWindowSlots; ++i) r.Open(3, 2, 5, 10);
    ASSERT_EQ(r.tk.window.FindFreeWindowHandle(), 0);
    // Tells a refusal from an answer: a box that did open would take this Enter and return 1.
    r.input().keys("Enter");
    EXPECT_EQ(
        r.tk.boxes.ShowNoticeBox(toolkit::TextMode::Centred, "x", toolkit::Rect{10, 20, 14, 59}),
        0);
}

TEST(NoticeBox, LinesGoOnOverTheDivider) {
    DialogRig r;
    // The empty part between the two bars counts as a line of its own. "four" is written over the
    // start of the divider on row 13 and "five" on row 14; the scroll then moves both up a row and
    // "one" out of the box. The tees of the frame stay on row 13, as only the interior scrolls.
    StopWhileWaiting(r, [&] {
        r.tk.boxes.ShowNoticeBox(toolkit::TextMode::PlainLine, "one||three|four|five",
                                 toolkit::Rect{10, 20, 14, 59}, "OK");
    });
    // Five lines in a box of three text rows: the last one went onto the
    // button row, the window scrolled, and the buttons came afterwards.
    EXPECT_TRUE(ScreenShows(r.screen(), 9, 19,
                            {
                                "┌────────────────────────────────────────┐",
                                "│                                        │",
                                "│three                                   │",
                                "│four────────────────────────────────────│",
                                "├five                                    ┤",
                                "│                 < OK >                 │",
                                "└────────────────────────────────────────┘",
                            }));
}

// ---- List box ----

std::vector<std::string> Items(int n) {
    // Numbered from 1 like the answers of PickFromList, so an answer of n means "Item n".
    std::vector<std::string> items;
    for (int i = 1; i <= n; ++i) {
        std::string s = "Item " + std::to_string(i);
        // Pads each item with blanks to the full item length.
        s.resize(kListItemLength, ' ');
        items.push_back(s);
    }
    return items;
}

// Width 20: interior rows 4 to 20, columns 23 to 57; the item lines on rows
// 5 to 16 from column 30, the scroll bar in column 52.
constexpr int kLineRow = 5, kLineCol = 30, kBarCol = 52;

// Gives the number of the chosen item, 0 for none. The keys go behind whatever the test has queued
// before, and width has to be a variable because the box may change it.
int Pick(DialogRig& r, int count, const std::string& keys, int width = 20, int scheme = 3) {
    r.input().keys(keys);
    return r.tk.boxes.PickFromList(Items(count), count, width, scheme);
}

struct PickCase {
    int count;
    const char* keys;
    int result;
};

// The focus starts on OK; Tab takes it to Cancel and then to the list, and Down moves the
// selection even while OK has the focus. A page is 12 items: from 1, three PgDn reach 13, 25 and
// 37, the fourth stops at 40, and PgUp then gives 28. Twelve Downs reach 13, the first item below
// the visible lines. An empty list answers 0 even to Enter.
const PickCase kPickCases[] = {
    {5, "Enter", 1},
    {5, "PgDn Enter", 5},
    {5, "PgDn Down Enter", 5},
    {5, "Down Down Up Enter", 2},
    {5, "Up Enter", 1},
    {5, "End Space", 5},
    {5, "Esc", 0},
    {5, "Tab Enter", 0},           // Cancel has the focus
    {5, "Tab Tab Down Enter", 2},  // the list has the focus
    {5, "Shift-Tab Enter", 1},
    {5, "Left Left Enter", 0},
    {40, "End Enter", 40},
    {40, "End Home Enter", 1},
    {40, "Down Down Down Down Down Down Down Down Down Down Down Down Enter", 13},
    {40, "PgDn PgDn PgDn PgDn Enter", 40},
    {40, "PgDn PgDn PgDn PgDn PgUp Enter", 28},
    {40, "PgDn PgUp PgUp Enter", 1},
    {40, "End Down Enter", 40},
    {0, "Enter", 0},
};

TEST(ListBox, KeysMoveTheSelection) {
    for (const PickCase& c : kPickCases) {
        DialogRig r;
        EXPECT_EQ(Pick(r, c.count, c.keys), c.result) << c.count << ": " << c.keys;
        EXPECT_EQ(r.tk.window.WindowDepth, 0);
    }
}

// A click on the open list and the selection it leaves, read by pressing Enter afterwards.
struct ClickPick {
    const char* name;
    int count;
    const char* before;  // keys before the click
    int row, col;
    int result;  // after Enter
};

// A quick click holds the button down for this many reads of the mouse, and
// a press on an arrow or an edge moves the selection once for each.
constexpr int kHeld = platform::MouseDriver::kReadsPerChange;

const ClickPick kClickPicks[] = {
    {"track position 5 of 40", 40, "", 10, kBarCol, 20},
    {"track position 9 of 40", 40, "", 14, kBarCol, 36},
    {"up arrow", 40, "Down Down Down Down", 5, kBarCol, 5 - kHeld},
    {"down arrow", 40, "", 16, kBarCol, 1 + kHeld},
    {"top edge", 40, "Down Down Down Down", 4, 35, 5 - kHeld},
    {"bottom edge", 40, "", 17, 35, 1 + kHeld},
    {"a line of the list", 40, "", kLineRow + 2, 35, 3},
    {"a line past the last item", 5, "", kLineRow + 7, 35, 5},
    {"track of 5 items rounds half to even", 5, "", 10, kBarCol, 2},
};

TEST(ListBox, ClicksMoveTheSelection) {
    for (const ClickPick& c : kClickPicks) {
        DialogRig r;
        // The order of the queue matters: first the keys that set the starting item, then the
        // click, then the Enter that Pick adds.
        r.input().keys(c.before);
        r.input().click(c.row, c.col);
        EXPECT_EQ(Pick(r, c.count, "Enter"), c.result) << c.name;
    }
}

TEST(ListBox, ClickOnOkOrCancel) {
    DialogRig r;
    r.input().keys("Down");
    // Row 19 holds the buttons: "< OK >" covers columns 28 to 33 and "< Cancel >" columns 43 to
    // 52. The click alone closes the box, so Pick gets no keys, and OK returns the item that Down
    // had selected.
    r.input().click(19, 29);
    EXPECT_EQ(Pick(r, 5, ""), 2);
    DialogRig r2;
    r2.input().click(19, 45);
    EXPECT_EQ(Pick(r2, 5, ""), 0);
}

TEST(ListBox, EndShowsTheLastPageWithTheThumbAtTheBottom) {
    DialogRig r;
    // With 12 lines to a page the last page starts at item 40 - 12 + 1 = 29.
    StopWhileWaiting(r, [&] { Pick(r, 40, "End"); });
    // The last page with the thumb at the bottom of the track (position 10).
    EXPECT_TRUE(ScreenShows(r.screen(), 3, 22,
                            {
                                "┌───────────────────────────────────┐",
                                "│     ┌───────────────────────┐     │",
                                "│     │ Item 29               ↑     │",
                                "│     │ Item 30               ░     │",
                                "│     │ Item 31               ░     │",
                                "│     │ Item 32               ░     │",
                                "│     │ Item 33               ░     │",
                                "│     │ Item 34               ░     │",
                                "│     │ Item 35               ░     │",
                                "│     │ Item 36               ░     │",
                                "│     │ Item 37               ░     │",
                                "│     │ Item 38               ░     │",
                                "│     │ Item 39               █     │",
                                "│     │ Item 40               ↓     │",
                                "│     └───────────────────────┘     │",
                                "│                                   │",
                                "│     < OK >         < Cancel >     │",
                                "│                                   │",
                                "└───────────────────────────────────┘",
                            }));
    EXPECT_EQ(r.Attr(kLineRow + 11, kLineCol), 0x07);      // the selected line, colours exchanged
    EXPECT_EQ(r.Attr(kLineRow, kLineCol), 0x70);

    // Home after End has to scroll the list back to its first page as well as move the selection,
    // and the thumb returns to the top of the track, one row below the arrow.
    DialogRig r2;
    StopWhileWaiting(r2, [&] { Pick(r2, 40, "End Home"); });
    EXPECT_EQ(r2.Text(kLineRow, kLineCol, 6), "Item 1");
    EXPECT_EQ(r2.Text(kLineRow + 1, kBarCol, 1), "\xDB");  // thumb at 1
    EXPECT_EQ(r2.Attr(kLineRow, kLineCol), 0x07);
}

TEST(ListBox, WidthIsClampedForTheCaller) {
    // The width is held between 14 and 55 and written back, so the caller learns what was used: 10
    // becomes 14, 60 becomes 55, and 30 stays as it is.
    for (auto [given, used] : {std::pair{10, 14}, std::pair{60, 55}, std::pair{30, 30}}) {
        DialogRig r;
        r.input().keys("Esc");
        int width = given;
        r.tk.boxes.PickFromList(Items(3), 3, width, 1);
        EXPECT_EQ(width, used);
    }
}

TEST(ListBox, SchemeColoursTheItems) {
    // The scheme and a colour screen: the items' attribute (the chosen one
    // has it swapped).
    const TestCase<std::tuple<int, bool>, int> cases[] = {
        {{1, true}, 0x9F},  {{1, false}, 0x70}, {{2, true}, 0x5F},
        {{2, false}, 0x70}, {{3, true}, 0x70},  {{7, false}, 0x70}};
    // Uses ForEachCase because each case makes two checks on one open box, the attribute of a
    // plain item and that of the selected one.
    testsupport::ForEachCase(cases, [](const auto& input, int itemAttr) {
        const int scheme = std::get<0>(input);
        DialogRig r;
        // This flag holds -1 for true, not 1.
        r.values.ColourScreen = std::get<1>(input) ? -1 : 0;
        StopWhileWaiting(r, [&] { Pick(r, 5, "", 20, scheme); });
        // The selection starts on the first item, so the second line shows the plain colours.
        EXPECT_EQ(r.Attr(kLineRow + 1, kLineCol), itemAttr);
        // Exchanges the two hex digits, the background and the text colour: 0x9F becomes 0xF9, and
        // 0x70 becomes 0x07.
        const int swapped = ((itemAttr & 0x0F) << 4) | (itemAttr >> 4);
        EXPECT_EQ(r.Attr(kLineRow, kLineCol), swapped);
    });
}

TEST(ListBox, CountPastTheItemsIsCut) {
    DialogRig r;
    // End goes to the last item the box knows of. With a count of 10 for 3 items it must stop at
    // 3, or the answer would name an item that does not exist.
    r.input().keys("End Enter");
    int width = 20;
    EXPECT_EQ(r.tk.boxes.PickFromList(Items(3), 10, width, 3), 3);
}

}  // namespace
