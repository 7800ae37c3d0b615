// Scrambling a memo with a password and the memo's text block.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/memo_text.h"

namespace {

using addressbook::MemoLines;
using addressbook::PasswordKey;
using addressbook::ScrambleText;

// Takes the text by value because ScrambleText changes it in place, so the caller's string stays
// usable for comparison. The same call both scrambles and restores.
std::string Scrambled(std::string text, const std::string& password) {
    ScrambleText(text, PasswordKey(password));
    return text;
}

TEST(Scrambling, TheSamePasswordTwiceGivesTheOriginal) {
    // The explicit length of 21 keeps the zero byte, where a plain literal would end; 21 + 47
    // blanks make 68 characters, as long as the full line in the block test below.
    const std::string line = std::string("Call Anna \x00 at \xFF noon", 21) + std::string(47, ' ');
    const std::vector<std::pair<std::string, std::string>> passwords = {
        {"secret", "SECRET"},
        {"   ", "   "},  // blanks alone are a key
        {std::string(40, 'z'), std::string(40, 'Z')},
        {"x", "X"},
    };
    // The second password of a pair differs at most in case, so restoring the line also proves
    // that the key ignores case.
    for (const auto& [first, second] : passwords) {
        const std::string once = Scrambled(line, first);
        EXPECT_NE(once, line) << first;
        EXPECT_EQ(once.size(), line.size());
        EXPECT_EQ(Scrambled(once, second), line) << first;
        // A wrong password scrambles further; the same wrong one again undoes it.
        const std::string wrong = Scrambled(once, "wrong");
        // The mask cancels out over two passes, leaving the line XORed with both keys, which gives
        // the line back only where the keys agree.
        EXPECT_NE(wrong, line);
        EXPECT_EQ(Scrambled(wrong, "WRONG"), once);
    }
}

TEST(Scrambling, KnownBytes) {
    // "Hi!" under the key "AB" (typed "Ab") and the mask A5h:
    // 48h ^ 41h ^ A5h, 69h ^ 42h ^ A5h, 21h ^ 41h ^ A5h.
    EXPECT_EQ(Scrambled("Hi!", "Ab"), "\xAC\x8E\xC5");
    // The key starts again with every text, so equal lines scramble alike.
    EXPECT_EQ(Scrambled("Hi!", "Ab"), Scrambled("Hi!", "aB"));
}

TEST(Scrambling, AnEmptyKeyOrTextChangesNothing) {
    EXPECT_EQ(Scrambled("Memo", ""), "Memo");
    EXPECT_EQ(Scrambled("", "key"), "");
    // A key is cut to 40 characters, so 45 typed letters give the same key as the first 40.
    EXPECT_EQ(PasswordKey(std::string(45, 'a')), std::string(40, 'A'));
}

TEST(MemoBlock, ExportAndPrintoutRows) {
    MemoLines lines = addressbook::BlankMemoLines();
    lines[0] = addressbook::FitMemoLine(std::string("first \x00\xFF", 8));
    lines[13] = std::string(68, 'z');
    const std::string name = "Berg" + std::string(31, ' ');
    const std::string rule = std::string(72, '-') + "  ";
    // Splits at CR LF and keeps empty rows, so indexes match row positions. The last row must end
    // in CR LF too, or the loop would not stop there.
    auto rows = [](const std::string& block) {
        std::vector<std::string> out;
        for (size_t at = 0; at < block.size();) {
            const size_t end = block.find("\r\n", at);
            out.push_back(block.substr(at, end - at));
            at = end + 2;
        }
        return out;
    };
    // The trailing blanks of the first name are dropped before the joining blank, while the padded
    // last name keeps its width.
    const std::vector<std::string> exported = rows(addressbook::MemoTextBlock(
        addressbook::MemoBlockKind::Export, "Anna   ", name, "Thursday March 05, 2026", lines));
    const std::vector<std::string> printed = rows(addressbook::MemoTextBlock(
        addressbook::MemoBlockKind::Printout, "Anna", name, "Thursday March 05, 2026", lines));
    // 7 heading rows, 14 memo lines and 3 closing rows make 24, so memo line n stands at index 7 +
    // n.
    ASSERT_EQ(exported.size(), 24u);
    ASSERT_EQ(printed.size(), 24u);
    const std::vector<std::string> head = {rule, "                             MEMO NORVANE 4.1",
                                           " ", "Anna " + name, "Thursday March 05, 2026", rule,
                                           " "};
    for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(exported[i], head[i]) << "row " << i + 1;
    EXPECT_EQ(exported[7], lines[0]);
    EXPECT_EQ(exported[20], lines[13]);
    EXPECT_EQ(exported[21], " ");
    EXPECT_EQ(exported[22], rule);
    EXPECT_EQ(exported[23], " ");
    // Spacer rows hold one blank in an export but are empty in a printout.
    for (size_t i : {2u, 6u, 21u}) EXPECT_EQ(printed[i], "") << "row " << i + 1;
    EXPECT_EQ(printed[3], exported[3]);
    EXPECT_EQ(printed[7], lines[0]);
    // A form feed takes the place of the export's last blank row and ends the printed page.
    EXPECT_EQ(printed[23], "\x0C");
}

}  // namespace
