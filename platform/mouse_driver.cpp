/*
 * Answers INT 33h calls from a queue of terminal mouse changes. Function 3 alone takes a change
 * off that queue; applying it moves the pointer within the limits and turns button edges into
 * press and release counts, which functions 5 and 6 hand out and clear. A caller that never polls
 * function 3 therefore sees no new clicks.
 */
#include "platform/mouse_driver.h"

#include <algorithm>

namespace platform {

void MouseDriver::clamp() {
    x_ = std::clamp(x_, minX_, maxX_);
    y_ = std::clamp(y_, minY_, maxY_);
}

void MouseDriver::applyOne() {
    if (queue_.empty()) return;
    MouseEvent e = queue_.front();
    queue_.pop_front();
    x_ = e.col * 8;
    y_ = e.row * 8;
    // Clamped before the edges are recorded, so click positions obey the limits too: column 80
    // gives 640, stored as 639 under the default range.
    clamp();
    bool now[2] = {e.left, e.right};
    bool before[2] = {left_, right_};
    for (int b = 0; b < 2; ++b) {
        if (now[b] && !before[b]) {
            ++pressCount_[b];
            pressX_[b] = x_;
            pressY_[b] = y_;
        } else if (!now[b] && before[b]) {
            ++releaseCount_[b];
            releaseX_[b] = x_;
            releaseY_[b] = y_;
        }
    }
    left_ = e.left;
    right_ = e.right;
}

void MouseDriver::call(MouseRegs& r) {
    if (!installed_) return;
    auto buttons = [&] { return (left_ ? 1 : 0) | (right_ ? 2 : 0); };
    switch (r.ax) {
        case 0x00:
            counter_ = -1;
            minX_ = 0, maxX_ = 639, minY_ = 0, maxY_ = 199;
            x_ = 320, y_ = 96;
            pressCount_[0] = pressCount_[1] = releaseCount_[0] = releaseCount_[1] = 0;
            r.ax = 0xFFFF;
            r.bx = 2;
            break;
        case 0x01:
            // Never rises above 0, while hides add up: after two hides from 0 it takes two shows
            // to return.
            if (counter_ < 0) ++counter_;
            break;
        case 0x02:
            --counter_;
            break;
        case 0x03:
            // With A and B queued, read 1 applies A, read 2 still shows A, and read 3 applies B.
            if (!queue_.empty() && readsSinceChange_ >= kReadsPerChange) {
                applyOne();
                readsSinceChange_ = 0;
            }
            ++readsSinceChange_;
            r.bx = buttons();
            r.cx = x_;
            r.dx = y_;
            break;
        case 0x04:
            x_ = r.cx;
            y_ = r.dx;
            clamp();
            break;
        case 0x05:
        case 0x06: {
            int b = (r.bx == 1) ? 1 : 0;
            // Saved first, because ax is overwritten with the button state next.
            bool press = r.ax == 0x05;
            r.ax = buttons();
            r.bx = press ? pressCount_[b] : releaseCount_[b];
            r.cx = press ? pressX_[b] : releaseX_[b];
            r.dx = press ? pressY_[b] : releaseY_[b];
            (press ? pressCount_[b] : releaseCount_[b]) = 0;
            break;
        }
        case 0x07:
            // Ordering the pair keeps min <= max, which std::clamp requires.
            minX_ = std::min(r.cx, r.dx);
            maxX_ = std::max(r.cx, r.dx);
            clamp();
            break;
        case 0x08:
            minY_ = std::min(r.cx, r.dx);
            maxY_ = std::max(r.cx, r.dx);
            clamp();
            break;
        case 0x0B:
            r.cx = x_ - lastMotionX_;
            r.dx = y_ - lastMotionY_;
            lastMotionX_ = x_;
            lastMotionY_ = y_;
            break;
        case 0x15:
            r.bx = 64;  // size of the saved driver state
            break;
        default:  // speed settings and state save/restore have nothing to do here
            break;
    }
}

}  // namespace platform
