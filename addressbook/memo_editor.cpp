/*
 * Runs the memo editor as a loop: the toolkit handles typing in fourteen edit fields and hands
 * back either a word length to wrap or an event code to act on. The text is held twice, in lines_
 * and in the fields, so a command that needs it copies the fields into lines_, works there and
 * loads any change back. Opening first finishes an interrupted packing and rereads the entry,
 * because the memo is found through the entry's link. Leaving decides from the changed flag,
 * blankness and ownership whether the memo is saved, freed or left as it is. The line operations
 * at the end work on the array alone.
 */
#include "addressbook/memo_editor.h"

#include <array>

#include "addressbook/address_screen.h"
#include "addressbook/memo_commands.h"
#include "addressbook/memo_file.h"
#include "core/device_services.h"
#include "core/file_services.h"
#include "core/message_box.h"
#include "core/shared_dialogs.h"
#include "toolkit/toolkit.h"

namespace addressbook {

namespace {

using toolkit::Rect;
using toolkit::TextMode;

// Held as int so that differences such as kWidth - mode are signed arithmetic, without a size_t
// wrapping round.
constexpr int kWidth = static_cast<int>(MEMO_LINE_WIDTH);
constexpr int kLastLine = MEMO_LINE_COUNT;
// Where the lines stand on the screen: line k at row k + 5, from column 6.
constexpr int kFirstLineRow = 6, kLineColumn = 6, kBandColumn = 5;

// The values are the ids given to AddButton. Build numbers its table of six by position plus one,
// so the table's order must follow kHelp to kErase; kEncrypt is added by itself.
enum Button : int {
    kHelp = 1,
    kSaveExit = 2,
    kCancelExit = 3,
    kPrint = 4,
    kExport = 5,
    kErase = 6,
    kEncrypt = 7,
};

const std::array<const char*, 18> kMemoHelp = {
    "     Text - Functions",
    " ",
    "     Control-A        shortened list of high ASCII-characters",
    "     Control-D        Remove text-line",
    "     Control-Y        Insert line",
    "     Control-End      Erase text until end of line",
    "     Home             Cursor to start of line",
    "     End              Cursor to end of line",
    "     Enter            Cursor to next line",
    " ",
    "     Memo-functions",
    " ",
    "     Control-P        Print Memo",
    "     Control-S        Store Memo and exit",
    "     Control-V        Encrypt/Decrypt Memo",
    "     Control-W        Erase Memo",
    "     Control-X        Export Memo to text-file",
    "     Escape           Stop without saving text changes",
};

// Lines count from 1: Line(lines, 14) is lines[13]. Nothing checks k here, and a k of 0 would
// become a huge index, so k must already lie in 1 to 14.
std::string& Line(MemoLines& lines, int k) { return lines[static_cast<size_t>(k - 1)]; }

// The line moved from k to the front of k + 1: k keeps what stands before
// its last word, k + 1 takes the word and is cut to the line's width.
void MoveWordToNextLine(MemoLines& lines, int k, const LastWord& w) {
    std::string& from = Line(lines, k);
    // blank counts from 1, so the cut keeps the blank itself: "ab cde" has blank 3 and leaves "ab
    // ". With blank 0, a line of one word, nothing is kept and line k turns blank.
    from = FitMemoLine(from.substr(0, static_cast<size_t>(w.blank)));
    std::string& to = Line(lines, k + 1);
    // The next line shifts right by the word and its blank. What falls off its end is blank,
    // because MoveLastWordDown tested that room before calling.
    to = FitMemoLine(w.word + to);
}

// The room the next line must have at its end for the last word of a line.
// A line of one word moves with its blank, so that the next line loses no
// character; one of the full width moves onto a blank line without it.
int RoomNeeded(const LastWord& w) {
    // length already counts the blank that follows the word: "ab cde" gives 4, the size of "cde ".
    if (w.blank > 0) return w.length;
    return std::min(w.length + 1, kWidth);
}

// Splits line k; true when its last word fits at the end of line k + 1 and
// was moved there. A blank line has no word to move.
bool MoveLastWordDown(MemoLines& lines, int k) {
    std::string text = Line(lines, k);
    const LastWord w = SplitLastWord(text);
    // SplitLastWord cut the trailing blanks, so the line is padded to full width again whether or
    // not its word moves. WrapMemoLines reads the last column by index and relies on that width.
    Line(lines, k) = FitMemoLine(text);
    if (w.length == 0 || !HasRoomAtLineEnd(Line(lines, k + 1), RoomNeeded(w))) return false;
    MoveWordToNextLine(lines, k, w);
    return true;
}

// One editing session. It keeps references to the caller's entry, files and result flags, so these
// must outlive it. Run is the one entry point; Leave follows only a successful Open and Build, as
// it takes down what Build put up.
class MemoEditor {
public:
    MemoEditor(toolkit::Toolkit& tk, AddressRecord& entry, int32_t recordNumber,
               const MemoEditorFiles& files, bool& freed, bool& menuChosen)
        : tk_(tk),
          entry_(entry),
          recordNumber_(recordNumber),
          files_(files),
          freed_(freed),
          menuChosen_(menuChosen) {}

    void Run();

private:
    bool Open();
    void Build();
    void Act(int code);
    void Leave();

    void Save();
    void Wrap(int mode);
    void InsertSpecialCharacter();
    void Focus(int line) { line_ = std::clamp(line, 1, kLastLine); }

    void CollectMemoLines();
    void LoadMemoLinesIntoFields();
    void ShowMemoLines();
    void Refresh() {
        LoadMemoLinesIntoFields();
        ShowMemoLines();
    }
    int Attribute(int colour, int mono) const { return tk_.shared.ColourScreen ? colour : mono; }
    // The pointer guard is a named object so that it lasts until the text is written.
    void Put(int row, int column, const std::string& text, int attribute) {
        toolkit::PointerHidden hidden(tk_.mouse);
        tk_.screen.WriteScreenText(row, column, text, attribute);
    }
    int AskSaveMemoChanges();

    toolkit::Toolkit& tk_;
    AddressRecord& entry_;
    const int32_t recordNumber_;
    const MemoEditorFiles& files_;
    bool& freed_;
    bool& menuChosen_;

    MemoLines lines_ = BlankMemoLines();
    int handle_ = 0;
    int line_ = 1;    // the focused line
    int cursor_ = 0;  // the cursor's offset in it
    bool done_ = false;
    // Set by SaveMemo when the entry on disk no longer owns this memo. Leave then neither asks,
    // saves nor frees.
    bool saveRefused_ = false;
};

// False means the editor does not start: the user declined to create a missing memo file, or the
// entry was refused. No window exists yet at that point, so Run returns without Leave.
bool MemoEditor::Open() {
    menuChosen_ = false;
    saveRefused_ = false;
    tk_.shared.MemoChanged = false;
    platform::Dos& dos = tk_.machine.dos();
    if (core::CountMatchingFiles(dos, files_.memoPath) == 0) {
        int answer = 0;
        if (core::AskCreateMissingFile(tk_, files_.memoPath, answer) != 1) return false;
    }
    // Must come before the entry is checked and the memo read: finishing a packing can rewrite the
    // links in the address file.
    RecoverMemoPacking(dos, files_.addressPath, files_.memoPath);
    // The entry as the file holds it now: after another user's sort or
    // removal the record number names someone else, and a packing may have
    // renumbered the link.
    if (!CheckAddressRecordUnchanged(tk_, entry_, files_.addressPath, recordNumber_))
        return false;
    // The check above replaced entry_ with the record read from disk, so this follows the current
    // link.
    lines_ = ReadMemoLines(dos, files_.memoPath, entry_);
    return true;
}

void MemoEditor::Build() {
    const int colourLine = Attribute(0x3F, 0x0F);
    tk_.mouse.HideMousePointer();
    handle_ = tk_.window.FindFreeWindowHandle();
    tk_.window.PushWindow(handle_, Rect{4, 4, 22, 76}, tk_.window.StandardColours(), 15,
                          toolkit::WindowOptions{false, true, false, false},
                          toolkit::FrameKind::Double, "");
    tk_.window.SetWindowCursor(1, 2);
    tk_.window.WriteInWindow(TextMode::PlainStay,
                             toolkit::Trimmed(entry_.Text(FirstName)) + " " + entry_.Text(Name));
    // The desktop's title row gives way to the editor's; it comes back on leaving.
    tk_.general.SaveScreenArea(2, 1, 2, 80, tk_.window.ScreenBuffers[10][1]);
    Put(2, 1, std::string(80, static_cast<char>(176)), Attribute(0x1B, 0x07));
    Put(2, 30, " Norvane 4.1 ", Attribute(0x30, 0x70));
    Put(25, 1, std::string(9, ' '), Attribute(0x30, 0x70));
    const int rule = Attribute(0x38, 0x0F);
    // Corner, dashes and title add up to 1 + 27 + 16 + 26 + 1 = 71 columns, the width of the bands
    // below; the closing rule gets there with 1 + 28 + 14 + 27 + 1.
    Put(5, 5,
        std::string(1, static_cast<char>(218)) + std::string(27, '-') + "begin memo-field" +
            std::string(26, '-') + std::string(1, static_cast<char>(191)),
        rule);
    for (int k = 1; k <= kLastLine; ++k) {
        tk_.controls.AddEditField(k, Line(lines_, k), {k + 2, 3, kWidth + 1, kWidth});
        const int slot = tk_.controls.LookUpEditFieldSlot(k);
        toolkit::EditFieldRecord& f = tk_.controls.EditFieldTable[static_cast<size_t>(slot)];
        // Fore 15 on Back 3, or on 0 in monochrome, is the same pair as the attributes 0x3F and
        // 0x0F used for drawing the lines. Change them together, or a field and its drawn text
        // differ in colour.
        f.Fore = 15;
        f.Back = static_cast<int16_t>(tk_.shared.ColourScreen ? 3 : 0);
        // The band covers columns 5 to 75 and would wipe the text in columns 6 to 73, so the lines
        // are drawn after the loop.
        Put(k + 5, kBandColumn, std::string(71, ' '), colourLine);
    }
    ShowMemoLines();
    Put(20, 5,
        std::string(1, static_cast<char>(192)) + std::string(28, '-') + "end memo-field" +
            std::string(27, '-') + std::string(1, static_cast<char>(217)),
        rule);
    static constexpr std::array<std::pair<int, const char*>, 6> buttons = {{
        {2, "Help "}, {11, "Save&Exit"}, {25, "Cancel&Exit"}, {41, "Print "}, {51, "Export"},
        {62, "Erase"},
    }};
    for (size_t b = 0; b < buttons.size(); ++b)
        tk_.controls.AddButton(static_cast<int>(b) + 1, toolkit::kStateNormal, buttons[b].second,
                               Rect{19, buttons[b].first, 19, buttons[b].first},
                               toolkit::ButtonKind::Command);
    tk_.controls.AddButton(kEncrypt, toolkit::kStateNormal, "De/Encrypt", Rect{0, 50, 0, 50},
                           toolkit::ButtonKind::Command);
    const int legend = Attribute(0x1A, 0x70);
    Put(21, 5, "Ctrl-F1     Ctrl-S         Escape       Ctrl-P     Ctrl-X     Ctrl-W", legend);
    Put(3, 67, " Ctrl-V ", legend);
    tk_.mouse.ShowMousePointer();
    line_ = 1;
    cursor_ = 0;
    core::ControlInsertFlag(tk_.machine, 0);
}

// Typing changes the fields, not lines_. A command must collect before it reads or edits lines_,
// or typed text is missing, and must call Refresh after an edit, or the next collect brings the
// old text back.
void MemoEditor::CollectMemoLines() {
    for (int k = 1; k <= kLastLine; ++k) {
        const int slot = tk_.controls.LookUpEditFieldSlot(k);
        // Slot 0 stands for no such field; the line then keeps the text it had.
        if (slot == 0) continue;
        // The field holds the line's bytes in full; its terminator lies past them.
        Line(lines_, k) = FitMemoLine(tk_.controls.EditFieldTable[static_cast<size_t>(slot)].Text);
    }
}

void MemoEditor::LoadMemoLinesIntoFields() {
    for (int k = 1; k <= kLastLine; ++k) core::StoreFieldText(tk_, k, Line(lines_, k));
}

void MemoEditor::ShowMemoLines() {
    const int attribute = Attribute(0x3F, 0x0F);
    for (int k = 1; k <= kLastLine; ++k)
        Put(kFirstLineRow + k - 1, kLineColumn, Line(lines_, k), attribute);
}

int MemoEditor::AskSaveMemoChanges() {
    return core::ShowMessageBox(tk_, TextMode::Centred,
                                "Memo has been changed.||Save changes to disk?",
                                Rect{15, 20, 20, 60}, core::GetSchemeWhiteOnRed(tk_.shared), "No",
                                "Yes");
}

// Ends the session even when SaveMemo refuses. Clearing the changed flag keeps Leave from asking
// about the same text again. A blank memo is written here too, and Leave then frees its record.
void MemoEditor::Save() {
    CollectMemoLines();
    SaveMemo(tk_, entry_, recordNumber_, files_.addressPath, files_.memoPath, lines_, saveRefused_);
    tk_.shared.MemoChanged = false;
    done_ = true;
}

void MemoEditor::Wrap(int mode) {
    CollectMemoLines();
    if (!WrapMemoLines(lines_, line_, mode, cursor_))
        ShowOkMessage(tk_, "No more space for moving| text.");
    // Needed after a failed wrap as well, since that cuts the last column of a line and may follow
    // moves already made.
    Refresh();
}

void MemoEditor::InsertSpecialCharacter() {
    int index = 0;
    std::string chosen;
    if (core::ChooseSpecialCharacter(tk_, index, chosen) == 0) return;
    CollectMemoLines();
    std::string text = Line(lines_, line_);
    core::InsertCharacterAtCursor(text, cursor_, tk_.shared.InsertMode, chosen);
    // An insertion is a change like typing, and may fill the last column.
    tk_.shared.MemoChanged = true;
    Line(lines_, line_) = FitMemoLine(text);
    const std::string& line = Line(lines_, line_);
    const size_t blank = line.rfind(' ', MEMO_LINE_WIDTH - 1);
    // A filled last column with a blank before it means a word has to wrap. With the last blank at
    // offset 62 the word takes offsets 63 to 67, and Wrap gets 68 - 63 = 5. A line without a blank
    // is left unwrapped.
    if (line[MEMO_LINE_WIDTH - 1] != ' ' && blank != std::string::npos) {
        // Wrap starts by collecting the fields, so the new text must be in them first or the
        // insertion would be lost.
        Refresh();
        Wrap(kWidth - static_cast<int>(blank + 1));
        return;
    }
    Refresh();
    cursor_ = std::min(cursor_ + 1, kWidth - 1);
}

void MemoEditor::Act(int code) {
    using namespace toolkit;
    // A button is turned into the code of its key, so that mouse and keyboard share the switch
    // below.
    if (code == EVENT_BUTTON) {
        switch (tk_.events.TakeDialogEvent(kTakeButton)) {
        case kHelp: code = EVENT_CTRL_F1; break;
        case kSaveExit: code = EVENT_CTRL_S; break;
        case kCancelExit: code = EVENT_ESCAPE; break;
        case kPrint: code = EVENT_CTRL_P; break;
        case kExport: code = EVENT_CTRL_X; break;
        case kErase:
            tk_.shared.MemoChanged = true;
            code = EVENT_CTRL_W;
            break;
        case kEncrypt:
            tk_.shared.MemoChanged = true;
            code = EVENT_CTRL_V;
            break;
        default: return;
        }
    }
    switch (code) {
    case EVENT_CTRL_F1:
        ShowMemoHelpWindow(tk_, "Help Memo", {kMemoHelp.begin(), kMemoHelp.end()});
        break;
    case EVENT_CTRL_S: Save(); break;
    case EVENT_ESCAPE:
    case EVENT_CLOSE_BOX: done_ = true; break;
    case EVENT_MENU:
        done_ = true;
        menuChosen_ = true;
        break;
    case EVENT_CTRL_P:
        CollectMemoLines();
        PrintMemo(tk_, entry_, lines_);
        break;
    case EVENT_CTRL_X: {
        CollectMemoLines();
        // Typing the file's name is no change of the memo.
        const bool changed = tk_.shared.MemoChanged;
        ExportMemo(tk_, entry_, lines_, files_.ownFiles);
        tk_.shared.MemoChanged = changed;
        break;
    }
    case EVENT_CTRL_W:
        // No collect is needed here, as the whole text is replaced.
        lines_ = BlankMemoLines();
        Refresh();
        line_ = 1;
        cursor_ = 0;
        break;
    case EVENT_CTRL_V:
        CollectMemoLines();
        // After a cancel the fields still hold the collected text, so there is nothing to load
        // back.
        if (ScrambleMemoWithPassword(tk_, lines_)) Refresh();
        break;
    case EVENT_CTRL_D:
        CollectMemoLines();
        DeleteMemoLine(lines_, line_);
        Refresh();
        break;
    case EVENT_CTRL_Y:
        CollectMemoLines();
        if (!InsertMemoLine(lines_, line_)) tk_.machine.beep();
        Refresh();
        cursor_ = 0;
        break;
    case EVENT_EDIT_FIELD: Focus(tk_.events.TakeDialogEvent(kTakeEditField)); break;
    case EVENT_UP: Focus(line_ - 1); break;
    case EVENT_DOWN: Focus(line_ + 1); break;
    case EVENT_ENTER:
        cursor_ = 0;
        Focus(line_ + 1);
        break;
    case EVENT_CTRL_A: InsertSpecialCharacter(); break;
    default: break;
    }
}

// An unchanged memo is freed if it is blank and the entry owns a record, which also covers a blank
// memo just stored by Save. A changed one asks first: Yes frees an owned blank memo or saves a
// text, while No leaves the disk as it was. A blank memo without a record needs no action.
void MemoEditor::Leave() {
    if (!saveRefused_) {
        CollectMemoLines();
        const bool owns = entry_.MemoPresent == -1;
        const bool blank = IsMemoBlank(lines_);
        if (!tk_.shared.MemoChanged) {
            if (owns && blank)
                FreeMemo(tk_, entry_, recordNumber_, files_.addressPath, files_.memoPath, freed_);
        } else if (AskSaveMemoChanges() == 2) {
            if (owns && blank)
                FreeMemo(tk_, entry_, recordNumber_, files_.addressPath, files_.memoPath, freed_);
            else if (!blank)
                SaveMemo(tk_, entry_, recordNumber_, files_.addressPath, files_.memoPath, lines_,
                         saveRefused_);
        }
    }
    tk_.mouse.HideMousePointer();
    tk_.screen.WriteScreenText(25, 1, " F1: Help", Attribute(0x30, 0x70));
    tk_.general.RestoreScreenArea(2, 1, tk_.window.ScreenBuffers[10][1]);
    tk_.controls.RemoveButton(0);
    tk_.controls.RemoveEditField(0);
    tk_.window.PopWindow(handle_);
    tk_.mouse.ShowMousePointer();
}

void MemoEditor::Run() {
    if (!Open()) return;
    Build();
    int mode = toolkit::kEditMemoLine;
    while (!done_) {
        tk_.events.RunWindowEvents(0, line_, cursor_, mode);
        // A positive mode is the length of a word that no longer fits. It is set back to
        // kEditMemoLine after the wrap, so the same length is not passed in again.
        if (mode > 0) {
            Wrap(mode);
            mode = toolkit::kEditMemoLine;
            continue;
        }
        Act(tk_.events.TakeDialogEvent(0));
    }
    Leave();
}

}  // namespace

void DeleteMemoLine(MemoLines& lines, int focused) {
    if (focused < 1 || focused > kLastLine) return;
    Line(lines, focused) = FitMemoLine("");
    for (int i = focused; i < kLastLine; ++i) {
        Line(lines, i) = Line(lines, i + 1);
        Line(lines, i + 1) = FitMemoLine("");
    }
}

bool InsertMemoLine(MemoLines& lines, int focused) {
    if (focused < 1 || focused >= kLastLine) return false;
    if (Line(lines, kLastLine).find_first_not_of(' ') != std::string::npos) return false;
    for (int i = kLastLine; i > focused; --i) {
        Line(lines, i) = Line(lines, i - 1);
        Line(lines, i - 1) = FitMemoLine("");
    }
    return true;
}

bool HasRoomAtLineEnd(const std::string& line, int n) {
    const std::string padded = FitMemoLine(line);
    if (n <= 0) return true;
    if (n > kWidth) return false;
    // For n = 4 the search starts at offset 64 and covers the last four columns. An n of 0 was
    // answered above, and one over 68 would make the start negative.
    return padded.find_first_not_of(' ', static_cast<size_t>(kWidth - n)) == std::string::npos;
}

LastWord SplitLastWord(std::string& line) {
    line = toolkit::Trimmed(line);
    const int length = static_cast<int>(line.size());
    LastWord w;
    // From the last character down to the second.
    for (int n = length; n >= 2; --n) {
        if (line[static_cast<size_t>(n - 1)] == ' ') {
            w.length = length - n + 1;
            w.blank = n;
            w.word = line.substr(static_cast<size_t>(n)) + " ";
            return w;
        }
    }
    w.length = length;
    w.blank = 0;
    w.word = line + " ";
    return w;
}

bool WrapMemoLines(MemoLines& lines, int& focused, int mode, int& cursor) {
    // Offset where the word that moves began: a word of 5 starts at 63.
    const int p = kWidth - mode;
    // Gives up at line k: its last column is cleared and the cursor put there. Words moved earlier
    // in the same wrap stay where they went.
    auto noRoom = [&](int k) {
        Line(lines, k) = FitMemoLine(Line(lines, k).substr(0, MEMO_LINE_WIDTH - 1));
        focused = k;
        cursor = kWidth - 1;
        return false;
    };
    if (focused >= kLastLine) return noRoom(kLastLine);
    const int start = focused;
    int f = focused, i = f;
    for (;;) {
        if (MoveLastWordDown(lines, f)) {
            // A move may have filled the next line to its end: that one
            // wraps in turn, the first such line first.
            int k = 0;
            for (int j = 1; j <= kLastLine && k == 0; ++j)
                if (Line(lines, j)[MEMO_LINE_WIDTH - 1] != ' ') k = j;
            if (k == 0) break;
            if (k == kLastLine) return noRoom(kLastLine);
            f = i = k;
            continue;
        }
        // No room on the next line: a line further down gives up its last
        // word first.
        if (++i >= kLastLine) return noRoom(f);
        if (MoveLastWordDown(lines, i)) i = f;
    }
    focused = start;
    // A cursor inside or behind the moved word follows it: with mode 5, offset 63 or more becomes
    // offset 5 of the next line, just after the word. Further left it stays on its line and steps
    // past the typed character.
    if (cursor >= p) {
        focused = start + 1;
        cursor = mode;
    } else {
        ++cursor;
    }
    return true;
}

void EditMemo(toolkit::Toolkit& tk, AddressRecord& entry, int32_t recordNumber,
              const MemoEditorFiles& files, bool& freed, bool& menuChosen) {
    // The editor is a temporary that lives for this one statement, so its references to the
    // arguments stay valid throughout.
    MemoEditor(tk, entry, recordNumber, files, freed, menuChosen).Run();
}

}  // namespace addressbook
