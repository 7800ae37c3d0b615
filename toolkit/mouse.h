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
    // Text row and column (1-based); left and right true when down.
    void ReadMouse(int& row, int& column, bool& left, bool& right);
    void LimitMousePointer(int top, int left, int bottom, int right);
    int ResetMouseDriver();

    bool MousePresent = false;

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
