#pragma once
// Code page 437, the character set of the PC's text screen, against Unicode.
// Every one of the 256 codes has a glyph, codes 0 to 31 and 127 included, so a
// stored byte can always be shown as a printable character.

#include <cstdint>
#include <string>

namespace platform {

// The glyph of a code: U+0020 for 0, the smileys, card suits and arrows for
// 1 to 31, the house U+2302 for 127, U+00A0 for 255.
char32_t Cp437ToUnicode(uint8_t code);

// The code of a Unicode character, or -1 when code page 437 lacks it. The
// printable ASCII range maps to itself; the glyphs of 1 to 31 and 127 map back
// to those codes; a few look-alike code points (Greek mu, Greek beta, the ohm
// sign) are taken for the characters they are drawn as.
int UnicodeToCp437(char32_t c);

// The glyph of a code as UTF-8 (from a table built once).
std::string Cp437ToUtf8(uint8_t code);

}  // namespace platform
