// Screen pieces of the address dialogs.

#include "addressbook/address_screen.h"

#include "core/message_box.h"
#include "core/shared_dialogs.h"
#include "toolkit/toolkit.h"

namespace addressbook {

// Turns places in the top window into screen places, fills an address form with labels, edit
// fields and painted strips, and shows red message boxes. The form functions work on whichever
// window is on top, so a caller pushes its window first and collects the texts before popping it.
// Labels are written by window row and column, while strips go straight to the screen and need the
// converted position. The two conversions return their argument unchanged when no window is open.
int ScreenRowOf(toolkit::Toolkit& tk, int row) {
    const toolkit::WindowRecord* w = tk.window.TopWindow();
    return w ? w->Top + row - 1 : row;
}

// Window columns count from 1: with Left at 14, column 17 is screen column 30.
int ScreenColumnOf(toolkit::Toolkit& tk, int column) {
    const toolkit::WindowRecord* w = tk.window.TopWindow();
    return w ? w->Left + column - 1 : column;
}

// The control number of each field is its field number, which is what lets FormFieldTexts and the
// focus handling address fields by 1 to 14. An empty text array gives an empty form.
void AddFormFields(toolkit::Toolkit& tk, const FormLayout& layout,
                   const std::array<std::string, ADDRESS_FIELD_COUNT>& texts, FieldLook look,
                   bool blankStrips) {
    const bool colour = tk.shared.ColourScreen == -1;
    const toolkit::TextColours fieldColours = colour ? toolkit::TextColours{0, 15}
                                                     : toolkit::TextColours{15, 0};
    const int stripAttribute = colour ? 0x70 : 0x0F;
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) {
        const FormField& f = layout[static_cast<size_t>(k - 1)];
        const std::string& text = texts[static_cast<size_t>(k - 1)];
        WriteAt(tk, f.row, kFormLabelColumn, std::string(f.label));
        tk.controls.AddEditField(k, text,
                                 toolkit::FieldPlace{f.row, kFormTextColumn, f.visibleLength,
                                                     f.maxLength});
        if (look != FieldLook::Strips) continue;
        if (k >= 2) {
            // In the entry and change layouts the visible length is one more than the maximum, so
            // a text of 20 characters and its blank cover all 21 columns.
            const std::string strip = blankStrips
                                          ? std::string(static_cast<size_t>(f.visibleLength), ' ')
                                          : text + " ";
            tk.screen.WriteScreenText(ScreenRowOf(tk, f.row), ScreenColumnOf(tk, kFormTextColumn),
                                      strip, stripAttribute);
        }
        // The slot is a place in the control table, not the field number; 0 means that the field
        // has none, and its colours are then left alone.
        if (const int slot = tk.controls.LookUpEditFieldSlot(k)) {
            toolkit::EditFieldRecord& r = tk.controls.EditFieldTable[static_cast<size_t>(slot)];
            r.Fore = static_cast<int16_t>(fieldColours.fore);
            r.Back = static_cast<int16_t>(fieldColours.back);
        }
    }
}

// Field 1 lands at index 0, the same shift the layouts and search conditions use.
std::array<std::string, ADDRESS_FIELD_COUNT> FormFieldTexts(toolkit::Toolkit& tk) {
    std::array<std::string, ADDRESS_FIELD_COUNT> texts;
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k)
        texts[static_cast<size_t>(k - 1)] = tk.controls.GetEditFieldText(k);
    return texts;
}

void ShowRefusal(toolkit::Toolkit& tk, const std::string& text, toolkit::Rect interior) {
    const toolkit::ColourSet red = core::GetSchemeWhiteOnRed(tk.shared);
    core::PlayErrorTones(tk);
    core::ShowMessageBox(tk, toolkit::TextMode::Centred, text, interior, red, "OK");
}

// Unlike ShowRefusal this plays no tones and has a fixed place.
int ShowOkMessage(toolkit::Toolkit& tk, const std::string& text) {
    return core::ShowMessageBox(tk, toolkit::TextMode::Centred, text, toolkit::Rect{18, 22, 22, 57},
                                core::GetSchemeWhiteOnRed(tk.shared), "Ok");
}

void ShowEntryMovedNotice(toolkit::Toolkit& tk, const std::string& notDone) {
    // The fixed text ends in a blank so that the caller's sentence can follow it directly.
    ShowRefusal(tk,
                "An other user/process has changed|the organization of the address-|"
                "file by either sorting or removal|of records.|"
                "The file-pointer currently refers to|a wrong record. " +
                    notDone,
                toolkit::Rect{9, 15, 18, 65});
}

}  // namespace addressbook
