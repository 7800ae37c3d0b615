#pragma once
// The BIOS keyboard model: a queue of keys and shift-state changes, and the
// emulated flag byte at 0040:0017.

#include <cstdint>
#include <deque>
#include <optional>

namespace platform {

// A DOS key: a plain character (scan may carry the key's scan code or 0), or
// an extended key with ch == 0 and its scan code.
struct DosKey {
    uint8_t ch = 0;
    uint8_t scan = 0;
    bool extended() const { return ch == 0; }
    uint16_t word() const { return static_cast<uint16_t>(scan << 8 | ch); }
    bool operator==(const DosKey&) const = default;
};

// One input event as the decoder or a test script produces it.
struct KeyEvent {
    enum class Kind { Key, AltDown, AltUp };
    Kind kind = Kind::Key;
    DosKey key{};
    bool operator==(const KeyEvent&) const = default;
    static KeyEvent Key(uint8_t ch, uint8_t scan = 0) { return {Kind::Key, {ch, scan}}; }
    static KeyEvent Extended(uint8_t scan) { return {Kind::Key, {0, scan}}; }
    static KeyEvent AltDown() { return {Kind::AltDown, {}}; }
    static KeyEvent AltUp() { return {Kind::AltUp, {}}; }
};

// Scan codes of the extended keys the program reads.
namespace scan {
constexpr uint8_t F1 = 0x3B, F2 = 0x3C, F3 = 0x3D, F4 = 0x3E, F5 = 0x3F, F6 = 0x40,
                  F7 = 0x41, F8 = 0x42, F9 = 0x43, F10 = 0x44;
constexpr uint8_t CtrlF1 = 0x5E, ShiftF1 = 0x54, AltF1 = 0x68;
constexpr uint8_t Home = 0x47, Up = 0x48, PgUp = 0x49, Left = 0x4B, Right = 0x4D,
                  End = 0x4F, Down = 0x50, PgDn = 0x51, Ins = 0x52, Del = 0x53;
constexpr uint8_t ShiftTab = 0x0F, CtrlLeft = 0x73, CtrlRight = 0x74, CtrlEnd = 0x75,
                  CtrlPgDn = 0x76, CtrlHome = 0x77, CtrlPgUp = 0x84;
constexpr uint8_t F11 = 0x85, F12 = 0x86;
}  // namespace scan

// Bits of the BIOS shift flag byte.
namespace shiftbit {
constexpr uint8_t RightShift = 0x01, LeftShift = 0x02, Ctrl = 0x04, Alt = 0x08,
                  ScrollLock = 0x10, NumLock = 0x20, CapsLock = 0x40, Insert = 0x80;
}

class Keyboard {
public:
    // Events are applied one per read: a read that meets an Alt change at the
    // head of the queue applies it to the flag byte and answers "no key".
    void push(const KeyEvent& e) { queue_.push_back(e); }
    bool hasPending() const { return !queue_.empty(); }
    size_t pendingCount() const { return queue_.size(); }
    void clearQueue() { queue_.clear(); }

    // INT 16h AH=01h then AH=00h without waiting: the next key, if one is at the
    // head of the queue. Reading Ins toggles the Insert bit.
    std::optional<DosKey> readNoWait();
    // INT 16h AH=01h: the key at the head, left in the queue (an Alt change at
    // the head is applied first, as a read would).
    std::optional<DosKey> peek();

    uint8_t shiftFlags() const { return flags_; }
    void setShiftFlags(uint8_t f) { flags_ = f; }

private:
    // Applies an Alt change at the head of the queue; false when a key (or
    // nothing) is there.
    bool applyHeadChange();
    std::deque<KeyEvent> queue_;
    uint8_t flags_ = 0;
};

}  // namespace platform
