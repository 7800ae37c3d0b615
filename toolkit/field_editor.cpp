#include "toolkit/field_editor.h"

#include <algorithm>

#include "toolkit/dialog_keys.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {
constexpr int kInsertBit = 7;  // of the BIOS shift flags
constexpr uint8_t kBlockCursorStart = 0, kLineCursorStart = 6, kCursorEnd = 7;
}  // namespace

bool FieldEditor::Begin(int id, int mode) {
    active_ = false;
    handedBack_ = false;
    handBackMode_ = 0;
    const WindowRecord* w = tk_.window.TopWindow();
    const int slot = tk_.controls.LookUpEditFieldSlot(id);
    if (!w || slot == 0) return false;
    const EditFieldRecord& f = tk_.controls.EditFieldTable[slot];
    slot_ = slot;
    row_ = w->Top + f.Row - 1;
    col_ = w->Left + f.Col - 1;
    fore_ = f.Fore;
    back_ = f.Back;
    visible_ = std::max<int>(1, f.VisibleLength);
    max_ = std::clamp<int>(f.MaxLength, 0, kEditFieldTextLength);
    mode_ = mode;
    original_ = f.Text;
    if (mode == kEditMemoLine) {
        // A memo line holds any byte, zero bytes of a scrambled line too:
        // its value is its whole length, and its terminator lies past it.
        original_.resize(std::min(original_.size(), static_cast<size_t>(max_)));
    } else if (auto zero = original_.find('\0'); zero != std::string::npos) {
        original_.resize(zero);
    }
    value_ = original_.substr(0, static_cast<size_t>(max_));
    active_ = true;

    tk_.shared.InsertMode = tk_.general.IsShiftFlagSet(kInsertBit);
    // A value that fills the field shows its end and one blank cell.
    first_ = Length() >= visible_ ? Length() - visible_ + 2 : 1;
    offset_ = 0;
    Draw();
    return true;
}

void FieldEditor::SetOffset(int offset) {
    if (!active_) return;
    const int limit = std::min(Length(), max_) + 1;  // furthest value index
    offset_ = std::clamp(offset, 0, std::max(0, std::min(visible_ - 1, limit - first_)));
}

void FieldEditor::PlaceTextCursor() {
    tk_.console.Locate(row_, col_ + offset_);
}

void FieldEditor::StartPass() {
    if (!active_) return;
    tk_.shared.InsertMode = tk_.general.IsShiftFlagSet(kInsertBit);
    PlaceTextCursor();
    tk_.machine.screen().setCursorLines(
        tk_.shared.InsertMode ? kBlockCursorStart : kLineCursorStart, kCursorEnd);
}

bool FieldEditor::IsEditingKey(const std::string& key) {
    using namespace platform::scan;
    if (keys::IsExtended(key)) {
        switch (static_cast<uint8_t>(key[1])) {
        case Left:
        case Right:
        case Home:
        case End:
        case Del:
        case CtrlEnd:
        case Ins:
        case PgUp:
        case PgDn: return true;
        default: return false;
        }
    }
    const int c = keys::CharCode(key);
    return c == keys::kBackspace || c >= 32;
}

bool FieldEditor::Draw() {
    std::string shown = mode_ == kEditPassword ? std::string(value_.size(), '*') : value_;
    shown.append(static_cast<size_t>(visible_), ' ');
    const size_t from = static_cast<size_t>(std::max(0, first_ - 1));
    shown = from < shown.size() ? shown.substr(from, static_cast<size_t>(visible_)) : std::string();
    shown.resize(static_cast<size_t>(visible_), ' ');
    tk_.window.PutScreenText(row_, col_, shown, fore_, back_);
    if (mode_ != kEditNormal) return MemoLineTest();
    return true;
}

// A line whose 68th character was just taken by typing goes back to the
// memo editor when it holds a blank before that column; the mode handed
// back is the length of the word that no longer fits. A line that is only
// drawn or passed over stays as it is, however full it is.
bool FieldEditor::MemoLineTest() {
    std::string padded = value_;
    if (padded.size() < kMemoLineColumn) padded.resize(kMemoLineColumn, ' ');
    if (typing_ && padded[kMemoLineColumn - 1] != ' ') {
        const size_t blank = padded.rfind(' ', kMemoLineColumn - 1);
        if (blank != std::string::npos) {
            StoreValue();
            handedBack_ = true;
            handBackMode_ = kMemoLineColumn - static_cast<int>(blank + 1);
            return false;
        }
    }
    if (offset_ >= kMemoLineColumn) offset_ = kMemoLineColumn - 1;
    return true;
}

void FieldEditor::MoveRight() {
    const int next = CursorIndex() + 1;
    if (next > Length() + 1 || next > max_ + 1) return;
    if (offset_ + 1 >= visible_) {
        ++first_;
        Draw();
        return;
    }
    ++offset_;
    if (mode_ == kEditMemoLine && offset_ >= kMemoLineColumn) MemoLineTest();
}

void FieldEditor::MoveLeft() {
    int position = offset_ - 1;
    PlaceTextCursor();
    tk_.controls.SkipDateSeparator(position, -1);
    if (position < 0) {
        offset_ = 0;
        if (first_ > 1) {
            --first_;
            Draw();
        }
        return;
    }
    offset_ = position;
}

void FieldEditor::GoToEnd() {
    if (Length() >= visible_) {
        offset_ = visible_ - 1;
        first_ = Length() - visible_ + 2;
    } else {
        first_ = 1;
        offset_ = Length();
    }
    if (!Draw()) return;
    if (mode_ != kEditNormal && offset_ >= kMemoLineColumn) offset_ = kMemoLineColumn - 1;
}

void FieldEditor::Backspace() {
    const int index = CursorIndex();
    if (index > 1) {
        if (index - 2 < Length()) value_.erase(static_cast<size_t>(index - 2), 1);
        if (offset_ == 0 || (offset_ == 1 && first_ > 1)) {
            if (first_ > 1) --first_;
        } else {
            --offset_;
        }
    }
    tk_.shared.MemoChanged = true;
    Draw();
}

void FieldEditor::TypeCharacter(char c) {
    struct Typing {
        bool& flag;
        explicit Typing(bool& f) : flag(f) { flag = true; }
        ~Typing() { flag = false; }
    } typing(typing_);
    const int index = CursorIndex();
    if (tk_.shared.InsertMode) {
        tk_.shared.MemoChanged = true;
        // A blank at the last allowed position is pushed along past it.
        const bool room =
            Length() < max_ ||
            (max_ > 0 && static_cast<uint8_t>(value_[static_cast<size_t>(max_ - 1)]) < 33);
        if (!room || index > Length() + 1) {
            tk_.machine.beep();
            return;
        }
        value_.insert(static_cast<size_t>(index - 1), 1, c);
        if (!Draw()) return;
        MoveRight();
        return;
    }
    if (index <= Length()) {
        value_[static_cast<size_t>(index - 1)] = c;
    } else if (index == Length() + 1 && Length() < max_) {
        value_.push_back(c);
    } else {
        return;  // a full value takes nothing in overwrite mode
    }
    tk_.window.PutScreenText(row_, col_ + offset_, std::string(1, mode_ == kEditPassword ? '*' : c),
                             fore_, back_);
    if (mode_ != kEditPassword) tk_.shared.MemoChanged = true;
    MoveRight();
}

int FieldEditor::HandleKey(const std::string& key) {
    using namespace platform::scan;
    if (!active_ || handedBack_) return 0;
    if (keys::IsExtended(key)) {
        switch (static_cast<uint8_t>(key[1])) {
        case Right: MoveRight(); break;
        case Left: MoveLeft(); break;
        case Home:
            first_ = 1;
            offset_ = 0;
            Draw();
            break;
        case End: GoToEnd(); break;
        case Del:
            if (CursorIndex() <= Length()) value_.erase(static_cast<size_t>(CursorIndex() - 1), 1);
            tk_.shared.MemoChanged = true;
            Draw();
            break;
        case CtrlEnd:
            if (CursorIndex() - 1 < Length()) value_.resize(static_cast<size_t>(CursorIndex() - 1));
            tk_.shared.MemoChanged = true;
            Draw();
            break;
        case Ins:
            // The keyboard has switched its Insert state already.
            tk_.shared.InsertMode = tk_.general.IsShiftFlagSet(kInsertBit);
            return 21;
        default:  // PgUp and PgDn do nothing in a field
            break;
        }
        return 0;
    }
    const int c = keys::CharCode(key);
    if (c == keys::kBackspace) {
        Backspace();
    } else if (c >= 32) {
        TypeCharacter(static_cast<char>(c));
    }
    return 0;
}

void FieldEditor::EndPass() {
    if (!active_ || handedBack_) return;
    PlaceTextCursor();
    int position = offset_;
    tk_.controls.SkipDateSeparator(position, +1);
    if (position == offset_) return;
    if (position < visible_) {
        offset_ = position;
        return;
    }
    // A separator in the last visible cell: the view moves on instead of the
    // cursor leaving the field.
    const int next = CursorIndex() + 1;
    if (next <= Length() + 1 && next <= max_ + 1) {
        ++first_;
        Draw();
    }
}

void FieldEditor::StoreValue() {
    // A field whose value reads as it did keeps its text as it was, bytes
    // after the terminator included.
    if (value_ == original_) return;
    EditFieldRecord& f = tk_.controls.EditFieldTable[slot_];
    std::string text = value_;
    if (mode_ == kEditMemoLine && text.size() < static_cast<size_t>(max_))
        text.resize(static_cast<size_t>(max_), ' ');  // the terminator past the line's bytes
    text += '\0';
    text.resize(kEditFieldTextLength, ' ');
    f.Text = text;
    original_ = value_;
}

void FieldEditor::Finish() {
    if (!active_) return;
    StoreValue();
    platform::Screen& s = tk_.machine.screen();
    s.setCursorLines(kLineCursorStart, kCursorEnd);
    s.setCursorVisible(false);
    active_ = false;
}

}  // namespace toolkit
