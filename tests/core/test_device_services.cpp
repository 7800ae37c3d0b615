// The machine services over the keyboard flags, the tick count, the speaker,
// the printer and the screen.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/device_services.h"
#include "platform/headless.h"
#include "tests/support/table_cases.h"
#include "tests/support/test_support.h"
#include "toolkit/toolkit.h"

using platform::Cell;
using platform::ScreenText;
using testsupport::TestCase;

namespace {

// A tick of the PC timer in microseconds: 65536 / 1193182 of a second, cut to a whole number. The
// tests below allow half a tick of slack around it.
constexpr int64_t kMicrosPerTick = 54925;

// Members are built in the order they are declared, not as the constructor lists them: the
// directory must exist before the machine that gets its path, and it is removed only after the
// machine is gone.
struct Rig {
    explicit Rig(std::map<std::string, std::string> env = {})
        : rig(platform::MakeHeadlessMachine(dir.path(), std::move(env))) {}
    testsupport::TempDir dir;
    platform::HeadlessRig rig;
    toolkit::SharedValues shared;
    // Built from the machine and the shared values, so it stays below both. A test may still
    // change shared afterwards, as the note glyph test does with ColourScreen, and the toolkit
    // sees the new value.
    toolkit::Toolkit tk{*rig.machine, shared};
    platform::Machine& m() { return *rig.machine; }
    platform::Screen& screen() { return rig.machine->screen(); }
    int64_t now() { return rig.backend->monotonicMicros(); }
};

TEST(WaitTicks, CountsChangesOfTheTickCount) {
    Rig r;
    const int64_t start = r.now();
    // A count of zero or less returns at once, without moving the machine's clock.
    core::WaitTicks(r.m(), 0);
    core::WaitTicks(r.m(), -3);
    EXPECT_EQ(r.now(), start);

    // The wait may begin in the middle of a tick, so 18 changes of the count last between 17 and
    // 18 ticks. With the slack that is more than 906,263 and at most 1,016,112 microseconds.
    core::WaitTicks(r.m(), 18);
    const int64_t waited = r.now() - start;
    EXPECT_GT(waited, 17 * kMicrosPerTick - kMicrosPerTick / 2);
    EXPECT_LE(waited, 18 * kMicrosPerTick + kMicrosPerTick / 2);
}

TEST(IsPrinterReady, ReadyExactlyForAStatusWithoutErrorBits) {
    // A printer status byte and whether it is ready.
    const TestCase<uint8_t, bool> cases[] = {
        {0x90, true},  {0xD0, true},  {0x10, true},  {0x00, false}, {0x01, false},
        {0x08, false}, {0x30, false}, {0x29, false}, {0x92, false}, {0x94, false}};
    // Bit 0x10 must be set, which is why 0x00 fails, and a further 0x20, 0x02 or 0x04 refuses the
    // printer, as in 0x30, 0x92 and 0x94. Bits 0x80 and 0x40 make no difference: 0x10 and 0xD0 are
    // both ready.
    testsupport::ExpectEach(cases, core::IsReadyPrinterStatus);
}

TEST(IsPrinterReady, FollowsTheMachinesPrinter) {
    testsupport::TempDir out;
    // The variable names the file that stands in for printer 1. Printer 2 is not ready even when
    // it is set.
    Rig ready({{"NORVAN_PRINTER", out.file("lpt1.txt")}});
    EXPECT_TRUE(core::IsPrinterReady(ready.m(), 1));
    EXPECT_FALSE(core::IsPrinterReady(ready.m(), 2));
    Rig none;
    EXPECT_FALSE(core::IsPrinterReady(none.m(), 1));
    // A path whose directory does not exist cannot be opened for writing, so the printer counts as
    // not ready although the variable is set.
    Rig unwritable({{"NORVAN_PRINTER", out.file("missing/dir/lpt1.txt")}});
    EXPECT_FALSE(core::IsPrinterReady(unwritable.m(), 1));
}

TEST(ControlInsertFlag, SetsClearsOrOnlyReportsAndLeavesTheOtherBits) {
    // The shift flags before and the request: the result and the flags after.
    const TestCase<std::tuple<uint8_t, int>, std::tuple<bool, uint8_t>> cases[] = {
        {{0x80, 0}, {false, 0x00}}, {{0x00, 1}, {true, 0x80}}, {{0x80, 2}, {true, 0x80}},
        {{0x00, 2}, {false, 0x00}}, {{0x80, -1}, {true, 0x80}}, {{0x7F, 1}, {true, 0xFF}},
        {{0xFF, 0}, {false, 0x7F}},
    };
    // Request 0 clears bit 0x80 and 1 sets it, while 2 and -1 only report. The result is the state
    // after the call: 0x7F with request 1 gives true and 0xFF, the lower seven bits unchanged.
    testsupport::ForEachCase(cases, [](const auto& input, const auto& expected) {
        const auto& [before, n] = input;
        const auto& [result, after] = expected;
        Rig r;
        r.m().setShiftFlags(before);
        EXPECT_EQ(core::ControlInsertFlag(r.m(), n), result);
        EXPECT_EQ(r.m().shiftFlags(), after);
    });
}

TEST(ControlLockBits, WorkOnTheirOwnBits) {
    Rig r;
    EXPECT_TRUE(core::ControlCapsLock(r.m(), 1));
    EXPECT_TRUE(core::ControlNumLock(r.m(), 1));
    EXPECT_FALSE(core::ControlScrollLock(r.m(), 2));
    // 0x60 is Caps Lock 0x40 plus Num Lock 0x20; asking about Scroll Lock with 2 added nothing.
    // Clearing Caps Lock then leaves 0x20.
    EXPECT_EQ(r.m().shiftFlags(), 0x60);
    EXPECT_FALSE(core::ControlCapsLock(r.m(), 0));
    EXPECT_EQ(core::ReadShiftFlagsWord(r.m()), 0x20);
}

TEST(DrawNoteGlyph, WritesTheNoteSignInTheSchemeColoursWithoutMovingTheCursor) {
    struct Case {
        int16_t colourScreen;
        uint8_t attr;
    } cases[] = {{-1, 0x1C}, {0, 0x70}};
    for (const Case& c : cases) {
        Rig r;
        r.shared.ColourScreen = c.colourScreen;
        // The cursor and the cells count from 0, so this is row 10, column 40 as ScreenText
        // counts. The neighbouring cell is checked because ordinary output would have moved on to
        // it.
        r.screen().setCursor(9, 39);
        core::DrawNoteGlyph(r.tk);
        EXPECT_EQ(r.screen().cell(9, 39), (Cell{13, c.attr}));
        EXPECT_EQ(r.screen().cell(9, 40), (Cell{' ', 0x07}));
        EXPECT_EQ(r.screen().cursorRow(), 9);
        EXPECT_EQ(r.screen().cursorCol(), 39);
    }
}

TEST(Chirp, PlaysTheChimeAndNothingElse) {
    Rig r;
    // Sound is switched off on purpose: the tone log must still get its one entry.
    r.shared.SoundOn = 0;  // the chime does not ask
    core::Chirp(r.m());
    ASSERT_EQ(r.m().toneLog().size(), 1u);
    EXPECT_EQ(r.m().toneLog()[0].kind, platform::ToneRecord::Kind::Chime);
}

TEST(MakeAttribute, PutsBackgroundHighAndTheBlinkBitForForegroundsFrom16) {
    // Foreground and background: the attribute.
    const TestCase<std::tuple<int, int>, int> cases[] = {
        {{7, 1}, 0x17}, {{15, 15}, 0xFF}, {{17, 0}, 0x81}, {{31, 4}, 0xCF}, {{4, 23}, 0x74}};
    // A foreground from 16 up gives its low four bits plus blink: 31 on 4 is 0x0F + 0x40 + 0x80 =
    // 0xCF. Only the low four bits of the background count, so 23 acts as 7 and 4 on 23 gives
    // 0x74.
    testsupport::ExpectEach(cases, core::MakeAttribute);
}

TEST(ClearToLineEnd, BlanksTheRestOfTheRowAndOptionallyTheRowsBelow) {
    for (int below : {0, 1}) {
        Rig r;
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 80; ++col) r.screen().setCell(row, col, Cell{'x', 0x1E});
        // Zero-based 22, 70 is row 23, column 71. The text read from column 70 therefore keeps one
        // x, followed by the ten blanks of columns 71 to 80.
        r.screen().setCursor(22, 70);
        core::ClearToLineEnd(r.tk, below, 0);
        EXPECT_EQ(ScreenText(r.screen(), 23, 70, 11), "x          ");
        EXPECT_EQ(r.screen().cell(22, 79).attr, 0x1E);  // the attribute under the cursor
        EXPECT_EQ(ScreenText(r.screen(), 24, 1, 80), std::string(80, below ? ' ' : 'x'));
        EXPECT_EQ(ScreenText(r.screen(), 22, 1, 80), std::string(80, 'x'));
        EXPECT_EQ(r.screen().cursorCol(), 70);
    }
}

TEST(ScrollRectangle, MovesContentsInAllFourDirectionsInsideTheRectangle) {
    // Rows 2 to 4 hold "abcdef", "ghijkl", "mnopqr" from column 1; the
    // rectangle is rows 2 to 4, columns 2 to 5.
    // The direction and the count: rows 2 to 4 after the scroll.
    const TestCase<std::tuple<int, int>, std::vector<std::string>> cases[] = {
        {{0, 1}, {"ahijkf", "gnopql", "m    r"}},
        {{1, 1}, {"a    f", "gbcdel", "mhijkr"}},
        {{2, 2}, {"ade  f", "gjk  l", "mpq  r"}},
        {{3, 2}, {"a  bcf", "g  hil", "m  nor"}},
        {{2, 0}, {"a    f", "g    l", "m    r"}},  // a count of 0 clears
        {{0, 9}, {"a    f", "g    l", "m    r"}},  // so does one past the rectangle
    };
    const std::vector<std::string> before = {"abcdef", "ghijkl", "mnopqr"};
    // Directions 0 to 3 move the contents up, down, left and right, and blanks fill the space left
    // behind. Left by 2 turns the inner "bcde" into "de  ", so the row reads "ade  f"; columns 1
    // and 6 lie outside and stay.
    testsupport::ExpectEach(cases, [&](int direction, int count) {
        Rig r;
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 6; ++col)
                r.screen().setChar(row + 1, col, uint8_t(before[size_t(row)][size_t(col)]));
        // The rectangle is top, left, bottom, right, counted from 1 with both ends included,
        // whereas setChar counts from 0. That is why the loop above writes to row + 1.
        core::ScrollRectangle(r.tk, direction, {2, 2, 4, 5}, count, 0x07);
        std::vector<std::string> rows;
        for (int row = 2; row <= 4; ++row) rows.push_back(ScreenText(r.screen(), row, 1, 6));
        return rows;
    });
    Rig flat;
    const std::string screen = platform::ScreenDump(flat.screen());
    core::ScrollRectangle(flat.tk, 0, {3, 1, 3, 80}, 0, 0x70);   // top = bottom: refused
    core::ScrollRectangle(flat.tk, 0, {1, 1, 26, 80}, 0, 0x70);  // off the screen: refused
    EXPECT_EQ(platform::ScreenDump(flat.screen()), screen);
}

TEST(HideCursor, SetsAndClearsTheHiddenBitOfTheStartLine) {
    Rig r;
    r.screen().setCursorLines(0x46, 7);
    core::HideCursor(r.m());
    EXPECT_EQ(r.screen().cursorStartLine(), 0x66);
    EXPECT_FALSE(r.screen().cursorVisible());
    core::ShowCursor(r.m());
    // Hiding adds 0x20 to 0x46. Showing clears 0x40 as well, so the start line comes back as 0x06
    // and not as the 0x46 set at first.
    EXPECT_EQ(r.screen().cursorStartLine(), 0x06);
    EXPECT_TRUE(r.screen().cursorVisible());
}

TEST(ReadKeyCode, CharactersArePositiveExtendedKeysNegative) {
    Rig r;
    r.rig.backend->keys("a F2 Enter");
    // Character 0xE0 is ambiguous, and the scan code decides: with 0x48 it is an extended key and
    // reads as -0x48, with 0 it is the character itself, 224.
    r.rig.backend->event(platform::KeyEvent::Key(0xE0, 0x48));  // grey Up
    r.rig.backend->event(platform::KeyEvent::Key(0xE0, 0));     // typed character 224
    EXPECT_EQ(core::ReadKeyCode(r.m()), 'a');
    EXPECT_EQ(core::ReadKeyCode(r.m()), -0x3C);
    EXPECT_EQ(core::ReadKeyCode(r.m()), 13);
    EXPECT_EQ(core::ReadKeyCode(r.m()), -0x48);
    EXPECT_EQ(core::ReadKeyCode(r.m()), 224);
}

TEST(FlushKeyboard, DropsWhatIsWaitingButNotWhatComesLater) {
    Rig r;
    r.rig.backend->keys("a b c");
    // The pause splits the script: a, b and c are already waiting when the flush runs, but z
    // arrives only later, so readKey still gets it.
    r.rig.backend->pause(3);
    r.rig.backend->keys("z");
    core::FlushKeyboard(r.m());
    EXPECT_FALSE(core::IsKeyWaiting(r.m()));
    EXPECT_EQ(r.m().readKey().ch, 'z');
}

TEST(ParseCodeNumber, TakesTheFirstTenLettersAndDigits) {
    const TestCase<std::string, int32_t> cases[] = {
        {"", 0}, {"7", 7}, {"A1", 161}, {"a-1", 161}, {"z", 41},
        {"12345678901", 1234567890}, {"1 2 3 4 5 6 7 8 9 0 9", 1234567890},
        {"ZZZZZZZZZZ", -1689084705},  // 45,555,555,551 cut to 32 bits
    };
    // Letters count from A = 16 to Z = 41 in either case, other characters are skipped, and each
    // step multiplies by ten: "a-1" is 16 * 10 + 1 = 161. Ten Zs exceed 32 bits and wrap to a
    // negative number.
    testsupport::ExpectEach(cases, core::ParseCodeNumber);
}

TEST(FindTextInArray, CountsFromTheLowerIndex) {
    const std::vector<std::string> a = {"zero", "one", "two", "one"};
    // A text and the upper and lower index: what the search gives.
    const TestCase<std::tuple<std::string, int, int>, int> cases[] = {
        {{"one", 3, 0}, 2},   {{"one", 3, 2}, 2}, {{"two", 1, 0}, 0}, {{"one", 0, 1}, -1},
        {{"zero", 10, 0}, 1}, {{"x", 10, 0}, 0},  {{"one", 3, -5}, 7}};
    // The result is the index found minus the lower index plus 1: "one" at index 3 from 2 gives 2,
    // and at index 1 from -5 gives 7. No match gives 0, an upper index below the lower one gives
    // -1. Indexes outside the array match nothing.
    testsupport::ExpectEach(cases, [&](const std::string& text, int upper, int lower) {
        return core::FindTextInArray(text, upper, lower, a);
    });
}

TEST(DeviceLibrary, RandomBetweenStaysInRangeAndRepeatsAfterTheSameSeed) {
    core::DeviceLibrary lib;
    lib.SeedRandom(0, 1234);
    std::vector<int> first;
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 500; ++i) {
        int v = lib.RandomBetween(9, 3);
        ASSERT_GE(v, 3);
        ASSERT_LE(v, 9);
        sawLow |= v == 3;
        sawHigh |= v == 9;
        if (i < 20) first.push_back(v);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // The first argument differs from the first seeding, yet the numbers repeat, so only 1234
    // matters here. The bounds are swapped too: their order must not change the sequence.
    lib.SeedRandom(99, 1234);
    for (int v : first) EXPECT_EQ(lib.RandomBetween(3, 9), v);
    EXPECT_EQ(lib.RandomBetween(5, 5), 5);
}

TEST(DeviceLibrary, ShortDelaysAddUpToWholeTicks) {
    Rig r;
    core::DeviceLibrary lib;
    const int64_t start = r.now();
    // The library object carries the fraction of a tick from call to call, so all the calls must
    // go to the same one. The clock stands still for 43 units, and the 44th completes a tick.
    for (int i = 0; i < 43; ++i) lib.DelayUnits(r.m(), 1);
    EXPECT_EQ(r.now(), start);
    lib.DelayUnits(r.m(), 1);
    EXPECT_GT(r.now(), start);
    EXPECT_LE(r.now() - start, kMicrosPerTick + kMicrosPerTick / 2);
}

TEST(DeviceLibrary, WipeAndOpenRectangleClearExactlyTheirArea) {
    Rig r;
    core::DeviceLibrary lib;
    auto fill = [&] {
        for (int row = 0; row < 25; ++row)
            for (int col = 0; col < 80; ++col) r.screen().setCell(row, col, Cell{'x', 0x07});
    };
    fill();
    lib.WipeScreen(r.tk, 0, 0x17);
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) ASSERT_EQ(r.screen().cell(row, col), (Cell{' ', 0x17}));

    // The wipe left only blanks, so the screen is filled again; otherwise cells cleared outside
    // the rectangle would go unnoticed.
    fill();
    lib.OpenRectangle(r.tk, {5, 10, 9, 30}, 0x70, 1);
    for (int row = 1; row <= 25; ++row)
        for (int col = 1; col <= 80; ++col) {
            const bool inside = row >= 5 && row <= 9 && col >= 10 && col <= 30;
            const Cell expected = inside ? Cell{' ', 0x70} : Cell{'x', 0x07};
            ASSERT_EQ(r.screen().cell(row - 1, col - 1), expected)
                << row << "," << col;
        }
}

TEST(DeviceLibrary, PrintScreenSendsTheRowsUnlessDisabled) {
    testsupport::TempDir out;
    Rig r({{"NORVAN_PRINTER", out.file("lpt1.txt")}});
    core::DeviceLibrary lib;
    r.screen().setChar(0, 0, 'H');
    lib.DisablePrintScreen();
    lib.PrintScreen(r.m());
    EXPECT_EQ(testsupport::ReadFileBytes(out.file("lpt1.txt")), "");
    lib.EnablePrintScreen();
    lib.PrintScreen(r.m());
    const std::string printed = testsupport::ReadFileBytes(out.file("lpt1.txt"));
    // Each of the 25 rows is sent as 80 characters plus carriage return and line feed, 2050 bytes
    // in all. The exact size also shows that the disabled call added nothing.
    EXPECT_EQ(printed.size(), 25u * 82u);
    EXPECT_EQ(printed.substr(0, 3), "H  ");
    EXPECT_EQ(printed.substr(80, 2), "\r\n");
    EXPECT_EQ(lib.printScreenStatus, 0);
}

TEST(DeviceLibrary, MouseStateIsSavedOnlyWithADriver) {
    Rig r;
    core::DeviceLibrary lib;
    // With a driver present but nothing saved yet, restoring reports false. It succeeds only once
    // SaveMouseState has run on the same library object.
    EXPECT_FALSE(lib.RestoreMouseState(r.tk.mouse));
    r.tk.mouse.ResetMouse();
    EXPECT_TRUE(lib.SaveMouseState(r.tk.mouse));
    EXPECT_TRUE(lib.RestoreMouseState(r.tk.mouse));

    Rig none;
    none.m().mouseDriver().setInstalled(false);
    core::DeviceLibrary other;
    EXPECT_FALSE(other.SaveMouseState(none.tk.mouse));
}

}  // namespace
