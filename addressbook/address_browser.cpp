// The address browser, its index list and the removal.

#include "addressbook/address_browser.h"

#include <cmath>
#include <cstdio>

#include "addressbook/address_book.h"
#include "addressbook/address_file.h"
#include "addressbook/address_forms.h"
#include "addressbook/address_screen.h"
#include "addressbook/address_search.h"
#include "core/file_services.h"
#include "core/main_menu.h"
#include "core/message_box.h"
#include "platform/file.h"
#include "toolkit/toolkit.h"

namespace addressbook {

namespace {

// A freed record of the memo file: status -1, every other byte zero.
constexpr size_t kMemoRecordLength = 958;

constexpr char kFrameLine = '\xC4';
const std::string kMemoKeyText = "< CNTRL-N >= Memo";
const std::string kMemoMarkText = " Memo present  ";
// These rows and columns are screen positions, not window ones. The window's inside starts at
// screen row 3, column 14, so row 2 is its top frame line, and the memo mark and memo key are
// painted over that line.
constexpr int kFrameRow = 2, kMemoMarkColumn = 14, kMemoKeyColumn = 50;
constexpr int kStatusRow = 22, kStatusColumn = 15, kStatusWidth = 50;
// Window positions, unlike the ones above: window row 14 is screen row 16.
constexpr int kRecordNumberRow = 14, kRecordNumberColumn = 42;
const std::string kRecordNumberLabel = "RecNr:";

// The trailing blanks count: Run has already put the space-bar prompt on the status line, and a
// shorter text would leave the prompt's tail standing behind it.
const std::string kTopReached = "Top of file reached...          ";
const std::string kBottomReached = "Bottom of file reached...       ";
const std::string kSelectFirst = "First select a record...        ";
const std::string kNothingChanged = "Nothing changed...           ";
const std::string kRecordRemoved = "Record removed..                ";
const std::string kNothingRemoved = "Nothing removed...              ";
const std::string kNoEditWhenConsulting = "Edit not allowed when consulting...   ";
const std::string kNotFound = "Search condition not found...    ";
const std::string kChangePrompt = "Press space-bar to edit     ";
const std::string kRemovePrompt = "Press space-bar to remove       ";

enum Button : int {
    // The values take part in arithmetic: 1 to 4 are the left column from top to bottom, 5 to 8
    // the right one, so that id + 4 is the button beside it. Open, the arrow keys and the Tab
    // table depend on this order. The memo key stands outside this grid.
    kIndex = 1, kSound, kString, kRefind, kPageUp, kPageDown, kHome, kEnd, kMemoKey
};

std::string ModeTitle(int16_t mode) {
    switch (mode) {
    case kChangeMode: return "Change";
    case kRemoveMode: return "Remove";
    default: return "Consult";
    }
}

// "RecNr:" and the number, window columns 42 to 53: up to five digits from
// column 49, a longer number ending at column 53 (six digits from column
// 48), so that no digit is ever cut.
std::string RecordNumberText(int32_t number) {
    // Twelve characters in all. Number 42 is padded to five places after the label and a blank;
    // 123456 takes the blank's place; 1234567 also takes the colon, giving "RecNr1234567".
    const std::string digits = std::to_string(number);
    const size_t width = kRecordNumberLabel.size() + 6;
    if (digits.size() <= 5) return kRecordNumberLabel + " " + FitText(digits, 5);
    return kRecordNumberLabel.substr(0, width - std::min(digits.size(), width)) + digits;
}

// Run opens the window and hands each event to Act, which moves the focus, calls Press for a
// button or its key, or calls ActOnSpace. These set current_ and call Show, which reads that
// record again from the file. The caller must set count to at least 1 before Run, since Home and
// End go straight to records 1 and count.
class Browser {
public:
    Browser(AddressBook& book, const std::string& addressPath, const std::string& memoPath,
            int16_t mode)
        : book_(book), tk_(book.tk), addressPath_(addressPath), memoPath_(memoPath), mode_(mode) {}
    void Run();
    int32_t count = 0;

private:
    bool colour() const { return tk_.shared.ColourScreen == -1; }
    void Open();
    void WriteMemoKey();
    void WriteMemoMark();
    void WriteStatus(const std::string& text);
    void Show();
    // false when the browser ends.
    bool Act(int code);
    void Press(int button);
    void Search(bool refind);
    void ActOnSpace();

    AddressBook& book_;
    toolkit::Toolkit& tk_;
    // Both paths are references to the caller's strings, which must outlive the browser.
    const std::string& addressPath_;
    const std::string& memoPath_;
    const int16_t mode_;
    int handle_ = 0;
    // 0 until a first record is shown; the memo key and Space check for it.
    int32_t current_ = 0;
    int focus_ = kIndex;
    std::string searchKind_;
    // freed_ gathers over the whole run whether a memo record was freed, by the editor or by a
    // removal; Run looks at it once, after the window has closed.
    bool searchStatus_ = false, refind_ = false, freed_ = false;
    bool ended_ = false;
};

void Browser::Open() {
    toolkit::Window& w = tk_.window;
    handle_ = w.FindFreeWindowHandle();
    w.PushWindow(handle_, toolkit::Rect{3, 14, 22, 66}, w.StandardColours(), 15,
                 toolkit::WindowOptions{false, true, false, false}, toolkit::FrameKind::Single,
                 ModeTitle(mode_));
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k)
        WriteAt(tk_, k, kFormLabelColumn, std::string(FieldInfo(k).formLabel));
    w.DrawWindowRule(15);
    WriteAt(tk_, kRecordNumberRow, kRecordNumberColumn, kRecordNumberLabel);
    WriteAt(tk_, 16, 2, "Search on:");
    WriteAt(tk_, 16, 26, "Paging:");
    const char* texts[] = {"Index ", "Sound ", "String", "Refind", "Page-Up", "Page-Dwn", "Home ",
                           "End "};
    for (int id = kIndex; id <= kEnd; ++id) {
        const std::string text = texts[id - 1];
        // Page-Dwn has id 6: row 16 + 5 % 4 = 17, column 36, and with its 8 characters the button
        // ends at column 47.
        const int row = 16 + (id - 1) % 4, column = id <= kRefind ? 13 : 36;
        tk_.controls.AddButton(id, toolkit::kStateNormal, text,
                               toolkit::Rect{row, column, row, column + static_cast<int>(text.size()) + 3},
                               toolkit::ButtonKind::Command);
    }
    // Window row 0 is the frame line, so this button lies in the frame itself. WriteMemoKey paints
    // over it afterwards.
    tk_.controls.AddButton(kMemoKey, toolkit::kStateNormal, "CNTRL-N", toolkit::Rect{0, 37, 0, 47},
                           toolkit::ButtonKind::Command);
    toolkit::WriteOnTopLine(tk_, 48, "= Memo");

    // The box lines between the search and the paging buttons and around
    // the record number.
    const int attr = colour() ? 0x1F : 0x70;
    toolkit::ScreenPrimitives& s = tk_.screen;
    s.WriteScreenText(17, 37, "\xC2", attr);
    for (int row = 18; row <= 21; ++row) s.WriteScreenText(row, 37, "\xB3", attr);
    s.WriteScreenText(17, 53, "\xC1", attr);
    s.WriteScreenText(16, 53, "\xB3", attr);
    s.WriteScreenText(15, 53, std::string("\xDA") + std::string(13, kFrameLine) + "\xB4", attr);
    WriteMemoMark();
    WriteMemoKey();
}

void Browser::WriteMemoKey() {
    // While no record is shown the key is hidden under frame characters of the same length. Run
    // calls this before each wait, so the key appears as soon as current_ has left 0.
    if (current_ == 0)
        tk_.screen.WriteScreenText(kFrameRow, kMemoKeyColumn, std::string(kMemoKeyText.size(), kFrameLine),
                                   colour() ? 0x1F : 0x70);
    else
        tk_.screen.WriteScreenText(kFrameRow, kMemoKeyColumn, kMemoKeyText, colour() ? 0x1E : 0x7F);
}

void Browser::WriteMemoMark() {
    // The current record is shared by the address commands and can still hold an entry from an
    // earlier one, so its memo flag counts only once this browser has shown a record.
    if (current_ != 0 && book_.data.CurrentRecord.MemoPresent == -1)
        tk_.screen.WriteScreenText(kFrameRow, kMemoMarkColumn, kMemoMarkText, colour() ? 0x1E : 0x7F);
    else
        tk_.screen.WriteScreenText(kFrameRow, kMemoMarkColumn,
                                   std::string(kMemoMarkText.size(), kFrameLine), colour() ? 0x1F : 0x70);
}

void Browser::WriteStatus(const std::string& text) {
    tk_.screen.WriteScreenText(kStatusRow, kStatusColumn, text, colour() ? 0x1F : 0x70);
}

void Browser::Show() {
    {
        // The file is opened with deny-write sharing, so it is held for this one read and closed
        // by the end of the block, not while the user looks at the entry.
        AddressFile file = AddressFile::Open(tk_.machine.dos(), addressPath_);
        book_.data.CurrentRecord = file.Read(current_);
    }
    WriteMemoMark();
    const AddressRecord& r = book_.data.CurrentRecord;
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) WriteAt(tk_, k, kFormTextColumn, r.Text(k));
    WriteAt(tk_, kRecordNumberRow, kRecordNumberColumn, RecordNumberText(current_));
}

void Browser::Search(bool refind) {
    // A refind asks for nothing and goes on with the kind and conditions of the search before it;
    // the other searches ask first, and a false searchStatus_ ends them without moving the
    // browser.
    if (refind) {
        searchStatus_ = true;
        refind_ = true;
    } else {
        AskSearchConditions(book_, searchKind_, book_.data.SearchConditions, searchStatus_);
    }
    // FindAddress receives current_ itself, so the place to return to is kept first. With no
    // record shown yet that place is record 1.
    const int32_t saved = current_ == 0 ? 1 : current_;
    if (!searchStatus_) return;
    bool found = false;
    FindAddress(book_, searchKind_, addressPath_, book_.data.SearchConditions, count, current_, found,
                refind_);
    if (found) {
        Show();
        // After a hit the focus goes to Refind, so that Enter looks for the next one.
        focus_ = kRefind;
        return;
    }
    WriteStatus(kNotFound);
    // Show is needed here too: the search reads through the shared current record, which must hold
    // the entry on the screen again.
    current_ = saved;
    Show();
}

void Browser::Press(int button) {
    switch (button) {
    case kIndex:
        focus_ = kIndex;
        // The index list leaves its last record in the current record, so Show follows even when
        // the list was cancelled. A cancelled list (0) leads to record 1, not back to the entry
        // shown before.
        current_ = PickFromAddressIndex(book_, addressPath_, count);
        if (current_ == 0) current_ = 1;
        Show();
        break;
    case kSound:
    case kString:
        focus_ = button;
        searchKind_ = std::string(button == kSound ? kSoundSearch : kStringSearch);
        Search(false);
        break;
    case kRefind:
        focus_ = kRefind;
        Search(true);
        break;
    case kPageUp:
        focus_ = kPageUp;
        // From the start, with current_ 0, this gives -1 and so record 1 as well.
        if (--current_ < 1) {
            WriteStatus(kTopReached);
            current_ = 1;
        }
        Show();
        break;
    case kPageDown:
        focus_ = kPageDown;
        // The message comes on arriving at the last record, not only on trying to pass it: with 10
        // entries, going from 9 to 10 shows it, and going on from 10 is held at 10.
        if (++current_ >= count) {
            WriteStatus(kBottomReached);
            current_ = count;
        }
        Show();
        break;
    case kHome:
        focus_ = kHome;
        WriteStatus(kTopReached);
        current_ = 1;
        Show();
        break;
    case kEnd:
        focus_ = kEnd;
        WriteStatus(kBottomReached);
        current_ = count;
        Show();
        break;
    case kMemoKey: {
        // The focus is left alone here: kMemoKey has no place in the Tab table, which ends at
        // kEnd.
        if (current_ == 0) break;
        bool menuChosen = false;
        if (book_.memo.EditMemo)
            book_.memo.EditMemo(book_.data.CurrentRecord, current_, addressPath_, memoPath_, freed_,
                                menuChosen);
        // The editor may have changed the entry's memo link in the file; reading it again brings
        // the memo mark up to date.
        Show();
        break;
    }
    default:
        break;
    }
}

void Browser::ActOnSpace() {
    if (mode_ != kChangeMode && mode_ != kRemoveMode) {
        core::PlayErrorTones(tk_);
        WriteStatus(kNoEditWhenConsulting);
        return;
    }
    if (current_ < 1) {
        core::PlayErrorTones(tk_);
        WriteStatus(kSelectFirst);
        return;
    }
    bool status = false;
    if (mode_ == kChangeMode) {
        // ChangeAddress sets status when nothing was written. Show follows either way, to put the
        // stored entry back on the screen.
        ChangeAddress(book_, addressPath_, current_, status);
        if (status) WriteStatus(kNothingChanged);
        Show();
        return;
    }
    RemoveAddress(book_, memoPath_, addressPath_, count, current_, status, freed_);
    // With the last entry gone there is no record to show. RemoveAddress leaves current_ at 1 even
    // then, so count is what tells.
    if (count == 0) {
        ended_ = true;
        return;
    }
    WriteStatus(status ? kNothingRemoved : kRecordRemoved);
    Show();
}

bool Browser::Act(int code) {
    using namespace toolkit;
    // Tab's order runs down the two columns in turn.
    static constexpr int kTabNext[] = {0, kPageUp, kPageDown, kHome, kEnd, kSound, kString, kRefind, kIndex};
    switch (code) {
    case EVENT_BUTTON: Press(tk_.events.TakeDialogEvent(kTakeButton)); break;
    case EVENT_PAGE_UP: Press(kPageUp); break;
    case EVENT_PAGE_DOWN: Press(kPageDown); break;
    case EVENT_HOME: Press(kHome); break;
    case EVENT_END: Press(kEnd); break;
    case EVENT_CTRL_N: Press(kMemoKey); break;
    case EVENT_ENTER: Press(focus_); break;
    case EVENT_TAB:
    // Indexed by the focused button; entry 0 is a filler because ids start at 1. From Index the
    // path is Page-Up, Sound, Page-Dwn, String, Home, Refind, End and back to Index.
    case EVENT_BACK_TAB: focus_ = kTabNext[focus_]; break;
    case EVENT_LEFT:
    // With two columns, left and right come to the same thing: Sound (2) goes to Page-Dwn (6), and
    // 6 goes back to 2.
    case EVENT_RIGHT: focus_ = focus_ <= kRefind ? focus_ + 4 : focus_ - 4; break;
    case EVENT_UP: focus_ = focus_ == kIndex ? kEnd : focus_ - 1; break;
    case EVENT_DOWN: focus_ = focus_ == kEnd ? kIndex : focus_ + 1; break;
    case EVENT_SPACE: ActOnSpace(); break;
    case EVENT_ESCAPE:
    case EVENT_CLOSE_BOX:
    case EVENT_MENU: return false;
    default: break;
    }
    // Set by ActOnSpace when the removal has emptied the file.
    return !ended_;
}

void Browser::Run() {
    Open();
    for (;;) {
        WriteMemoKey();
        int cursor = 0, mode = 0;
        tk_.events.RunWindowEvents(focus_, 0, cursor, mode);
        const int code = tk_.events.TakeDialogEvent(0);
        // The status line is cleared after the event and before Act, so a message that Act writes
        // stays readable until the next event.
        WriteStatus(std::string(kStatusWidth, ' '));
        if (mode_ == kChangeMode) WriteStatus(kChangePrompt);
        if (mode_ == kRemoveMode) WriteStatus(kRemovePrompt);
        if (!Act(code)) break;
    }
    tk_.window.PopWindow(handle_);
    // Packing renumbers the memo links in the address file, so it waits until browsing is over and
    // is left out when nothing was freed.
    if (freed_ && book_.memo.PackMemoFile) book_.memo.PackMemoFile(addressPath_, memoPath_);
}

// The freed record of the entry's memo, when the link names one in the file.
void FreeRemovedMemo(platform::Dos& dos, const std::string& memoPath, const AddressRecord& entry,
                     bool& freed) {
    if (entry.MemoPresent != -1 || entry.MemoPointer < 1) return;
    // OpenOrCreate would make an empty memo file where there is none.
    if (core::CountMatchingFiles(dos, memoPath) == 0) return;
    platform::File memo = platform::File::OpenOrCreate(dos, memoPath, platform::Share::DenyWrite);
    // A link past the end names no record; writing there would lengthen the memo file.
    if (entry.MemoPointer > memo.recordCount(kMemoRecordLength)) return;
    std::string record(kMemoRecordLength, '\0');
    // Two FF bytes are -1 as a 16-bit integer, the status of a freed record.
    record[0] = record[1] = '\xFF';
    memo.writeRecord(entry.MemoPointer, record);
    memo.close();
    // Set after the write and the close, so that a failure in either does not report a freed
    // record.
    freed = true;
}

}  // namespace

namespace {

// Line `number` of the index from the record's bytes, added to `into`:
// exactly INDEX_LINE_LENGTH characters.
void AppendIndexLine(std::string& into, int32_t number, std::string_view record) {
    const size_t start = into.size(), end = start + INDEX_LINE_LENGTH;
    // Each piece is cut to the room left in this line. For record 1 with both names at their full
    // 35 characters, the number takes 3, FirstName 35 and a blank 1, which leaves 25 for Name and
    // nothing for MailCity.
    auto put = [&into, end](std::string_view text) {
        into.append(text.substr(0, end - std::min(end, into.size())));
    };
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, " %d ", number);
    put(std::string_view(digits, static_cast<size_t>(std::max(n, 0))));
    put(toolkit::TrimmedView(FieldBytes(record, FirstName)));
    put(" ");
    put(toolkit::TrimmedView(FieldBytes(record, Name)));
    put(" ");
    put(toolkit::TrimmedView(FieldBytes(record, MailCity)));
    into.resize(end, ' ');
}

}  // namespace

std::string IndexLine(int32_t number, const AddressRecord& record) {
    std::string line;
    AppendIndexLine(line, number, record.ToBytes());
    return line;
}

int32_t PickFromAddressIndex(AddressBook& book, const std::string& addressFilePath, int32_t count) {
    toolkit::Toolkit& tk = book.tk;
    const int64_t freeBytes = book.IndexMemoryBytes;
    // Room for 100 lines is held back. The 16 MB default gives 262144 - 100 = 262044 lines; 12800
    // bytes would give 200 - 100 = 100.
    const double limit = std::floor(static_cast<double>(freeBytes) / INDEX_LINE_LENGTH - INDEX_RESERVE_LINES);
    int32_t lines = count;
    if (limit < count) {
        // Below one line the message still appears, with 0 records, and the function then returns
        // 0 as for a cancelled list.
        lines = limit < 1 ? 0 : static_cast<int32_t>(limit);
        ShowOkMessage(tk, std::string("Free memory  is ") + std::to_string(freeBytes) + "|Only " +
                              std::to_string(lines) + " records shown");
    }
    if (lines < 1) return 0;
    // The lines end to end in one piece of memory, made and let go at once.
    std::string indexLines;
    indexLines.reserve(static_cast<size_t>(lines) * INDEX_LINE_LENGTH);
    {
        AddressFile file = AddressFile::Open(tk.machine.dos(), addressFilePath);
        AddressRecordReader records(file, lines);
        for (int32_t i = 1; i <= lines; ++i) AppendIndexLine(indexLines, i, records.Record(i));
        // Every record read passed through the current record buffer; the
        // last one stays there.
        book.data.CurrentRecord = AddressRecord::FromBytes(records.Record(lines));
    }
    if (tk.mouse.ResetMouseDriver() != 0) tk.mouse.ShowMousePointer();
    const std::string_view all(indexLines);
    // The list asks for line i through a view into indexLines, which therefore must stay alive and
    // unchanged until the choice is made. Line i is record i, so the choice is the record number
    // itself.
    return tk.boxes.PickFromList(
        [all](int i) {
            return all.substr(static_cast<size_t>(i - 1) * INDEX_LINE_LENGTH, INDEX_LINE_LENGTH);
        },
        lines, 45, 1);
}

void RemoveAddress(AddressBook& book, const std::string& memoFilePath,
                   const std::string& addressFilePath, int32_t& count, int32_t& current,
                   bool& status, bool& freed) {
    toolkit::Toolkit& tk = book.tk;
    // A reference to the shared current record, which must still hold the entry the user sees. The
    // record read below goes into a variable of its own so that the two can be compared.
    const AddressRecord& shown = book.data.CurrentRecord;
    status = false;
    const std::string note = shown.MemoPresent == -1 ? "|Memo-text will be lost!" : "";
    // One blank before the number: the box is 26 columns wide, and a
    // five-digit record number must show whole. A longer one widens the box
    // to the left by as many columns as it needs.
    const std::string question = std::string("Really remove number ") + std::to_string(current);
    // The question's fixed part has 21 characters, so five digits just fill the 26 columns. A
    // seven-digit number makes 28 and moves the left edge from 50 to 48.
    const int left = 50 - std::max(0, static_cast<int>(question.size()) - 26);
    if (core::ShowMessageBox(tk, toolkit::TextMode::PlainLine, question + " ?|" + note,
                             toolkit::Rect{7, left, 11, 75}, core::GetSchemeWhiteOnRed(tk.shared),
                             "Yes", "No") != 1) {
        status = true;
        return;
    }
    platform::Dos& dos = tk.machine.dos();
    AddressFile file = AddressFile::Open(dos, addressFilePath);
    // Counted again with the file held: entries another user added since
    // the browser opened stay in the file.
    const int32_t n = file.Count();
    const AddressRecord onDisk = file.Read(current);
    // The number is checked as well as the texts because a record past the end reads blank and
    // would match a blank entry on the screen.
    if (current > n || !SameEntry(onDisk, shown) || MemoGivenMeanwhile(shown, onDisk)) {
        file.Close();
        status = true;
        ShowEntryMovedNotice(tk, "Nothing removed.");
        return;
    }
    // The other entries go to a work file beside the address file, which
    // takes its place only when all of them were written.
    {
        platform::Replacement rest(dos, addressFilePath);
        constexpr int32_t block = 1024;
        constexpr size_t len = ADDRESS_RECORD_LENGTH;
        std::string bytes;
        // The file is copied in blocks of 1024 records. A trailing fragment that counts as an
        // entry is filled up to 335 bytes on the way, so the new file holds whole records.
        for (int32_t first = 1; first <= n; first += block) {
            const int32_t held = std::min(block, n - first + 1);
            file.ReadRecordBytes(first, held, bytes);
            // Just one block contains the record. For current 1500 that is the block from 1025,
            // and the 335 bytes at 475 * 335 = 159125 drop out. When it was the sole entry, an
            // empty block is written and the file becomes empty.
            if (current >= first && current < first + held)
                bytes.erase(static_cast<size_t>(current - first) * len, len);
            rest.write(bytes);
        }
        rest.commit();
    }
    file.Close();
    // The memo is freed after the address file has been replaced: if the replacement fails, the
    // entry still has its memo. The link comes from the record just read, as a packing may have
    // renumbered it since the entry was shown.
    FreeRemovedMemo(dos, memoFilePath, onDisk, freed);
    // Based on the fresh count, so entries added by others meanwhile are included from here on.
    count = n - 1;
    // The browser moves to the entry before the removed one; after removing record 1 it stays at
    // 1, now the former second entry.
    current = std::max(current - 1, 1);
}

void BrowseAddresses(AddressBook& book, const std::string& addressFilePath,
                     const std::string& memoFilePath, int16_t& status, int16_t mode) {
    status = core::STATUS_DONE;
    platform::Dos& dos = book.tk.machine.dos();
    // Checked before opening, because AddressFile::Open would create the missing file.
    if (core::CountMatchingFiles(dos, addressFilePath) == 0) {
        status = core::STATUS_FILE_EMPTY;
        return;
    }
    Browser browser(book, addressFilePath, memoFilePath, mode);
    {
        AddressFile file = AddressFile::Open(dos, addressFilePath);
        browser.count = file.Count();
    }
    if (browser.count < 1) {
        status = core::STATUS_FILE_EMPTY;
        return;
    }
    browser.Run();
}

}  // namespace addressbook
