#pragma once
// Small dialogs several commands share: the question whether a missing file
// is to be created, the paging prompt of the menu reports, the end-of-file
// notice of the diary lists, the one-second "Input OK" flash, the choice
// loop of windows holding their own buttons, the event loop of the 14-field
// address forms, and the special-character chooser with the insertion of the
// chosen character.

#include <string>
#include <vector>

#include "toolkit/window_types.h"

namespace toolkit {
class Toolkit;
}

namespace core {

// Buttons of the address forms (placed by the form); its edit fields are 1 to 14.
inline constexpr int kFormOkButton = 11;
inline constexpr int kFormStopButton = 12;
inline constexpr int kFormFieldCount = 14;

// Number of special characters offered (codes 128 to 164, then 237).
inline constexpr int kSpecialCharacterCount = 38;

// The place of a command button ("< text >") whose caption starts at a row
// and column of the window interior.
inline toolkit::Rect CommandButtonPlace(int row, int column, const std::string& text) {
    return toolkit::Rect{row, column, row, column + static_cast<int>(text.size()) + 3};
}

// Asks in a red box whether the missing file (named by the part of the path
// after its last separator) is to be created. answer and result: 1 OK,
// 2 Not OK, 0 Esc or no box.
int AskCreateMissingFile(toolkit::Toolkit& tk, const std::string& path, int& answer);

// "Press < OK > for more.." with OK and STOP: status "99" on STOP; otherwise
// status is empty and the top window (the report's list) is cleared.
void AskForMorePage(toolkit::Toolkit& tk, std::string& status);

// "End of file.." with OK; the notice box's result.
int ShowEndOfFile(toolkit::Toolkit& tk);

// "Input OK" in a small green window for one second (counted across
// midnight); keys typed meanwhile stay in the keyboard buffer.
void FlashInputOk(toolkit::Toolkit& tk);

// Runs the events of the top window, whose buttons are numbered 1 to 3,
// until a choice: choice starts at 1 and moves with Tab/Right and Left over
// three buttons; a click on button 1, 2 or 3 takes that one; Enter, Esc, a
// click on another window or a menu choice end with the current one.
void WaitForButtonChoice(toolkit::Toolkit& tk, int& choice);

// Runs the events of an address form until "Input OK" or a way out. button
// and field hold the focus (button 11 or 12 with field 0, or field 1 to 14
// with button 0), in and out; stop is only ever set (the caller clears it).
// Returns the last event code.
int RunFormDialog(toolkit::Toolkit& tk, int& button, int& field, bool& stop);

// Puts a text into the edit field of the top window with that id (nothing
// when there is none): ended by a NUL, cut and blank-padded to the field's
// stored length.
void StoreFieldText(toolkit::Toolkit& tk, int field, const std::string& text);

// The 38 lines of the chooser, each 100 characters: "130 82 " and the
// character, blank padded.
std::vector<std::string> SpecialCharacterLines();

// The list of special characters. index := the line picked, 0 when the list
// was cancelled; chosen := the picked line without its trailing blanks (its
// last character is the special character), unchanged on cancel. Returns index.
int ChooseSpecialCharacter(toolkit::Toolkit& tk, int& index, std::string& chosen);

// Puts the last character of the chosen line into the text at the 0-based
// cursor position: inserted before the character there when insert is
// set, over it otherwise; appended when the cursor is at or past the end.
void InsertCharacterAtCursor(std::string& text, int cursor, bool insert,
                             const std::string& chosen);

// Control-A in an edit field of the top window: the chooser, then the
// character chosen into the field's text at the 0-based cursor, inserted or
// over the one there by InsertMode. Nothing when the window has no such field.
void InsertSpecialCharacter(toolkit::Toolkit& tk, int field, int cursor);

}  // namespace core
