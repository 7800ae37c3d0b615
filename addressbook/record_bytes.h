#pragma once
// Integers in the address book's record files and exports: little-endian,
// low byte first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace addressbook {

// The unsigned value of `bytes` bytes from position at.
inline uint32_t ReadLittleEndian(std::string_view b, size_t at, size_t bytes) {
    uint32_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v |= uint32_t(static_cast<uint8_t>(b[at + i])) << (8 * i);
    return v;
}

// The low `bytes` bytes of v, low byte first.
inline void AppendLittleEndian(std::string& out, uint32_t v, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace addressbook
