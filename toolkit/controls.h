#pragma once
// The controls of a dialog window: command buttons, check boxes, option
// buttons, invisible hot areas and scroll bars in ButtonTable, single-line
// edit fields in EditFieldTable. Every control belongs to the window that
// was on top when it was added, and the operations here see only the
// controls of the top window. Tables are indexed from 1; element 0 is unused.

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/window_types.h"

namespace toolkit {

class Toolkit;

constexpr int kButtonSlots = 50;
constexpr int kEditFieldSlots = 20;
constexpr int kButtonTextLength = 30;
constexpr int kEditFieldTextLength = 255;

// Command button states; check boxes and option buttons use off/on.
constexpr int kStateNormal = 1;
constexpr int kStateDefault = 2;
constexpr int kStatePressed = 3;
constexpr int kStateOff = 1;
constexpr int kStateOn = 2;

struct ButtonRecord {
    int16_t Id = -1;      // -1 in a free slot
    int16_t Window = -1;  // owning window's handle; -1 in a free slot
    std::string Text = std::string(kButtonTextLength, ' ');
    int16_t State = 0;
    int16_t Spare = 0;  // read by no operation
    int16_t Top = 0, Left = 0, Bottom = 0, Right = 0;  // relative to the window interior
    ButtonKind Kind{};                                 // 0 in a free slot
};

struct EditFieldRecord {
    int16_t Id = 0;  // 0 in a free slot
    int16_t Window = 0;
    // The value, a zero byte, blanks; a value of 255 characters has no zero byte.
    std::string Text = std::string(kEditFieldTextLength, ' ');
    int16_t Fore = 0, Back = 0;
    int16_t Row = 0, Col = 0;  // first cell, relative to the window interior
    int16_t VisibleLength = 0;
    int16_t MaxLength = 0;
};

class Controls {
public:
    explicit Controls(Toolkit& tk) : tk_(tk) {}

    // Buttons. For a scroll bar the state is clamped to its track, and the
    // caller's variable takes the clamped value.
    // The area is relative to the window interior.
    void AddButton(int id, int& state, const std::string& text, Rect area, ButtonKind kind);
    void AddButton(int id, const int& state, const std::string& text, Rect area, ButtonKind kind);
    void RemoveButton(int id);  // 0: every button of the top window
    void ChangeButtonState(int id, int state);
    void FlipButton(int id);
    int GetButtonState(int id) const;
    void DrawButton(int id);
    int GetScrollBarLength(int id) const;

    // Edit fields. With colours {0, 0} the window's frame colours are taken
    // and handed back in the caller's variable.
    void AddEditField(int id, const std::string& text, FieldPlace place, TextColours& colours);
    void AddEditField(int id, const std::string& text, FieldPlace place,
                      const TextColours& colours = {});
    void RemoveEditField(int id);  // 0: every field of the top window
    std::string GetEditFieldText(int id) const;

    // Slot of an id in the top window, 0 when there is none.
    int LookUpButtonSlot(int id) const;
    int LookUpEditFieldSlot(int id) const;

    // Steps an edit position once more over a "/" or ":" shown at the text
    // cursor (step +1) or left of it (step -1).
    void SkipDateSeparator(int& position, int step);

    // Frees every button and edit field (part of ResetWindowTables).
    void ResetControlTables();

    std::array<ButtonRecord, kButtonSlots + 1> ButtonTable{};
    int16_t ButtonCount = 0;
    std::array<EditFieldRecord, kEditFieldSlots + 1> EditFieldTable{};
    int16_t EditFieldCount = 0;

private:
    void EraseButton(int slot);
    void EraseEditField(int slot);
    void DeleteButtonSlot(int slot);
    void DeleteEditFieldSlot(int slot);

    Toolkit& tk_;
};

}  // namespace toolkit
