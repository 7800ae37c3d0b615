#pragma once
// Screen pieces the address dialogs share: places in the top window, the
// fourteen labelled fields of the address forms, and the red boxes of
// refusals and short notices.

#include <array>
#include <string>

#include "addressbook/address_file.h"
#include "toolkit/window.h"
#include "toolkit/window_types.h"

namespace toolkit {
class Toolkit;
}

namespace addressbook {

using toolkit::WriteAt;
// The screen row and column of a place in the top window's interior.
int ScreenRowOf(toolkit::Toolkit& tk, int row);
int ScreenColumnOf(toolkit::Toolkit& tk, int column);

// One field of a fourteen-field form: its window row, its label, and its
// visible and maximum lengths.
struct FormField {
    int row = 0;
    std::string_view label;
    int visibleLength = 0, maxLength = 0;
};
using FormLayout = std::array<FormField, ADDRESS_FIELD_COUNT>;

inline constexpr int kFormLabelColumn = 2;
inline constexpr int kFormTextColumn = 17;

// How the fields of a form look.
enum class FieldLook {
    Window,  // the window's colours (the search form)
    Strips,  // the entry and change forms: fields 2 to 14 on painted strips,
             // all fourteen drawn black on white (white on black in monochrome)
};

// Adds labels and edit fields 1 to 14 with their first texts. With strips,
// each field but the first is painted over in the strip attribute: as many
// blanks as the field shows (blankStrips), or its text and one blank.
void AddFormFields(toolkit::Toolkit& tk, const FormLayout& layout,
                   const std::array<std::string, ADDRESS_FIELD_COUNT>& texts, FieldLook look,
                   bool blankStrips);

// The fourteen field texts of the top window's form.
std::array<std::string, ADDRESS_FIELD_COUNT> FormFieldTexts(toolkit::Toolkit& tk);

// The error tones and a red box with one button "OK", its text centred.
void ShowRefusal(toolkit::Toolkit& tk, const std::string& text, toolkit::Rect interior);

// A short notice: red, centred, rows 18 to 22, columns 22 to 57, the one
// button "Ok"; the button chosen.
int ShowOkMessage(toolkit::Toolkit& tk, const std::string& text);

// The notice that the entry at a held record number is another one now
// (another user sorted the file or removed entries); what was not done is
// its last line.
void ShowEntryMovedNotice(toolkit::Toolkit& tk, const std::string& notDone);

}  // namespace addressbook
