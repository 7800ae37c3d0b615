/*
 * Runs the Mail-Merge and Export commands from the first dialog to the box that counts the
 * records. Each dialog loops on RunWindowEvents, takes one event code with TakeDialogEvent, and
 * either moves the focus or ends. The answers then go down one of two paths: ExportEntries for
 * dBASE tables and worksheets, WriteMergeFile for merge files and text. Both ask MayWrite before
 * they write, open the address file in an inner block that ends before the result box, and leave
 * the file formats to the writers. ExportContext carries what the steps share, among it the field
 * orders that the selection fills and the writers read.
 */
#include "addressbook/export_commands.h"

#include <array>
#include <functional>

#include "addressbook/export_files.h"
#include "addressbook/export_names.h"
#include "core/device_services.h"
#include "core/file_services.h"
#include "core/message_box.h"
#include "core/shared_dialogs.h"
#include "platform/clock.h"
#include "toolkit/toolkit.h"

namespace addressbook {

namespace {

using toolkit::Rect;
using toolkit::TextMode;
using namespace toolkit;  // the event codes

// For the three dialogs whose loops take EVENT_CLOSE_BOX as a cancel through IsCancel. The
// platform box of RunMailMerge uses kPlainWindow instead and leaves only on Escape.
constexpr WindowOptions kClosableOnly{false, true, false, false};
constexpr int kFilterLength = 20;

// A button is placed by one cell: the Rect gets the same row and column for both corners.
void AddCommandButton(Toolkit& tk, int id, int state, const std::string& text, int row,
                      int column) {
    tk.controls.AddButton(id, state, text, Rect{row, column, row, column}, ButtonKind::Command);
}

void AddOption(Toolkit& tk, int id, int state, const std::string& text, int row, int column) {
    tk.controls.AddButton(id, state, text, Rect{row, column, row, column}, ButtonKind::Option);
}

// The merge, name and export dialogs share this test, so a further way to cancel added here
// reaches all three.
bool IsCancel(int code) {
    return code == EVENT_ESCAPE || code == EVENT_CLOSE_BOX || code == EVENT_MENU;
}

// The entries of the open address file, read many at a time.
EntrySource EntriesOf(AddressRecordReader& records) {
    // The lambda keeps a reference to the reader, so the reader must outlive the EntrySource and
    // stay in the same block. Entries are numbered from 1 to Count().
    return {records.Count(), [&records](int32_t r) { return records.Record(r); }};
}

// The number of entries, 0 for a missing file.
int32_t EntriesInFile(platform::Dos& dos, const std::string& addressPath) {
    // A missing file is answered here, before Open is tried on it. The AddressFile is a temporary
    // that ends with the return statement; the export opens the file anew, so a count taken before
    // a dialog is not carried over to the writing.
    if (core::CountMatchingFiles(dos, addressPath) == 0) return 0;
    return AddressFile::Open(dos, addressPath).Count();
}

// False after the refusal box when the name is one of the program's own files.
bool MayWrite(ExportContext& c, const std::string& name) {
    // Must be asked before the writer runs, since the writers themselves make no such check. The
    // refusal box is already shown when this returns false, so callers just leave out the writing.
    if (!NamesOwnFile(c.tk.machine.dos(), c.ownFiles, name)) return true;
    ShowOwnFileRefusal(c.tk, name);
    return false;
}

// The tones come before the box, which is red for a failure and light green otherwise. The tail is
// appended straight after the number, so it has to bring its own separators.
void ShowResult(Toolkit& tk, bool written, int32_t count, const std::string& tail) {
    if (!written) core::PlayErrorTones(tk);
    core::ShowMessageBox(tk, TextMode::PlainLine,
                         "Number of exported records : " + std::to_string(count) + tail,
                         Rect{9, 25, 16, 65},
                         written ? core::GetSchemeWhiteOnLightGreen(tk.shared)
                                 : core::GetSchemeWhiteOnRed(tk.shared),
                         "OK");
}

// Focus in a dialog of buttons and edit fields: one of them at a time.
struct Focus {
    // Zero means that the focus is not on that kind of control. Each setter clears the other
    // number, so at most one is nonzero; the dialogs rely on this when they test field alone to
    // tell the two kinds apart.
    int button = 0, field = 0;
    void OnButton(int b) { button = b, field = 0; }
    void OnField(int f) { button = 0, field = f; }
};

// ---- The WordPerfect merge dialog ----

enum MergeField : int { kFieldBegin = 1, kFieldEnd, kRecordBegin, kRecordEnd, kMailList, kOutput };
// Buttons and edit fields are numbered separately: kMergeOk and kFieldBegin are both 1. Only the
// Focus member that holds the number tells which is meant.
constexpr int kMergeOk = 1, kMergeCancel = 2;

// The dialog's answer: false when cancelled.
bool AskMergeSettings(ExportContext& c, LineExport& how, std::string& name) {
    // The answers are stored only after OK; a cancel leaves how and name as they were. Either way
    // the window stays open, and WriteMergeFile closes it.
    Toolkit& tk = c.tk;
    core::ControlInsertFlag(tk.machine, 0);
    tk.shared.InsertMode = false;
    const int handle = tk.window.FindFreeWindowHandle();
    tk.window.PushWindow(handle, Rect{5, 14, 22, 68}, tk.window.StandardColours(), 15,
                         kClosableOnly, FrameKind::Single, "Mail Merge");
    WriteAt(tk, 1, 2, "Create a secondary file for WordPerfect");
    WriteAt(tk, 3, 2, " 1. Field-separator        - begin:");
    WriteAt(tk, 4, 31, "end  :");
    WriteAt(tk, 6, 2, " 2. Record-separator       - begin:");
    WriteAt(tk, 7, 31, "end  :");
    WriteAt(tk, 12, 2, " Mailing-list (empty for all):");
    tk.window.DrawInnerFrame(11, 31, 13, 54);
    WriteAt(tk, 15, 2, " Name export-file    :");
    tk.window.DrawInnerFrame(14, 31, 16, 54);
    tk.controls.AddEditField(kFieldBegin, "[", {3, 38, 2, 1});
    tk.controls.AddEditField(kFieldEnd, "]", {4, 38, 2, 1});
    tk.controls.AddEditField(kRecordBegin, "{", {6, 38, 2, 1});
    tk.controls.AddEditField(kRecordEnd, "}", {7, 38, 2, 1});
    // The list of the last entry read is offered, so accepting the dialog unchanged exports that
    // mailing list only, unless it is empty. The field must be cleared to get all entries.
    tk.controls.AddEditField(kMailList, c.data.CurrentRecord.Text(MailList), {12, 33, 21, 20});
    tk.controls.AddEditField(kOutput, "MERGE.WP", {15, 33, 21, 40});
    tk.window.DrawWindowRule(17);
    AddCommandButton(tk, kMergeOk, kStateDefault, "OK", 18, 16);
    AddCommandButton(tk, kMergeCancel, kStateNormal, "Cancel", 18, 36);

    Focus focus;
    // The focus starts on OK, so Enter at once accepts the texts offered above.
    focus.OnButton(kMergeOk);
    auto nextField = [&focus] {
        if (focus.field == kOutput)
            focus.OnButton(kMergeOk);
        else
            focus.OnField(focus.field + 1);
    };
    for (;;) {
        int cursor = 0, mode = kEditNormal;
        tk.events.RunWindowEvents(focus.button, focus.field, cursor, mode);
        const int code = tk.events.TakeDialogEvent(0);
        if (code == EVENT_BUTTON) {
            // The first take gives the kind of event, this second one the number of the button.
            const int b = tk.events.TakeDialogEvent(kTakeButton);
            if (b == kMergeOk) break;
            if (b == kMergeCancel) return false;
        } else if (IsCancel(code)) {
            return false;
        } else if (code == EVENT_EDIT_FIELD) {
            focus.OnField(tk.events.TakeDialogEvent(kTakeEditField));
        } else if (code == EVENT_ENTER) {
            // Enter in a field moves on instead of accepting. From kFieldBegin six presses lead
            // through the fields to OK, and the seventh accepts.
            if (focus.field) {
                nextField();
            } else {
                if (focus.button == kMergeCancel) return false;
                break;
            }
        } else if (code == EVENT_TAB || code == EVENT_BACK_TAB) {
            // Both tab keys go forward through the fields and end on OK. On the buttons they just
            // switch between OK and Cancel; Down, Up or an edit-field event leads from there into
            // the fields.
            if (focus.field)
                nextField();
            else
                focus.OnButton(focus.button == kMergeOk ? kMergeCancel : kMergeOk);
        } else if (code == EVENT_DOWN) {
            if (focus.field)
                nextField();
            else
                focus.OnField(kFieldBegin);
        } else if (code == EVENT_UP) {
            // The way up is a ring: from either button to the last field, back field by field, and
            // from the first one to OK.
            if (!focus.field)
                focus.OnField(kOutput);
            else if (focus.field == kFieldBegin)
                focus.OnButton(kMergeOk);
            else
                focus.OnField(focus.field - 1);
        }
    }
    auto text = [&tk](int field) { return tk.controls.GetEditFieldText(field); };
    // The order must match the members of separators: begin and end of a field, then begin and end
    // of a record.
    how.separators = {text(kFieldBegin), text(kFieldEnd), text(kRecordBegin), text(kRecordEnd)};
    // FitText brings the text to kFilterLength, the length of the blank filter that WriteMergeFile
    // sets for the text export.
    how.filter = FitText(text(kMailList), kFilterLength);
    name = text(kOutput);
    return true;
}

// ---- The export dialog ----

enum ExportControl : int { kDbase = 1, kLotus = 2, kAscii = 3, kExportOk = 4, kExportCancel = 5 };
constexpr int kNameField = 1;
// Indexed by the format's button number, kDbase to kAscii. These begin at 1, so slot 0 is a
// filler; the defaults array in ExportAddresses is laid out the same way.
const std::array<const char*, 4> kExtensions = {"", ".DBF", ".WK1", ".ASC"};
const std::array<const char*, 4> kDefaultFiles = {"", "MAILMERG.DBF", "MAILMERG.WK1",
                                                  "MAILMERG.ASC"};

// The name with its extension replaced: the last four characters of the
// name without trailing blanks; a shorter name takes the extension after
// it, and an empty one stays empty (the format's default name is taken).
std::string WithExtension(const std::string& typed, int format) {
    // "MAILMERG.DBF" with kLotus is cut from 12 characters to 8 and becomes "MAILMERG.WK1"; "AB"
    // is too short to cut and becomes "AB.WK1".
    std::string name = toolkit::Trimmed(typed);
    if (name.empty()) return name;
    if (name.size() >= 4) name.resize(name.size() - 4);
    return name + kExtensions[static_cast<size_t>(format)];
}

}  // namespace

// ---- Mail-Merge ----

void AskMergeFileName(Toolkit& tk, std::string& name, bool& cancelled) {
    cancelled = false;
    // Hidden until the last line of the method. The loop therefore leaves by break and not by
    // return, so that the pointer, the edit field and the window are put back after a cancel too.
    tk.mouse.HideMousePointer();
    const int handle = tk.window.FindFreeWindowHandle();
    tk.window.PushWindow(handle, Rect{10, 12, 16, 60}, core::GetSchemeWhiteOnLightGreen(tk.shared),
                         15, kClosableOnly, FrameKind::Single, "Merge MS-WORD");
    tk.window.DrawInnerFrame(3, 2, 5, 44);
    tk.controls.AddEditField(1, name, {4, 3, 41, 40});
    WriteAt(tk, 1, 3, "Accept or change file-name");
    WriteAt(tk, 6, 3, "and press ENTER");
    for (;;) {
        int cursor = 0, mode = kEditNormal;
        tk.events.RunWindowEvents(0, 1, cursor, mode);
        const int code = tk.events.TakeDialogEvent(0);
        if (code == EVENT_ENTER) break;
        if (IsCancel(code)) {
            cancelled = true;
            break;
        }
    }
    // Read before the field is removed. It is read after a cancel as well, so name changes in that
    // case too and callers must test cancelled before they use it.
    const std::string typed = tk.controls.GetEditFieldText(1);
    // A host path keeps its case, as every host path on this machine does.
    name = !typed.empty() && typed[0] == '/' ? typed : UpperCase(typed);
    tk.controls.RemoveEditField(1);
    tk.window.PopWindow(handle);
    // Enter on an empty field counts as a cancel, so no export starts without a name.
    if (name.empty()) cancelled = true;
    tk.mouse.ShowMousePointer();
}

void ShowTextExportHelp(Toolkit& tk) {
    const int handle = tk.window.FindFreeWindowHandle();
    tk.window.PushWindow(handle, Rect{5, 3, 11, 30}, core::GetSchemeWhiteOnLightGreen(tk.shared),
                         15, kPlainWindow, FrameKind::Single, "");
    int row = 2;
    for (const char* line : {"Exporting all fields", "would make the text-file",
                             "too wide. Please choose a", "number of fields with",
                             "the mouse or space-bar."})
        WriteAt(tk, row++, 2, line);
}

void WriteMergeFile(ExportContext& c, const std::string& addressPath, const std::string& name,
                    const core::FieldOrderList& order, int16_t count, int16_t& mode,
                    int16_t& status) {
    Toolkit& tk = c.tk;
    platform::Dos& dos = tk.machine.dos();
    status = core::STATUS_DONE;
    // Checked before the dialog, so that nobody fills in settings for an export with no entries.
    if (EntriesInFile(dos, addressPath) < 1) {
        status = core::STATUS_FILE_EMPTY;
        return;
    }
    LineExport how;
    how.order = order;
    how.count = count;
    std::string output = name;
    if (mode == MERGE_MODE_ASCII) {
        how.ascii = true;
        // Only there to complete the settings: WriteLineFile does not apply the filter when ascii
        // is set, so the text export takes every entry.
        how.filter = std::string(kFilterLength, ' ');
    } else if (!AskMergeSettings(c, how, output)) {
        // AskMergeSettings does not hand back its window handle, so the window is closed with 0 in
        // place of one.
        mode = -1;
        tk.window.PopWindow(0);
        return;
    }
    if (MayWrite(c, output)) {
        // Declared outside the block so that the count outlives the reader and the address file,
        // which are gone before the result box waits for the user.
        int32_t written = 0;
        {
            AddressFile addresses = AddressFile::Open(dos, addressPath);
            AddressRecordReader records(addresses, addresses.Count());
            written = WriteLineFile(dos, output, EntriesOf(records), how);
        }
        // Entries exist at this point, so a count of 0 means that none passed the mailing-list
        // filter. WriteLineFile then leaves no file of that name, and the box says so.
        ShowResult(tk, written > 0, written,
                   written > 0 ? "|||Export-file    :|" + output : "|||Exportfile was not created.");
    }
    // Also 0 after a refused name or an export of no records: -1 is kept for the cancelled dialog.
    mode = 0;
    tk.window.PopWindow(0);
}

void RunMailMerge(ExportContext& c, int16_t& mergePlatform, const std::string& addressPath,
                  int16_t& status) {
    Toolkit& tk = c.tk;
    const int handle = tk.window.FindFreeWindowHandle();
    tk.window.PushWindow(handle, Rect{10, 28, 16, 52}, core::GetSchemeWhiteOnLightGreen(tk.shared),
                         15, kPlainWindow, FrameKind::Double, "Mail-Merge");
    WriteAt(tk, 1, 3, "Choose Platform");
    WriteAt(tk, 6, 3, "and press Enter");
    AddOption(tk, 1, kStateOff, "MS-Word", 3, 3);
    AddOption(tk, 2, kStateOff, "WordPerfect", 4, 3);
    // The parameter itself holds the current choice, and its values are the button numbers. After
    // Escape it keeps the option last marked, so it does not tell a caller that the user
    // cancelled.
    mergePlatform = 1;
    tk.controls.ChangeButtonState(1, kStateOn);
    auto choose = [&](int k) {
        // Off first, then on: when k is already the current option, the second call leaves it
        // marked.
        tk.controls.ChangeButtonState(mergePlatform, kStateOff);
        tk.controls.ChangeButtonState(k, kStateOn);
        mergePlatform = static_cast<int16_t>(k);
    };
    bool cancelled = false;
    for (bool done = false; !done;) {
        int cursor = 0, mode = kEditNormal;
        tk.events.RunWindowEvents(mergePlatform, 0, cursor, mode);
        const int code = tk.events.TakeDialogEvent(0);
        if (code == EVENT_BUTTON) {
            const int b = tk.events.TakeDialogEvent(kTakeButton);
            // A click both chooses and accepts here, while in the export dialog it only chooses.
            if (b == 1 || b == 2) {
                choose(b);
                done = true;
            }
        } else if (code == EVENT_ENTER) {
            done = true;
        } else if (code == EVENT_UP || code == EVENT_DOWN) {
            // With just two options, Up and Down both mean the other one.
            choose(mergePlatform == 1 ? 2 : 1);
        } else if (code == EVENT_ESCAPE) {
            cancelled = done = true;
        }
    }
    tk.controls.RemoveButton(0);
    tk.window.PopWindow(handle);
    if (cancelled) return;
    if (mergePlatform == 1) {
        std::string name = DefaultExportName(tk.machine.dos(), "MAILMERG.DBF");
        bool nameCancelled = false;
        AskMergeFileName(tk, name, nameCancelled);
        if (!nameCancelled) ExportDbase(c, addressPath, name);
        return;
    }
    int16_t count = 0, result = 0;
    if (c.selectFields) c.selectFields(c.data.MergeFieldOrder, "Mail-Merge", count, result);
    // Without a field selection there is no order to write by. The test also stands before the
    // call above, as calling an empty std::function throws.
    if (result == -1 || !c.selectFields) return;
    // Any mode but MERGE_MODE_ASCII runs the merge dialog, which also supplies the file name; that
    // is why the name passed below is empty.
    int16_t mode = 0;
    WriteMergeFile(c, addressPath, "", c.data.MergeFieldOrder, count, mode, status);
}

// ---- Export ----

namespace {

using ExportWriter = std::function<void(platform::Dos&, const EntrySource&)>;

// Every entry of the address file into the export file through the writer,
// the address file held meanwhile; then the box that counts them.
void ExportEntries(ExportContext& c, const std::string& addressPath, const std::string& name,
                   const ExportWriter& write) {
    // Refused before the address file is opened or the writer makes its output.
    if (!MayWrite(c, name)) return;
    platform::Dos& dos = c.tk.machine.dos();
    int32_t n = 0;
    {
        // The order matters: the reader works on the file and the source refers to the reader, so
        // they are declared in that order and destroyed in reverse.
        AddressFile addresses = AddressFile::Open(dos, addressPath);
        AddressRecordReader records(addresses, addresses.Count());
        const EntrySource entries = EntriesOf(records);
        n = entries.count;
        write(dos, entries);
    }
    // The writer returns nothing, so getting here counts as success, and the number shown is that
    // of the entries in the address file.
    ShowResult(c.tk, true, n, "|||Export-file :|" + name);
}

}  // namespace

void ExportDbase(ExportContext& c, const std::string& addressPath, const std::string& name) {
    ExportEntries(c, addressPath, name, [&](platform::Dos& dos, const EntrySource& entries) {
        // The date comes from the machine's clock and is passed on for the table's header; a
        // worksheet takes none.
        WriteDbaseFile(dos, name, entries, c.tk.machine.clock().getDate());
    });
}

void ExportLotus(ExportContext& c, const std::string& addressPath, const std::string& name) {
    ExportEntries(c, addressPath, name, [&](platform::Dos& dos, const EntrySource& entries) {
        WriteLotusFile(dos, name, entries);
    });
}

void ExportAddresses(ExportContext& c, const std::string& addressPath, int16_t& selectionResult,
                     int16_t& status) {
    Toolkit& tk = c.tk;
    platform::Dos& dos = tk.machine.dos();
    std::array<std::string, 4> defaults;
    // Found before the window opens and kept, since they serve twice: the first fills the name
    // field, and the chosen format's one replaces a name left empty.
    for (int k = 1; k <= 3; ++k)
        defaults[static_cast<size_t>(k)] = DefaultExportName(dos, kDefaultFiles[static_cast<size_t>(k)]);
    selectionResult = 0;
    status = core::STATUS_DONE;
    if (EntriesInFile(dos, addressPath) < 1) {
        status = core::STATUS_FILE_EMPTY;
        return;
    }
    const int handle = tk.window.FindFreeWindowHandle();
    tk.window.PushWindow(handle, Rect{5, 14, 22, 68}, tk.window.StandardColours(), 15,
                         kClosableOnly, FrameKind::Single, "Export");
    core::ControlInsertFlag(tk.machine, 0);
    tk.shared.InsertMode = false;
    WriteAt(tk, 2, 1, " Export address file to:");
    AddOption(tk, kDbase, kStateOn, "dBASE III file (.DBF) ", 5, 23);
    AddOption(tk, kLotus, kStateOff, "LOTUS 123 Rel 2.0 (.WK1)", 6, 23);
    AddOption(tk, kAscii, kStateOff, "ASCII-file", 7, 23);
    WriteAt(tk, 5, 1, "Move cursor to");
    WriteAt(tk, 6, 1, "desired format");
    WriteAt(tk, 7, 1, "and press Space-bar");
    WriteAt(tk, 14, 2, " Name export-file :");
    tk.window.DrawInnerFrame(13, 21, 15, 54);
    const toolkit::FieldPlace namePlace{14, 22, 31, 50};
    tk.controls.AddEditField(kNameField, defaults[kDbase], namePlace);
    tk.window.DrawWindowRule(17);
    AddCommandButton(tk, kExportOk, kStateDefault, "OK", 18, 16);
    AddCommandButton(tk, kExportCancel, kStateNormal, "Cancel", 18, 36);

    // The chosen format and the focus are separate. Four times Down from OK passes the three
    // options and reaches the name field, a fifth returns to OK, and Enter then still exports
    // dBASE, because only Space, Enter or a click on an option calls choose.
    int format = kDbase;
    Focus focus;
    focus.OnButton(kExportOk);
    auto choose = [&](int k) {
        tk.controls.ChangeButtonState(format, kStateOff);
        tk.controls.ChangeButtonState(k, kStateOn);
        format = k;
        focus.OnButton(k);
        // Added again, so that the field shows its new name at once.
        tk.controls.AddEditField(kNameField,
                                 WithExtension(tk.controls.GetEditFieldText(kNameField), k),
                                 namePlace);
    };
    bool accepted = false;
    for (bool done = false; !done;) {
        int cursor = 0, mode = kEditNormal;
        tk.events.RunWindowEvents(focus.button, focus.field, cursor, mode);
        const int code = tk.events.TakeDialogEvent(0);
        const int on = focus.field ? 0 : focus.button;  // the focused button, 0 on the field
        const bool onOption = on >= kDbase && on <= kAscii;
        if (code == EVENT_BUTTON) {
            const int b = tk.events.TakeDialogEvent(kTakeButton);
            if (b >= kDbase && b <= kAscii) choose(b);
            if (b == kExportOk) accepted = done = true;
            if (b == kExportCancel) done = true;
        } else if (IsCancel(code)) {
            done = true;
        } else if (code == EVENT_EDIT_FIELD) {
            // There is one edit field, so its number need not be asked for as in the merge dialog.
            focus.OnField(kNameField);
        } else if (code == EVENT_ENTER) {
            // Enter accepts only on OK. In the field it moves to OK, on an option it chooses it,
            // and on Cancel it ends the loop with accepted still false.
            if (focus.field) focus.OnButton(kExportOk);
            else if (onOption) choose(on);
            else if (on == kExportOk) accepted = done = true;
            else done = true;
        } else if (code == EVENT_SPACE) {
            if (onOption) choose(on);
        } else if (code == EVENT_TAB || code == EVENT_BACK_TAB) {
            // Both tab keys run forward: dBASE, Lotus, ASCII, the name, OK, then back and forth
            // between OK and Cancel.
            if (focus.field) focus.OnButton(kExportOk);
            else if (on == kAscii) focus.OnField(kNameField);
            else if (onOption) focus.OnButton(on + 1);
            else focus.OnButton(on == kExportOk ? kExportCancel : kExportOk);
        } else if (code == EVENT_DOWN) {
            // Like Tab, except that either command button leads round to the first option.
            if (focus.field) focus.OnButton(kExportOk);
            else if (on == kAscii) focus.OnField(kNameField);
            else if (onOption) focus.OnButton(on + 1);
            else focus.OnButton(kDbase);
        } else if (code == EVENT_UP) {
            // The reverse ring: the name, ASCII, Lotus, dBASE, OK, and from OK or Cancel to the
            // name again.
            if (focus.field) focus.OnButton(kAscii);
            else if (on == kDbase) focus.OnButton(kExportOk);
            else if (onOption) focus.OnButton(on - 1);
            else focus.OnField(kNameField);
        } else if (code == EVENT_LEFT || code == EVENT_RIGHT) {
            if (on == kExportOk || on == kExportCancel)
                focus.OnButton(on == kExportOk ? kExportCancel : kExportOk);
        }
    }
    if (!accepted) {
        selectionResult = -1;
        tk.window.PopWindow(handle);
        return;
    }
    // WithExtension keeps an empty name empty through changes of format, so the default taken here
    // is that of the format finally chosen.
    std::string name = toolkit::Trimmed(tk.controls.GetEditFieldText(kNameField));
    if (name.empty()) name = defaults[static_cast<size_t>(format)];
    if (format == kDbase) {
        ExportDbase(c, addressPath, name);
    } else if (format == kLotus) {
        ExportLotus(c, addressPath, name);
    } else if (c.selectFields) {
        int16_t count = 0;
        c.selectFields(c.data.ExportFieldOrder, "Export", count, selectionResult);
        if (selectionResult != -1) {
            // selectionResult doubles as the mode argument, so what WriteMergeFile leaves in it
            // becomes the result of the command. This value makes it skip the merge dialog and use
            // the name from here.
            selectionResult = MERGE_MODE_ASCII;
            WriteMergeFile(c, addressPath, name, c.data.ExportFieldOrder, count, selectionResult,
                           status);
        }
    }
    // The export dialog stays open under the field selection and the result box, and closes here
    // for all three formats.
    tk.window.PopWindow(handle);
}

}  // namespace addressbook
