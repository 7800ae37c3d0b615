#pragma once
// Small texts every floor writes the same way: trims, fixed widths, case
// and number forms.

#include <algorithm>
#include <string>
#include <string_view>

namespace toolkit {

// A blank-padded table text without its trailing blanks, as a view of it.
inline std::string_view TrimmedView(std::string_view text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// A blank-padded table text without its trailing blanks.
inline std::string Trimmed(std::string_view text) { return std::string(TrimmedView(text)); }

// A text without its leading blanks.
inline std::string LeftTrimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    return std::string(first == std::string_view::npos ? std::string_view{} : text.substr(first));
}

// The text blank-padded or cut to exactly the width: what a fixed-width
// field of a record holds.
inline std::string FitText(std::string_view text, int width) {
    const size_t w = static_cast<size_t>(std::max(width, 0));
    std::string out(text.substr(0, w));
    out.resize(w, ' ');
    return out;
}

// a-z folded to A-Z; nothing else changes.
inline std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Whether the text, a-z folded to A-Z, holds `upper` (folded already)
// anywhere. A text of a record's field is folded without a copy on the heap.
inline bool ContainsUpperCased(std::string_view text, std::string_view upper) {
    char folded[64];
    if (text.size() > sizeof folded) return UpperCase(text).find(upper) != std::string::npos;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        folded[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return std::string_view(folded, text.size()).find(upper) != std::string_view::npos;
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
