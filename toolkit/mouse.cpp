#include "toolkit/mouse.h"

#include <cmath>

#include "platform/machine.h"

namespace toolkit {

namespace {
// Registers are 16-bit: what comes back reads as a signed word.
int Word(int v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

// A driver position in pixels as a text row or column, rounded to the
// nearest whole number (halves to even, as an integer assignment rounds).
int PixelsToCell(int pixels) { return static_cast<int>(std::lrint(pixels / 8.0 + 1.0)); }
}  // namespace

void Mouse::CallMouseInterrupt(int& ax, int& bx, int& cx, int& dx) {
    const bool firstCall = !probed_;
    if (firstCall) {
        // The stand-in for the look at the interrupt vector: is a driver installed?
        if (!m_.mouseDriver().installed()) {
            MousePresent = false;
            probed_ = true;
            return;
        }
    } else if (!MousePresent) {
        return;  // no driver, or one that answered its first call with AX = 0
    }
    platform::MouseRegs r{Word(ax), Word(bx), Word(cx), Word(dx)};
    m_.mouseCall(r);
    ax = Word(r.ax);
    bx = Word(r.bx);
    cx = Word(r.cx);
    dx = Word(r.dx);
    if (firstCall) {
        MousePresent = ax != 0;
        probed_ = true;
    }
}

void Mouse::ShowMousePointer() {
    int ax = 1, bx = 0, cx = 0, dx = 0;
    CallMouseInterrupt(ax, bx, cx, dx);
}

void Mouse::HideMousePointer() {
    int ax = 2, bx = 0, cx = 0, dx = 0;
    CallMouseInterrupt(ax, bx, cx, dx);
}

void Mouse::ResetMouse() {
    int ax = 0, bx = 0, cx = 0, dx = 0;
    CallMouseInterrupt(ax, bx, cx, dx);
}

void Mouse::ReadMouse(int& row, int& column, bool& left, bool& right) {
    // Without a driver the registers come back as they went in, so the
    // caller's row and column go through the same formula.
    int ax = 3, bx = 0, cx = column, dx = row;
    CallMouseInterrupt(ax, bx, cx, dx);
    row = PixelsToCell(dx);
    column = PixelsToCell(cx);
    left = (bx & 1) != 0;
    right = (bx & 2) != 0;
}

void Mouse::LimitMousePointer(int top, int left, int bottom, int right) {
    int ax = 7, bx = 0, cx = left * 8 - 8, dx = right * 8 - 8;
    CallMouseInterrupt(ax, bx, cx, dx);
    ax = 8, bx = 0, cx = top * 8 - 8, dx = bottom * 8 - 8;
    CallMouseInterrupt(ax, bx, cx, dx);
}

int Mouse::ResetMouseDriver() {
    // Straight to the driver, past the gate; a missing driver leaves AX at 0.
    platform::MouseRegs r{0, 0, 0, 0};
    m_.mouseCall(r);
    return Word(r.ax);
}

}  // namespace toolkit
