#pragma once
// The program's ordinary text output at the cursor: a position, a colour and
// text written there, the cursor moving on as it writes.

#include <cstdint>
#include <string>

namespace platform {
class Machine;
}

namespace toolkit {

class Mouse;

class Console {
public:
    explicit Console(platform::Machine& m) : m_(m) {}

    // Moves the cursor (1-based); values off the screen are ignored.
    void Locate(int row, int column);
    // Foreground 0-15 (16-31 blink, shown bright), background 0-7 (or 0-15).
    void Color(int fore, int back);
    // Writes the text at the cursor in the current colour; the cursor moves
    // on, wrapping to the next row after column 80; writing past the last
    // cell of the screen scrolls rows 1-25 up by one (as the BASIC screen does).
    void Print(const std::string& text);
    int CursorRow() const;     // 1-based
    int CursorColumn() const;  // 1-based
    uint8_t attribute() const { return attr_; }
    void setAttribute(uint8_t a) { attr_ = a; }
    // Clears the whole screen in the current colour, cursor to (1, 1).
    void Cls();
    // The gate through which Print and Cls hide the mouse pointer while they
    // write (none until one is attached).
    void AttachMouse(Mouse* mouse) { mouse_ = mouse; }

private:
    platform::Machine& m_;
    Mouse* mouse_ = nullptr;
    uint8_t attr_ = 0x07;
    // A character went into the last cell of the screen: the next one first
    // scrolls the screen up. Only while the cursor still stands there.
    bool wrapPending_ = false;
};

}  // namespace toolkit
