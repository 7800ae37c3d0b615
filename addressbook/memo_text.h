#pragma once
// The text of a memo: fourteen lines of 68 bytes (any byte values, for a
// scrambled memo), the scrambling with a password, and the text block that
// the memo export appends to a file and the memo print sends to the printer.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace addressbook {

inline constexpr int MEMO_LINE_COUNT = 14;
inline constexpr size_t MEMO_LINE_WIDTH = 68;

// Line 1 first, each exactly MEMO_LINE_WIDTH bytes.
using MemoLines = std::array<std::string, MEMO_LINE_COUNT>;

// Fourteen lines of blanks.
MemoLines BlankMemoLines();
// The text cut or padded with blanks to a line's width.
std::string FitMemoLine(std::string_view text);
// Whether every line is blanks only.
bool IsMemoBlank(const MemoLines& lines);

// The byte every scrambled byte is combined with beside its key byte. It
// never changes: memos scrambled under it come back only under it.
inline constexpr uint8_t SCRAMBLE_MASK = 0xA5;
// The most characters a password holds.
inline constexpr size_t PASSWORD_LENGTH = 40;

// Byte j becomes byte j XOR key byte (j modulo the key's length) XOR the
// mask; the same key again gives the text back. An empty text or key leaves
// the text as it is.
void ScrambleText(std::string& text, std::string_view key);
// The key of a password: as typed (blanks included), a to z upper-cased.
std::string PasswordKey(std::string_view password);

// The memo's text block: the rule, the heading, the entry's name
// (FirstName without trailing blanks, a blank, Name as stored), the date in
// words, the rule, the fourteen lines as they stand and the closing rule,
// each row ended by CR LF. The export's spacer rows hold one blank and its
// block ends with one; the printout's spacer rows are empty and it ends
// with a form feed.
enum class MemoBlockKind { Export, Printout };
std::string MemoTextBlock(MemoBlockKind kind, std::string_view firstName, std::string_view name,
                          std::string_view longDate, const MemoLines& lines);

}  // namespace addressbook
