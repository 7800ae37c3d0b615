#include "platform/keyboard.h"

namespace platform {

bool Keyboard::applyHeadChange() {
    // One shift-state change a read: the reader sees Alt go down before the
    // key and come up after it, as the BIOS would show it.
    if (queue_.empty() || queue_.front().kind == KeyEvent::Kind::Key) return false;
    if (queue_.front().kind == KeyEvent::Kind::AltDown)
        flags_ |= shiftbit::Alt;
    else
        flags_ &= static_cast<uint8_t>(~shiftbit::Alt);
    queue_.pop_front();
    return true;
}

std::optional<DosKey> Keyboard::readNoWait() {
    if (queue_.empty() || applyHeadChange()) return std::nullopt;
    DosKey k = queue_.front().key;
    queue_.pop_front();
    if (k.ch == 0 && k.scan == scan::Ins) flags_ ^= shiftbit::Insert;
    return k;
}

std::optional<DosKey> Keyboard::peek() {
    if (queue_.empty() || applyHeadChange()) return std::nullopt;
    return queue_.front().key;
}

}  // namespace platform
