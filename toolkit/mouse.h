#pragma once
// The toolkit's access to the mouse driver, through one gate that never
// calls a driver that is not there.

#include <cstdint>

namespace platform {
class Machine;
}

namespace toolkit {

class Mouse {
public:
    explicit Mouse(platform::Machine& m) : m_(m) {}

    void CallMouseInterrupt(int& ax, int& bx, int& cx, int& dx);
    void ShowMousePointer();
    void HideMousePointer();
    void ResetMouse();
    // Text row and column (1-based); left and right -1 when down.
    void ReadMouse(int& row, int& column, int& left, int& right);
    void LimitMousePointer(int top, int left, int bottom, int right);
    int ResetMouseDriver();

    int16_t MousePresent = 0;

private:
    platform::Machine& m_;
    bool probed_ = false;
};

// Hides the pointer for as long as it lives, for a routine that writes to
// the screen; a null gate does nothing.
class PointerHidden {
public:
    explicit PointerHidden(Mouse* mouse) : mouse_(mouse) {
        if (mouse_) mouse_->HideMousePointer();
    }
    explicit PointerHidden(Mouse& mouse) : PointerHidden(&mouse) {}
    ~PointerHidden() {
        if (mouse_) mouse_->ShowMousePointer();
    }
    PointerHidden(const PointerHidden&) = delete;
    PointerHidden& operator=(const PointerHidden&) = delete;

private:
    Mouse* mouse_;
};

}  // namespace toolkit
