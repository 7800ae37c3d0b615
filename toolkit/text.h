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

// A number as BASIC's STR$ writes it: a blank in front of a positive one.
inline std::string NumberText(int n) {
    std::string text = n >= 0 ? " " : "";
    text += std::to_string(n);
    return text;
}

}  // namespace toolkit
