/*
 * Carries out the memo commands that reach outside the memo text: scrambling it with a password,
 * appending it to an export file and printing it. The password and the export name are asked for
 * in the same small window, opened by OpenNameWindow and taken down by CloseNameWindow, with an
 * event loop of its own in each command between the two. Scrambling changes the caller's lines in
 * place, while export and printing only read them and hand them to MemoTextBlock. An export
 * answers its write failures itself and asks again; a failure during printing goes to the caller
 * as an exception.
 */
#include "addressbook/memo_commands.h"

#include <array>

#include "addressbook/address_screen.h"
#include "addressbook/export_names.h"
#include "core/dates.h"
#include "core/file_services.h"
#include "core/device_services.h"
#include "core/key_waits.h"
#include "core/message_box.h"
#include "platform/file.h"
#include "toolkit/toolkit.h"

namespace addressbook {

namespace {

using toolkit::Rect;
using toolkit::TextMode;

constexpr int kNameField = 15;
constexpr int kEnterButton = 20;
constexpr int kHelpButton = 21;
constexpr toolkit::WindowOptions kClosableOnly{false, true, false, false};

const std::array<const char*, 18> kScrambleHelp = {
    "     This routine makes your memo-text unreadable in order to",
    "     prevent unauthorized use. The encryption method is simple",
    "     and offers a moderate level of protection.",
    "     The text is scrambled with the aid of a password that you",
    "     supply beforehand. Text is made readable again by calling",
    "     the same procedure again with the same password.",
    "     Norvane does not store the password, so if you forget",
    "     the original password, it will be difficult to restore the",
    "     original text.",
    " ",
    "     In case a decryption fails to give a correct result, it",
    "     is obvious that the password was wrong. Either escape out",
    "     the memo-screen OR type in the *wrong* password again.",
    "     This brings you back to the correct, be it encrypted text,",
    "     and try again.",
    "     ",
    "     The longer the password is, the harder it will be to crack",
    "     the code. The password routine is not case-sensitive.",
};

// The small green window of the password and the export name: one field
// in an inner frame, its ENTER button, a line of text above and "and press "
// before the button.
int OpenNameWindow(toolkit::Toolkit& tk, const std::string& first, const std::string& second,
                   const std::string& name) {
    const int handle = tk.window.FindFreeWindowHandle();
    tk.window.PushWindow(handle, Rect{10, 12, 16, 60}, core::GetSchemeWhiteOnLightGreen(tk.shared),
                         15, kClosableOnly, toolkit::FrameKind::Single, "");
    tk.window.DrawInnerFrame({3, 2, 5, 44});
    tk.controls.AddEditField(kNameField, name, {4, 3, 41, 40});
    tk.controls.AddButton(kEnterButton, toolkit::kStateNormal, "ENTER ", Rect{6, 13, 6, 13},
                          toolkit::ButtonKind::Command);
    WriteAt(tk, 1, 2, first);
    if (!second.empty()) WriteAt(tk, 2, 2, second);
    WriteAt(tk, 6, 2, "and press ");
    return handle;
}

// Serves both windows, although only the password window adds the help button. The edit field goes
// too, so its text must be read before this call.
void CloseNameWindow(toolkit::Toolkit& tk, int handle) {
    tk.controls.RemoveButton(kEnterButton);
    tk.controls.RemoveButton(kHelpButton);
    tk.controls.RemoveEditField(kNameField);
    tk.window.PopWindow(handle);
}

bool IsCancel(int code) {
    return code == toolkit::EVENT_ESCAPE || code == toolkit::EVENT_CLOSE_BOX ||
           code == toolkit::EVENT_MENU;
}

}  // namespace

// Shows the rows and holds the program until a key or click, then closes its window again, so the
// caller finds its own window as before.
void ShowMemoHelpWindow(toolkit::Toolkit& tk, const std::string& title,
                        const std::vector<std::string>& rows) {
    const int handle = tk.window.FindFreeWindowHandle();
    tk.window.PushWindow(handle, Rect{4, 4, 22, 76}, core::GetSchemeWhiteOnLightCyan(tk.shared),
                         15, kClosableOnly, toolkit::FrameKind::Single, title);
    tk.window.ClearWindow();
    tk.window.SetWindowCursor(1, 1);
    for (const std::string& row : rows) tk.window.WriteInWindow(TextMode::PlainLine, row);
    core::WaitKeyOrClick(tk);
    tk.window.PopWindow(handle);
}

void ShowScrambleHelp(toolkit::Toolkit& tk) {
    ShowMemoHelpWindow(tk, "Help Encrypt", {kScrambleHelp.begin(), kScrambleHelp.end()});
}

// Asks for a password and runs ScrambleText over every line with the key made from it. Returns
// true only when the lines were changed; after a cancel or with an empty key they are untouched.
// The same call both scrambles and restores, so nothing here knows which of the two it is doing.
bool ScrambleMemoWithPassword(toolkit::Toolkit& tk, MemoLines& lines) {
    const int handle = OpenNameWindow(tk, "Please enter password which will be used",
                                      "to encrypt/decrypt the memo-text", "");
    tk.controls.AddButton(kHelpButton, toolkit::kStateNormal, " Help ", Rect{7, 13, 7, 13},
                          toolkit::ButtonKind::Command);
    core::ControlInsertFlag(tk.machine, 0);
    // The focus goes round field 15, button 20, button 21 (0 for the field).
    int focus = 0;
    bool accepted = false, done = false;
    auto next = [&focus](bool down) {
        static constexpr int order[] = {0, kEnterButton, kHelpButton};
        int at = focus == 0 ? 0 : focus == kEnterButton ? 1 : 2;
        // Two steps forward in a ring of three are one step back: up from the field, place 0,
        // gives (0 + 2) % 3 = 2, the help button.
        at = (at + (down ? 1 : 2)) % 3;
        focus = order[at];
    };
    while (!done) {
        int cursor = 0, mode = toolkit::kEditPassword;
        // The edit field is passed only while it has the focus; on a button, 0 stands in its
        // place.
        tk.events.RunWindowEvents(focus, focus == 0 ? kNameField : 0, cursor, mode);
        const int code = tk.events.TakeDialogEvent(0);
        const int button = tk.events.TakeDialogEvent(toolkit::kTakeButton);
        // Enter in the field accepts just as on the ENTER button. With the focus on the help
        // button it opens the help instead, and the loop goes on with the password still in its
        // field.
        if ((code == toolkit::EVENT_BUTTON && button == kEnterButton) ||
            (code == toolkit::EVENT_ENTER && focus != kHelpButton)) {
            accepted = done = true;
        } else if ((code == toolkit::EVENT_BUTTON && button == kHelpButton) ||
                   (code == toolkit::EVENT_ENTER && focus == kHelpButton)) {
            ShowScrambleHelp(tk);
        } else if (code == toolkit::EVENT_EDIT_FIELD) {
            focus = 0;
        } else if (code == toolkit::EVENT_DOWN || code == toolkit::EVENT_TAB ||
                   code == toolkit::EVENT_BACK_TAB) {
            next(true);
        } else if (code == toolkit::EVENT_UP) {
            next(false);
        } else if (IsCancel(code)) {
            done = true;
        }
    }
    // The text is fetched while the field still exists, and on a cancel as well; accepted decides
    // below whether it counts.
    const std::string key = PasswordKey(tk.controls.GetEditFieldText(kNameField));
    CloseNameWindow(tk, handle);
    if (!accepted || key.empty()) return false;
    for (std::string& line : lines) ScrambleText(line, key);
    return true;
}

// Appends the memo as one block to a file the user names. The loop ends on a cancel or a completed
// write; a refused name or a failed write leaves the window open with the name as typed. A blank
// memo is turned away before any window opens.
void ExportMemo(toolkit::Toolkit& tk, const AddressRecord& entry, const MemoLines& lines,
                const std::vector<std::string>& ownFiles) {
    if (IsMemoBlank(lines)) {
        ShowOkMessage(tk, "Memo is empty,|nothing to export.");
        return;
    }
    platform::Dos& dos = tk.machine.dos();
    const int handle = OpenNameWindow(tk, "Please issue name of export-file", "",
                                      DefaultExportName(dos, "NRVMEMO.ASC"));
    core::ControlInsertFlag(tk.machine, 0);
    for (;;) {
        int cursor = 0, mode = toolkit::kEditNormal;
        // The focus stays on the ENTER button while the name field takes the typing, so no focus
        // has to be tracked as in the password window.
        tk.events.RunWindowEvents(kEnterButton, kNameField, cursor, mode);
        const int code = tk.events.TakeDialogEvent(0);
        if (IsCancel(code)) break;
        const bool accept = code == toolkit::EVENT_ENTER ||
                            (code == toolkit::EVENT_BUTTON &&
                             tk.events.TakeDialogEvent(toolkit::kTakeButton) == kEnterButton);
        if (!accept) continue;
        const std::string name = tk.controls.GetEditFieldText(kNameField);
        // Tested before the file is opened, since appending even one block would damage a file the
        // program reads back.
        if (NamesOwnFile(dos, ownFiles, name)) {
            ShowOwnFileRefusal(tk, name);
            continue;
        }
        try {
            // Appended to, and so never through a link at its name: a link
            // there is refused like any name that cannot be written.
            const bool existed = core::CountMatchingFiles(dos, name) != 0;
            // Whether the file existed has to be asked before this line, because opening for
            // append can create it and the answer would then be yes in either case.
            platform::File out =
                platform::File::Append(dos, name, platform::Share::DenyWrite, false);
            // A block the disk cannot hold comes off again: the file keeps
            // whole blocks only, and one this export made goes.
            const int64_t length = out.size();
            try {
                out.write(MemoTextBlock(MemoBlockKind::Export, entry.Text(FirstName),
                                        entry.Text(Name),
                                        core::FormatLongDate(tk.machine.clock(), tk.shared.DateFormat),
                                        lines));
            } catch (const platform::RuntimeFailure&) {
                // With 1000 bytes in the file beforehand and a write that fails after 120 more,
                // the length goes back to 1000. A file that was not there before is closed and
                // then removed, so no empty file stays behind.
                out.cutBackTo(length);
                out.close();
                if (!existed) platform::RemoveIfPresent(dos, name);
                // Passed on to the outer handler, which sounds the tones and lets the loop ask
                // again.
                throw;
            }
            // Closed explicitly inside the outer try, so that a run-time failure raised by the
            // close is answered like a failed write instead of passing for a finished export.
            out.close();
            break;
        } catch (const platform::RuntimeFailure&) {
            // The export answers its own failures: the tones, and the name
            // as typed to try again or give up.
            core::PlayErrorTones(tk);
        }
    }
    CloseNameWindow(tk, handle);
}

// Prints the memo as one job on printer 1. A printer that is not ready gets a message box and a
// plain return, with nothing sent; a failure after that point is thrown as a device failure for
// the caller to handle.
void PrintMemo(toolkit::Toolkit& tk, const AddressRecord& entry, const MemoLines& lines) {
    platform::Machine& m = tk.machine;
    if (!core::IsPrinterReady(m, 1)) {
        core::PlayErrorTones(tk);
        core::ShowMessageBox(tk, TextMode::PlainLine, "| Printer not ready !", Rect{9, 25, 12, 50},
                             core::GetSchemeWhiteOnRed(tk.shared), "OK");
        return;
    }
    // The whole text is composed before the first byte goes out.
    const std::string block =
        MemoTextBlock(MemoBlockKind::Printout, entry.Text(FirstName), entry.Text(Name),
                      core::FormatLongDate(m.clock(), tk.shared.DateFormat), lines);
    // The job is ended only if the write succeeded; either failure raises the same exception.
    if (!m.printerWrite(block) || !m.printerEndJob())
        throw platform::RuntimeFailure(platform::FAIL_DEVICE_IO, "printer");
}

}  // namespace addressbook
