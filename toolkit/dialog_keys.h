#pragma once
// Keys as the dialogs see them: one character, or a zero byte followed by the
// scan code of an extended key; empty when no key came.

#include <cstdint>
#include <string>

#include "platform/keyboard.h"

namespace toolkit::keys {

inline std::string Extended(uint8_t scan) {
    return std::string(1, '\0') + static_cast<char>(scan);
}

inline std::string FromDosKey(const platform::DosKey& k) {
    if (k.ch == 0) return Extended(k.scan);
    return std::string(1, static_cast<char>(k.ch));
}

inline bool IsExtended(const std::string& key) {
    return key.size() == 2 && key[0] == '\0';
}
inline bool IsExtended(const std::string& key, uint8_t scan) {
    return IsExtended(key) && static_cast<uint8_t>(key[1]) == scan;
}
// The code of a one-character key, -1 for anything else.
inline int CharCode(const std::string& key) {
    return key.size() == 1 ? static_cast<uint8_t>(key[0]) : -1;
}

constexpr int kEnter = 0x0D, kTab = 0x09, kEsc = 0x1B, kBackspace = 0x08, kSpace = 0x20;
constexpr int kCtrlA = 0x01, kCtrlD = 0x04, kCtrlN = 0x0E, kCtrlP = 0x10, kCtrlS = 0x13,
              kCtrlV = 0x16, kCtrlW = 0x17, kCtrlX = 0x18, kCtrlY = 0x19;

// The text ReadKeyWithMenu gives when a menu choice is pending.
inline const std::string kMenuKey = "menu";

}  // namespace toolkit::keys
