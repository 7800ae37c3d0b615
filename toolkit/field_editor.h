#pragma once
// Editing of the focused edit field while the event loop waits: a one-line
// editor over the field's value with a horizontally scrolling view, insert and
// overwrite typing by the keyboard's Insert state, date and time separators
// that the cursor steps over, asterisks in password mode, and the hand-back of
// a memo line whose 68th column fills by typing, so that the memo editor can
// carry the last word to the next line. A memo line's value is all of its
// bytes up to the maximum length, zero bytes included.

#include <string>

namespace toolkit {

class Toolkit;

// Editing modes (the mode argument of RunWindowEvents).
constexpr int kEditNormal = 0;
constexpr int kEditPassword = 99;
constexpr int kEditMemoLine = -1;
// The column a memo line may fill before it is handed back.
constexpr int kMemoLineColumn = 68;

class FieldEditor {
public:
    explicit FieldEditor(Toolkit& tk) : tk_(tk) {}

    // Takes up the field with this id in the top window and draws it; false
    // (and nothing taken up) when the top window has no such field.
    bool Begin(int id, int mode);
    bool Active() const { return active_; }
    // Puts the cursor on a cell of the visible part, as far as the value and
    // the maximum length let it go.
    void SetOffset(int offset);
    // Start of a pass of the waiting loop: the Insert state is read again and
    // the text cursor shown on the cursor cell in its insert or overwrite shape.
    void StartPass();
    // Keys the editor takes while a field has the focus.
    static bool IsEditingKey(const std::string& key);
    // Handles an editing key; gives the event it sets (21 for Ins), else 0.
    int HandleKey(const std::string& key);
    // End of a pass: the cursor steps over a separator it stands on.
    void EndPass();
    // The memo line was handed back: the call returns with this mode.
    bool HandedBack() const { return handedBack_; }
    int HandBackMode() const { return handBackMode_; }
    // End of the call: the value goes back into the field, the text cursor is
    // hidden and given its normal shape. The editor lets the field go.
    void Finish();
    // Lets the field go after a hand-back (the value is stored already).
    void Release() { active_ = false; }

    int Offset() const { return offset_; }
    int FirstVisible() const { return first_; }
    const std::string& Value() const { return value_; }

private:
    bool Draw();  // false when the draw handed the memo line back
    bool MemoLineTest();
    void StoreValue();
    void MoveRight();
    void MoveLeft();
    void GoToEnd();
    void Backspace();
    void TypeCharacter(char c);
    void PlaceTextCursor();
    int Length() const { return static_cast<int>(value_.size()); }
    int CursorIndex() const { return first_ + offset_; }  // value index, from 1

    Toolkit& tk_;
    bool active_ = false;
    int slot_ = 0;
    int row_ = 0, col_ = 0;  // screen cell of the field's first character
    int fore_ = 0, back_ = 0;
    int visible_ = 1, max_ = 0;
    int mode_ = kEditNormal;
    std::string value_;
    std::string original_;  // the field's text up to its terminator, as taken up
    int first_ = 1;         // value index shown in the first cell
    int offset_ = 0;        // the cursor's cell within the visible part
    bool handedBack_ = false;
    int handBackMode_ = 0;
    bool typing_ = false;  // a typed character is being put in
};

}  // namespace toolkit
