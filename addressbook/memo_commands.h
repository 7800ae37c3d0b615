#pragma once
// Three commands of the memo editor over the memo text in memory:
// scrambling the lines with a password, appending the memo as a text block
// to a file the user names, and printing the block on LPT1. None of them
// writes the memo file.

#include <string>
#include <vector>

#include "addressbook/address_file.h"
#include "addressbook/memo_text.h"

namespace toolkit {
class Toolkit;
}

namespace addressbook {

// A help window of the memo editor (rows 4 to 22, columns 4 to 76, light
// cyan) with its title and text rows, until a key or a click.
void ShowMemoHelpWindow(toolkit::Toolkit& tk, const std::string& title,
                        const std::vector<std::string>& rows);

// Asks the password (shown as asterisks) and scrambles each of the 14 lines
// with it, all 68 bytes of every line; true when it did. Cancelled, or left
// with an empty password, nothing changes.
bool ScrambleMemoWithPassword(toolkit::Toolkit& tk, MemoLines& lines);
// The "Help Encrypt" window, until a key or a click.
void ShowScrambleHelp(toolkit::Toolkit& tk);

// Appends the memo's text block to the file the user names (offered:
// NRVMEMO.ASC in the current directory). A name that cannot be opened or
// written, or that is one of ownFiles, is answered with the error tones and
// the name dialog again. Nothing for a blank memo but a notice.
void ExportMemo(toolkit::Toolkit& tk, const AddressRecord& entry, const MemoLines& lines,
                const std::vector<std::string>& ownFiles);

// Prints the memo's text block on printer 1; a printer that is not ready is
// reported before anything is printed. A failure while printing is a
// run-time failure.
void PrintMemo(toolkit::Toolkit& tk, const AddressRecord& entry, const MemoLines& lines);

}  // namespace addressbook
