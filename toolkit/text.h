#pragma once
// Small texts every floor writes the same way: trims and number forms.

#include <string>
#include <string_view>

namespace toolkit {

// A blank-padded table text without its trailing blanks.
inline std::string Trimmed(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return std::string(end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1));
}

// A number of one or two digits as two, "0" in front of a single digit;
// longer numbers keep all their digits.
inline std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    if (text.size() < 2) text.insert(0, 1, '0');
    return text;
}

// A number as BASIC's STR$ writes it: a blank in front of a positive one.
inline std::string NumberText(int n) {
    std::string text = n >= 0 ? " " : "";
    text += std::to_string(n);
    return text;
}

}  // namespace toolkit
