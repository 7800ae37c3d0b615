/*
 * Builds, tests and scrambles memo text purely in memory. MemoTextBlock refits each line it is
 * given to 68 bytes, while ScrambleText changes its text in place and keeps its length.
 */
#include "addressbook/memo_text.h"

#include "toolkit/text.h"

namespace addressbook {

namespace {
const std::string kRule = std::string(72, '-') + "  ";
const std::string kHeading = "                             MEMO NORVANE 4.1";
}  // namespace

MemoLines BlankMemoLines() {
    MemoLines lines;
    lines.fill(std::string(MEMO_LINE_WIDTH, ' '));
    return lines;
}

std::string FitMemoLine(std::string_view text) {
    return toolkit::FitText(text, static_cast<int>(MEMO_LINE_WIDTH));
}

bool IsMemoBlank(const MemoLines& lines) {
    // Only the space character counts as blank, so a line of zero bytes makes the memo non-blank.
    for (const std::string& line : lines)
        if (line.find_first_not_of(' ') != std::string::npos) return false;
    return true;
}

void ScrambleText(std::string& text, std::string_view key) {
    // An empty key would make the modulo below divide by zero.
    if (text.empty() || key.empty()) return;
    // With key "K" (0x4B), "A" (0x41) becomes 0xAF, and a second pass gives 0x41 again.
    for (size_t j = 0; j < text.size(); ++j)
        text[j] = static_cast<char>(static_cast<uint8_t>(text[j]) ^
                                    static_cast<uint8_t>(key[j % key.size()]) ^ SCRAMBLE_MASK);
}

std::string PasswordKey(std::string_view password) {
    // Passwords that differ only after byte 40 give the same key.
    return toolkit::UpperCase(password.substr(0, PASSWORD_LENGTH));
}

std::string MemoTextBlock(MemoBlockKind kind, std::string_view firstName, std::string_view name,
                          std::string_view longDate, const MemoLines& lines) {
    const bool printout = kind == MemoBlockKind::Printout;
    const std::string spacer = printout ? "" : " ";
    std::string block;
    auto row = [&block](std::string_view text) {
        block += text;
        block += "\r\n";
    };
    const size_t end = firstName.find_last_not_of(' ');
    // An all-blank first name becomes empty, so its row starts with the separating blank.
    const std::string_view first =
        end == std::string_view::npos ? std::string_view() : firstName.substr(0, end + 1);
    row(kRule);
    row(kHeading);
    row(spacer);
    block += first;
    block += ' ';
    row(name);
    row(longDate);
    row(kRule);
    row(spacer);
    for (const std::string& line : lines) row(FitMemoLine(line));
    row(spacer);
    row(kRule);
    // The form feed is itself followed by CR LF.
    row(printout ? "\x0C" : " ");
    return block;
}

}  // namespace addressbook
