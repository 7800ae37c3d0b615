#pragma once
// Number texts rounded and laid out on their characters, never through a
// floating-point value, so no conversion error reaches the digits shown.
//
// A number text is an optional leading blank or sign ("-" or "+"), decimal
// digits, at most one "." and optionally an exponent part of exactly four
// characters at its end: "E" or "D", the exponent's sign and two digits.
//
// A mask lays a number out: "#" a digit place; "." the decimal point (the
// last one decides its place); "," anywhere: thousands separators; "-" or
// "+" as the last character: the sign place; "+" as the first character: a
// leading plus; "$" anywhere: a dollar sign in the first position; "$$"
// anywhere: a dollar sign directly in front of the number instead.

#include <string>

namespace utilities {

// Texts and masks of this length or more are refused (an empty result).
inline constexpr size_t kNumberTextLimit = 256;

// The text with an exponent part turned into plain digits ("1.5E-03" gives
// "0.0015", "-1.2345E+02" gives "-123.45"); any other text unchanged.
std::string ExpandExponentText(const std::string& text);

// The text rounded to that many digits after the point (0 to 255), half up
// on the digit that follows; missing decimals are filled with zeros. A carry
// past the first digit puts a "1" in front of the digits and keeps a leading
// blank or sign: " 9.99" to one decimal gives " 10.0". Empty for a text of
// 256 characters or more or decimals out of range.
std::string RoundNumberText(int decimals, const std::string& text);

// The number of "#" that directly follow the mask's first "."; 0 when it has
// none or the "." is its last character.
int CountMaskDecimals(const std::string& mask);

// The number rounded to the mask's decimals and laid out in it, the fill
// character (code 0 is a blank) in the places left of the number. A number
// too wide for the mask puts "%" in the first position ("###" with 12345
// gives "%45"). As wide as the mask less any positions at its right end
// that received nothing; empty for an empty or too long number or mask.
std::string FormatNumberText(int fill, const std::string& number, const std::string& mask);

}  // namespace utilities
