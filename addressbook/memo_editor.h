#pragma once
// The memo editor: the fourteen lines of an address entry's memo as
// fourteen edit fields under the entry's name, with word wrap, line
// deletion and insertion, erasing, saving, printing, export to a text file
// and scrambling. On leaving it saves, frees or leaves the memo as its
// rules say.

#include <cstdint>
#include <string>
#include <vector>

#include "addressbook/address_file.h"
#include "addressbook/memo_text.h"

namespace toolkit {
class Toolkit;
}

namespace addressbook {

// What the editor works on besides the entry: the files, and the program's
// own files, which the memo export refuses to append to.
struct MemoEditorFiles {
    std::string addressPath;
    std::string memoPath;
    std::vector<std::string> ownFiles;
};

// Runs the editor over entry, the address entry at recordNumber. freed is
// set when a memo record was freed (never cleared here); menuChosen is
// cleared when the editor opens and set when it ended because a menu choice
// is pending.
void EditMemo(toolkit::Toolkit& tk, AddressRecord& entry, int32_t recordNumber,
              const MemoEditorFiles& files, bool& freed, bool& menuChosen);

// ---- The line operations, on the lines array (line 1 is lines[0]) ----

// Ctrl-D: the lines below the focused one move up; line 14 ends blank.
void DeleteMemoLine(MemoLines& lines, int focused);
// Ctrl-Y: a blank line at the focus, the lines below move down; false (and
// nothing moves) when line 14 is not blank or is the focused line.
bool InsertMemoLine(MemoLines& lines, int focused);
// Whether the last n characters of the line are blanks (also for n = 0).
bool HasRoomAtLineEnd(const std::string& line, int n);

// The last word of a line after its trailing blanks are cut: its length
// counting the blank that goes with it, the position (from 1) of the blank
// before it (0 when the line is one word), and the word followed by one
// blank. The line comes back without its trailing blanks.
struct LastWord {
    int length = 0;
    int blank = 0;
    std::string word;
};
LastWord SplitLastWord(std::string& line);

// The word wrap after a memo line's last column filled: moves the last
// word of line focused (from 1) to the next line, pushing words further
// down as room needs, and every line that a move filled in turn. mode is
// the length of the word that no longer fitted. Returns false when no room
// was found down to line 14: that line then keeps its first 67 characters.
// focused and cursor come back where typing goes on.
bool WrapMemoLines(MemoLines& lines, int& focused, int mode, int& cursor);

}  // namespace addressbook
