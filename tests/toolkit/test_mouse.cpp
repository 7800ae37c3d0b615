// The mouse gate: a driver found once or never, text positions from driver
// pixels, and the movement limits.

#include <gtest/gtest.h>

#include <tuple>

#include "tests/support/table_cases.h"
#include "tests/toolkit/screen_fixture.h"

namespace {

using Rig = screentest::ScreenRig;
using testsupport::TestCase;

// ReadMouse still converts its arguments when no driver answers, so the numbers the caller passes
// in are taken as pixels, not left alone.
TEST(Mouse, WithoutADriverNothingIsEverCalledAndReadMouseConvertsItsArguments) {
    Rig r;
    r.driver().setInstalled(false);
    r.tk.mouse.ResetMouse();
    EXPECT_FALSE(r.tk.mouse.MousePresent);
    // A driver that appears later is never called.
    r.driver().setInstalled(true);
    // The counter starts at -1. A show that reached the driver would lift it to 0, as it does
    // after a reset that answers.
    r.tk.mouse.ShowMousePointer();
    EXPECT_EQ(r.driver().pointerCounter(), -1);
    r.rig.backend->mouse(10, 10, true);
    int row = 0, column = 0;
    bool left = true, right = true;
    // The arguments go in as 0 and come out as cell 1; the backend's position (10, 10) must not
    // show. The buttons go in true so that a result left unwritten would be seen.
    r.tk.mouse.ReadMouse(row, column, left, right);
    EXPECT_EQ(row, 1);
    EXPECT_EQ(column, 1);
    EXPECT_FALSE(left);
    EXPECT_FALSE(right);
    // A cell is 8 pixels both ways: 16 / 8 + 1 is row 3 and 8 / 8 + 1 is column 2.
    row = 16, column = 8;
    r.tk.mouse.ReadMouse(row, column, left, right);
    EXPECT_EQ(row, 3);
    EXPECT_EQ(column, 2);
    EXPECT_FALSE(r.tk.mouse.MousePresent);
}

TEST(Mouse, ADriverWhoseFirstAnswerIsZeroIsNeverCalledAgain) {
    Rig r;
    int ax = 5, bx = 0, cx = 0, dx = 0;  // press count: AX comes back as the buttons, 0
    // No reset comes first, so this call is itself the probe, and its AX of 0 is taken as no
    // driver although one is installed.
    r.tk.mouse.CallMouseInterrupt(ax, bx, cx, dx);
    EXPECT_EQ(ax, 0);
    EXPECT_FALSE(r.tk.mouse.MousePresent);
    r.tk.mouse.ShowMousePointer();
    EXPECT_EQ(r.driver().pointerCounter(), -1);
}

TEST(Mouse, AResetThatAnswersMakesTheDriverPresent) {
    Rig r;
    r.tk.mouse.ResetMouse();
    EXPECT_TRUE(r.tk.mouse.MousePresent);
    r.tk.mouse.ShowMousePointer();
    EXPECT_EQ(r.driver().pointerCounter(), 0);
    r.tk.mouse.HideMousePointer();
    EXPECT_EQ(r.driver().pointerCounter(), -1);
}

TEST(Mouse, ReadMouseGivesTextCellsAndButtons) {
    // Where the mouse is and its buttons: the row, column and buttons read.
    const TestCase<std::tuple<int, int, bool, bool>, std::tuple<int, int, bool, bool>> cases[] = {
        {{1, 1, false, false}, {1, 1, false, false}},
        {{25, 80, true, false}, {25, 80, true, false}},  // pixels (632, 192)
        {{12, 40, false, true}, {12, 40, false, true}},
        {{7, 3, true, true}, {7, 3, true, true}},
    };
    testsupport::ExpectEach(cases, [](int atRow, int atCol, bool leftDown, bool rightDown) {
        Rig r;
        r.tk.mouse.ResetMouse();
        r.rig.backend->mouse(atRow, atCol, leftDown, rightDown);
        int row = 0, column = 0;
        bool left = false, right = false;
        r.tk.mouse.ReadMouse(row, column, left, right);
        return std::tuple{row, column, left, right};
    });
}

// The quotient plus 1 is rounded, halves going to the even number: x 3 gives 1.375, so column 1; x
// 4 gives 1.5, so 2; y 12 gives 2.5, also 2.
TEST(Mouse, PositionsBetweenCellsRoundToTheNearest) {
    // A pixel position set: the column and row read.
    const TestCase<std::tuple<int, int>, std::tuple<int, int>> cases[] = {
        {{3, 5}, {1, 2}}, {{4, 12}, {2, 2}}, {{0, 0}, {1, 1}}, {{632, 192}, {80, 25}}};
    testsupport::ExpectEach(cases, [](int x, int y) {
        Rig r;
        r.tk.mouse.ResetMouse();
        // Function 4 of the mouse interrupt sets the pointer, with x in CX and y in DX.
        int ax = 4, bx = 0, cx = x, dx = y;
        r.tk.mouse.CallMouseInterrupt(ax, bx, cx, dx);
        int row = 0, column = 0;
        bool left = false, right = false;
        r.tk.mouse.ReadMouse(row, column, left, right);
        return std::tuple{column, row};
    });
}

TEST(Mouse, LimitMousePointerSetsPixelLimits) {
    Rig r;
    r.tk.mouse.ResetMouse();
    // The arguments are top, left, bottom and right in cells. Each limit is (cell - 1) * 8:
    // columns 20 and 40 give 152 and 312, rows 5 and 10 give 32 and 72.
    r.tk.mouse.LimitMousePointer(5, 20, 10, 40);
    EXPECT_EQ(r.driver().minX(), 152);
    EXPECT_EQ(r.driver().maxX(), 312);
    EXPECT_EQ(r.driver().minY(), 32);
    EXPECT_EQ(r.driver().maxY(), 72);
}

TEST(Mouse, ResetMouseDriverGoesPastTheGate) {
    Rig r;
    // The driver is asked directly on each call, so the answer follows its state at once: -1 while
    // installed, 0 after it is gone.
    EXPECT_EQ(r.tk.mouse.ResetMouseDriver(), -1);
    EXPECT_FALSE(r.tk.mouse.MousePresent);  // no probe made
    r.driver().setInstalled(false);
    EXPECT_EQ(r.tk.mouse.ResetMouseDriver(), 0);
}

}  // namespace
