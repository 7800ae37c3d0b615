// The address entry and change forms.

#include "addressbook/address_forms.h"

#include "addressbook/address_book.h"
#include "addressbook/address_file.h"
#include "addressbook/address_screen.h"
#include "core/device_services.h"
#include "core/file_services.h"
#include "core/main_menu.h"
#include "core/message_box.h"
#include "core/shared_dialogs.h"
#include "core/working_files.h"
#include "toolkit/toolkit.h"

namespace addressbook {

namespace {

// The place in the array is the field number less one: entry 0 is field 1, and the texts read back
// are matched to record fields the same way. The numbers are window row, visible length and
// maximum length. Rows 8 and 16 stay free because Build draws its rules there.
constexpr FormLayout kEntryLayout = {{
    {1, "FirstName    :", 36, 35},
    {2, "Name         :", 36, 35},
    {3, "Attention of :", 36, 35},
    {4, "MailAddress  :", 36, 35},
    {5, "ZipCode      :", 8, 7},
    {6, "City         :", 21, 20},
    {7, "MailList     :", 21, 20},
    {9, "HomeAddress  :", 36, 35},
    {10, "ZipCode      :", 8, 7},
    {11, "City         :", 21, 20},
    {12, "Phone 1      :", 21, 20},
    {13, "Phone 2      :", 21, 20},
    {14, "FAX          :", 21, 20},
    {15, "TELEX        :", 21, 20},
}};

// The change form has the same fields two rows lower, without the gap.
constexpr FormLayout ChangeLayout() {
    FormLayout l = kEntryLayout;
    // Rows become 3 to 16 without a break: field 1 moves from row 1 to 3, while field 8, below the
    // gap in the entry form, moves only from 9 to 10. That leaves row 1 for the prompt, 17 for the
    // rule and 18 for the buttons.
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) l[static_cast<size_t>(k - 1)].row = k + 2;
    return l;
}
constexpr FormLayout kChangeLayout = ChangeLayout();

constexpr toolkit::WindowOptions kFormWindow{false, true, false, false};
constexpr int kHintRow = 17, kHintColumn = 34, kInsertColumn = 42;

// "Control-A = " with two of the special characters.
const std::string kControlAHint = std::string("Control-A = ") + '\x89' + '\x94' + " etc";

// A button is one row high and its last column is the first plus the text length plus 3: "Stop" at
// column 21 runs to 28, "Input OK" at column 6 to 17.
toolkit::Rect ButtonArea(int row, int column, const std::string& text) {
    return toolkit::Rect{row, column, row, column + static_cast<int>(text.size()) + 3};
}

// A file made elsewhere may hold more than the count allows: the box names
// what it holds.
void ShowAddressFileFull(toolkit::Toolkit& tk, int32_t entries) {
    ShowRefusal(tk,
                std::string("The address-file holds ") + std::to_string(entries) +
                    " entries,|the most it can hold.||Nothing can be added!",
                toolkit::Rect{9, 18, 15, 62});
}

// Runs the entry dialog: Open checks the file before anything is drawn, Build puts up an empty
// form, WaitForSaveOrCancel moves the focus until the user decides, and Append writes the record.
// Run ties them together and repeats from Build after each save.
class EntryForm {
public:
    EntryForm(AddressBook& book, const std::string& path) : book_(book), tk_(book.tk), path_(path) {}
    void Run();

private:
    enum class Outcome { Save, Cancel };
    bool Open();
    void Build();
    Outcome WaitForSaveOrCancel();
    // false when the file can take no further entry.
    bool Append(const AddressRecord& record);

    // Field and button numbers start at 1, and 0 means that kind has no focus. Setting both here
    // and in FocusButton keeps the focus in one place; the event loop tests field_ against 0 to
    // tell which kind has it.
    void FocusField(int field) {
        field_ = field;
        button_ = 0;
    }
    void FocusButton(int button) {
        field_ = 0;
        button_ = button;
    }
    // The field after the focused one; "Input OK" after the last.
    void FocusNextField() {
        if (field_ >= ADDRESS_FIELD_COUNT)
            FocusButton(kEntryOkButton);
        else
            FocusField(field_ + 1);
    }
    void WriteInsertIndicator() { toolkit::WriteInsertIndicator(tk_, kInsertColumn); }

    AddressBook& book_;
    toolkit::Toolkit& tk_;
    // A reference, like book_ and tk_, so the caller's string must outlive the form; in
    // EnterAddresses it does.
    const std::string& path_;
    AddressFile file_;  // held from a save until the next one or the end
    int handle_ = 0;
    int field_ = 1, button_ = 0, cursor_ = 0;
};

// Any answer but 1 to the question about a missing file, a read-only file or a full one ends the
// entry here, so the user never fills in a form that could not be saved.
bool EntryForm::Open() {
    platform::Dos& dos = tk_.machine.dos();
    if (core::CountMatchingFiles(dos, path_) == 0) {
        int answer = 0;
        core::AskCreateMissingFile(tk_, path_, answer);
        if (answer != 1) return false;
    }
    bool readOnly = false;
    core::IsFileReadOnly(tk_.machine, path_, readOnly);
    if (readOnly) {
        core::ShowReadOnlyNotice(tk_);
        return false;
    }
    // Opened only to count and closed again, so the file is not held while the user types. The
    // count can therefore be out of date by the time of a save, which is why Append takes its own.
    AddressFile f = AddressFile::Open(dos, path_);
    const int32_t n = f.Count();
    f.Close();
    if (n >= ADDRESS_ENTRY_LIMIT) {
        ShowAddressFileFull(tk_, n);
        return false;
    }
    return true;
}

// Called at the start and again after each save, with the previous window already popped, since
// handle_ is overwritten here. The window is pushed first because the texts, fields and buttons go
// into the top window.
void EntryForm::Build() {
    core::ControlInsertFlag(tk_.machine, 0);
    // Cleared at each build, so that insert mode switched on in one entry does not carry over to
    // the next; the indicator is written further down, after this.
    tk_.shared.InsertMode = false;
    toolkit::Window& w = tk_.window;
    handle_ = w.FindFreeWindowHandle();
    w.PushWindow(handle_, toolkit::Rect{5, 14, 21, 66}, w.StandardColours(), 15, kFormWindow,
                 toolkit::FrameKind::Single, "Input addresses");
    WriteAt(tk_, kHintRow, kHintColumn, kControlAHint);
    AddFormFields(tk_, kEntryLayout, {}, FieldLook::Strips, true);
    w.DrawWindowRule(8);
    w.DrawWindowRule(16);
    const std::string ok = "Input OK", stop = "Stop";
    tk_.controls.AddButton(kEntryOkButton, toolkit::kStateNormal, ok, ButtonArea(17, 6, ok),
                           toolkit::ButtonKind::Command);
    tk_.controls.AddButton(kEntryStopButton, toolkit::kStateNormal, stop, ButtonArea(17, 21, stop),
                           toolkit::ButtonKind::Command);
    WriteInsertIndicator();
    FocusField(1);
    cursor_ = 0;
}

// Handles one event per turn and returns only on a decision. Everything else just changes field_,
// button_ or the text, and the next turn hands the new focus to RunWindowEvents.
EntryForm::Outcome EntryForm::WaitForSaveOrCancel() {
    using namespace toolkit;
    for (;;) {
        int mode = 0;
        tk_.events.RunWindowEvents(button_, field_, cursor_, mode);
        switch (tk_.events.TakeDialogEvent(0)) {
        case EVENT_BUTTON: {
            const int id = tk_.events.TakeDialogEvent(kTakeButton);
            if (id == kEntryOkButton) return Outcome::Save;
            if (id == kEntryStopButton) return Outcome::Cancel;
            break;
        }
        case EVENT_EDIT_FIELD:
            FocusField(tk_.events.TakeDialogEvent(kTakeEditField));
            break;
        case EVENT_CLOSE_BOX:
        case EVENT_ESCAPE:
        case EVENT_MENU:  // the dispatcher runs the choice afterwards
            return Outcome::Cancel;
        case EVENT_ENTER:
            // Enter in a field only moves on. From field 14 it lands on "Input OK", so a second
            // Enter is what saves.
            if (field_ != 0) FocusNextField();
            else if (button_ == kEntryOkButton) return Outcome::Save;
            else if (button_ == kEntryStopButton) return Outcome::Cancel;
            break;
        case EVENT_TAB:
        case EVENT_BACK_TAB:
            // Once a button has the focus, these keys just swap between the two buttons; Up or
            // Down leads back into the fields.
            if (field_ != 0) FocusNextField();
            else FocusButton(button_ == kEntryOkButton ? kEntryStopButton : kEntryOkButton);
            break;
        case EVENT_UP:
            // Up and Down make a ring of the fourteen fields and "Input OK": Up from field 1 goes
            // to the button, Up from there to field 14. From "Stop" the arrows lead to the same
            // fields as from "Input OK".
            if (field_ == 0) FocusField(ADDRESS_FIELD_COUNT);
            else if (field_ == 1) FocusButton(kEntryOkButton);
            else FocusField(field_ - 1);
            break;
        case EVENT_DOWN:
            if (field_ == 0) FocusField(1);
            else FocusNextField();
            break;
        case EVENT_INSERT_TOGGLED:
            WriteInsertIndicator();
            break;
        case EVENT_CTRL_A:
            // With a button focused there is no field to insert into, so the key does nothing.
            if (field_ != 0) core::InsertSpecialCharacter(tk_, field_, cursor_);
            break;
        default:
            break;
        }
    }
}

bool EntryForm::Append(const AddressRecord& record) {
    // Counted again with the file held, so that entries another user added
    // since are neither overwritten nor dropped.
    file_.Close();
    file_ = AddressFile::Open(tk_.machine.dos(), path_);
    const int32_t n = file_.Count();
    if (n >= ADDRESS_ENTRY_LIMIT) {
        // Closed before the box is shown, so that the file is not held while the box waits for the
        // user.
        file_.Close();
        ShowAddressFileFull(tk_, n);
        return false;
    }
    // Records are numbered from 1, so with 7 entries the new one becomes record 8. After this the
    // file stays open in file_.
    file_.Write(n + 1, record);
    return true;
}

void EntryForm::Run() {
    if (!Open()) return;
    Build();
    for (;;) {
        if (WaitForSaveOrCancel() == Outcome::Cancel) {
            tk_.window.PopWindow(handle_);
            return;
        }
        // This is the book's shared current record, not a local copy: after a save, a missing name
        // or a full file it holds what was typed last. It is reset first so that nothing of the
        // entry held before, its memo link included, gets into the new one.
        AddressRecord& record = book_.data.CurrentRecord;
        record = AddressRecord{};
        // Has to come before PopWindow, because the texts are read from the form in the top
        // window.
        const auto texts = FormFieldTexts(tk_);
        for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k)
            record.SetText(k, texts[static_cast<size_t>(k - 1)]);
        button_ = 0;
        int focus = 0;
        CheckNameEntered(book_, record, focus);
        if (focus != 0) {
            FocusField(focus);  // the typed texts stay
            continue;
        }
        tk_.window.PopWindow(handle_);
        // A full file ends the whole entry dialog; the form is already gone and the typed entry is
        // not written.
        if (!Append(record)) return;
        core::FlashInputOk(tk_);
        Build();
    }
}

}  // namespace

void EnterAddresses(AddressBook& book, const std::string& addressFilePath) {
    EntryForm form(book, addressFilePath);
    form.Run();
}

void CheckNameEntered(AddressBook& book, const AddressRecord& record, int& focus) {
    focus = 0;
    // Compares with blanks over the full field width, so Text must give the name padded to that
    // width. An empty or shorter string would differ and pass as a name.
    if (record.Text(Name) != std::string(static_cast<size_t>(FieldWidth(Name)), ' ')) return;
    ShowRefusal(book.tk, "You should enter a name", toolkit::Rect{19, 15, 22, 64});
    focus = Name;
}

// CurrentRecord must hold the entry as it was shown to the user: it fills the form and is later
// compared with the file. It is changed only after that comparison.
void ChangeAddress(AddressBook& book, const std::string& addressFilePath, int32_t recordNumber,
                   bool& status) {
    toolkit::Toolkit& tk = book.tk;
    AddressRecord& current = book.data.CurrentRecord;
    status = false;
    core::ControlInsertFlag(tk.machine, 0);
    tk.shared.InsertMode = false;
    const int handle = tk.window.FindFreeWindowHandle();
    tk.window.PushWindow(handle, toolkit::Rect{5, 14, 22, 66},
                         core::GetSchemeWhiteOnLightCyan(tk.shared), 15, kFormWindow,
                         toolkit::FrameKind::Single, "Change");
    WriteAt(tk, 1, 2, "Make changes and press OK");
    AddFormFields(tk, kChangeLayout, current.Texts, FieldLook::Strips, false);
    tk.window.DrawWindowRule(17);
    const std::string ok = "Input OK", stop = "Stop";
    tk.controls.AddButton(core::kFormOkButton, toolkit::kStateNormal, ok, ButtonArea(18, 16, ok),
                          toolkit::ButtonKind::Command);
    tk.controls.AddButton(core::kFormStopButton, toolkit::kStateNormal, stop,
                          ButtonArea(18, 33, stop), toolkit::ButtonKind::Command);

    int button = 0, field = 1;
    bool stopped = false;
    core::RunFormDialog(tk, button, field, stopped);
    if (stopped) {
        status = true;
        tk.window.PopWindow(handle);
        return;
    }
    const auto texts = FormFieldTexts(tk);
    // Opened only once the dialog is over and kept open through the comparison and the write, so
    // both work on the same state of the file.
    AddressFile file = AddressFile::Open(tk.machine.dos(), addressFilePath);
    // The number was taken when the entry was shown; another user's sort or
    // removal may have put another entry there since, or their change may
    // have made this one other than shown.
    const AddressRecord onDisk = file.Read(recordNumber);
    // A number beyond the count means the file has shrunk since. The comparison uses the shown
    // texts, not the edited ones, so it must stay ahead of the loop that puts the edits into
    // current.
    if (recordNumber > file.Count() || !SameEntry(onDisk, current)) {
        file.Close();
        tk.window.PopWindow(handle);
        // The edits are dropped and the current record takes what was read at this number, not the
        // outdated entry.
        current = onDisk;
        status = true;
        ShowEntryMovedNotice(tk, "Nothing changed.");
        return;
    }
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) {
        // A field ends at a zero byte in its text; one left as shown keeps
        // every byte it had, those after a zero byte included.
        const std::string& before = current.Text(k);
        const std::string& after = texts[static_cast<size_t>(k - 1)];
        // If the stored text is "Bern", a zero byte and "xyz", the form gives back "Bern", which
        // equals the part before the zero byte, so the field is left alone. Without a zero byte,
        // find gives npos and the whole text is compared.
        if (after != before.substr(0, before.find('\0'))) current.SetText(k, after);
    }
    // The memo link stays as the file holds it.
    current.MemoPresent = onDisk.MemoPresent;
    current.MemoPointer = onDisk.MemoPointer;
    file.Write(recordNumber, current);
    file.Close();
    core::FlashInputOk(tk);
    tk.window.PopWindow(handle);
}

}  // namespace addressbook
