#pragma once
// The mouse driver model (INT 33h). Positions are driver pixels, (cell - 1) x 8.

#include <cstddef>
#include <cstdint>
#include <deque>

namespace platform {

struct MouseRegs {
    int ax = 0, bx = 0, cx = 0, dx = 0;
};

// One state change as the terminal (or a script) reports it: the pointer's
// cell (0-based) and the buttons after the change.
struct MouseEvent {
    int row = 0, col = 0;
    bool left = false, right = false;
};

class MouseDriver {
public:
    // Whether a driver is installed (the terminal reports a mouse and
    // NORVAN_MOUSE is not 0). Replaces the interrupt-vector test.
    bool installed() const { return installed_; }
    void setInstalled(bool v) { installed_ = v; }

    // INT 33h with the four registers. Functions: 0 reset, 1 show, 2 hide,
    // 3 position and buttons, 4 set position, 5/6 press/release counts,
    // 7/8 limits, 0Bh motion, 0Fh speed, 13h double speed, 15h-17h state save.
    // Without a driver nothing changes.
    void call(MouseRegs& r);

    // Queued changes: one is applied at a function-3 read, so no click is
    // lost; each change stays visible for at least kReadsPerChange reads, so
    // that two readers in one pass of a loop (the menu trigger and a dialog)
    // both see a quick click.
    static constexpr int kReadsPerChange = 2;
    void push(const MouseEvent& e) { queue_.push_back(e); }
    bool hasPending() const { return !queue_.empty(); }
    size_t pendingCount() const { return queue_.size(); }

    int pointerCounter() const { return counter_; }  // visible when 0
    int x() const { return x_; }
    int y() const { return y_; }
    bool leftDown() const { return left_; }
    bool rightDown() const { return right_; }
    int minX() const { return minX_; }
    int maxX() const { return maxX_; }
    int minY() const { return minY_; }
    int maxY() const { return maxY_; }

private:
    void applyOne();
    void clamp();
    bool installed_ = false;
    std::deque<MouseEvent> queue_;
    int counter_ = -1;
    int x_ = 0, y_ = 0;
    bool left_ = false, right_ = false;
    int minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
    int pressCount_[2] = {0, 0}, releaseCount_[2] = {0, 0};
    int pressX_[2] = {0, 0}, pressY_[2] = {0, 0}, releaseX_[2] = {0, 0}, releaseY_[2] = {0, 0};
    int lastMotionX_ = 0, lastMotionY_ = 0;
    int readsSinceChange_ = kReadsPerChange;
};

}  // namespace platform
