/*
 * Runs short modal exchanges on top of the toolkit: boxes answered by a button number, a timed
 * flash, and two loops that turn window events into focus moves until one ends them. In the form
 * loop, Control-A leads to the character chooser, whose pick is spliced into the field's text and
 * stored back padded. Nothing is kept here between calls: focus, choice and stop flag live in the
 * caller's variables, windows and fields in the toolkit.
 */
#include "core/shared_dialogs.h"

#include <cstdio>

#include "core/key_waits.h"
#include "core/message_box.h"
#include "toolkit/toolkit.h"

namespace core {

namespace {

// Codes 128 to 164 in order, then 237; 165 is not offered.
constexpr int kFirstSpecialCode = 128;
constexpr int kLastRunCode = 164;
constexpr int kLastSpecialCode = 237;

// One line of the chooser: "130 82 " and the character, padded to the list width.
std::string SpecialCharacterLine(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d %02X ", code, code);
    std::string line = text;
    // The character must come last before the padding: once the chooser trims the blanks,
    // InsertCharacterAtCursor takes it with back().
    line += static_cast<char>(code);
    line.resize(toolkit::kListItemLength, ' ');
    return line;
}

// The focus after the given field: the next one, "Input OK" after the last.
void NextField(int& button, int& field) {
    if (field >= kFormFieldCount) {
        field = 0;
        button = kFormOkButton;
    } else {
        ++field;
        button = 0;
    }
}

}  // namespace

void StoreFieldText(toolkit::Toolkit& tk, int field, const std::string& text) {
    const int slot = tk.controls.LookUpEditFieldSlot(field);
    if (slot == 0) return;
    // The NUL goes on before the cut, so a text of kEditFieldTextLength characters or more is
    // stored without one; a shorter text has blanks after its NUL.
    std::string stored = (text + '\0').substr(0, toolkit::kEditFieldTextLength);
    stored.resize(toolkit::kEditFieldTextLength, ' ');
    tk.controls.EditFieldTable[static_cast<size_t>(slot)].Text = stored;
}

int AskCreateMissingFile(toolkit::Toolkit& tk, const std::string& path, int& answer) {
    // Either slash separates, so "C:\DATA/A.FIL" shows as "A.FIL"; a path without one is shown
    // whole.
    const size_t sep = path.find_last_of("\\/");
    const std::string name = sep == std::string::npos ? path : path.substr(sep + 1);
    for (int hz = 2000; hz <= 2900; hz += 150) tk.machine.tone(hz, 0.1);
    const std::string text = "File " + name + " not found |" +
                             "in current directory or DOS path!|" + "OK to create new one ?|";
    answer = ShowMessageBox(tk, toolkit::TextMode::PlainLine, text, toolkit::Rect{9, 17, 14, 64},
                            GetSchemeWhiteOnRed(tk.shared), "OK", "Not OK");
    return answer;
}

void AskForMorePage(toolkit::Toolkit& tk, std::string& status) {
    status.clear();
    // Only 2, the second button, stops the report; any other result clears the window for the next
    // page.
    if (tk.boxes.ShowNoticeBox(toolkit::TextMode::PlainLine, "Press < OK > for more..",
                               toolkit::Rect{21, 25, 23, 54}, "OK", "STOP") == 2)
        status = "99";
    else
        tk.window.ClearWindow();
}

int ShowEndOfFile(toolkit::Toolkit& tk) {
    return tk.boxes.ShowNoticeBox(toolkit::TextMode::PlainLine, "End of file..",
                                  toolkit::Rect{21, 25, 23, 54}, "OK");
}

void FlashInputOk(toolkit::Toolkit& tk) {
    // Without a free handle no window opens; writing and closing would then
    // reach the caller's windows.
    const int handle = tk.window.FindFreeWindowHandle();
    if (handle == 0) return;
    tk.window.PushWindow(handle, toolkit::Rect{12, 30, 15, 45},
                         GetSchemeWhiteOnLightGreen(tk.shared), 15, toolkit::kPlainWindow,
                         toolkit::FrameKind::Single, "");
    tk.window.SetWindowCursor(2, 4);
    tk.window.WriteInWindow(toolkit::TextMode::PlainLine, "Input OK");
    platform::Clock& clock = tk.machine.clock();
    const double start = clock.secondsSinceMidnight();
    // The clock restarts at midnight, so with a start of 86399.5 a plain subtraction would turn
    // hugely negative and the window would stay up; SecondsElapsedSince counts across that.
    while (SecondsElapsedSince(clock, start) < 1.0) {
        // Reading the tick count rests a moment while no tick has passed.
        clock.ticks();
    }
    tk.window.PopWindow(handle);
}

void WaitForButtonChoice(toolkit::Toolkit& tk, int& choice) {
    choice = 1;
    for (;;) {
        int cursor = 0, mode = 0;
        tk.events.RunWindowEvents(choice, 0, cursor, mode);
        switch (tk.events.TakeDialogEvent(0)) {
        case toolkit::EVENT_BUTTON: {
            const int id = tk.events.TakeDialogEvent(toolkit::kTakeButton);
            if (id >= 1 && id <= 3) {
                choice = id;
                return;
            }
            break;
        }
        // All four leave the current choice in place, so the caller cannot tell Escape from Enter.
        case toolkit::EVENT_ENTER:
        case toolkit::EVENT_OTHER_WINDOW:
        case toolkit::EVENT_ESCAPE:
        case toolkit::EVENT_MENU:
            return;
        case toolkit::EVENT_TAB:
        case toolkit::EVENT_RIGHT:
            choice = choice % 3 + 1;
            break;
        case toolkit::EVENT_LEFT:
            // Adding 1 is stepping back by one in a ring of three: 1 gives 3, 2 gives 1, 3 gives
            // 2.
            choice = (choice + 1) % 3 + 1;
            break;
        default:
            break;
        }
    }
}

int RunFormDialog(toolkit::Toolkit& tk, int& button, int& field, bool& stop) {
    // Kept outside the loop, unlike mode, so the position carries over from one event run to the
    // next; Control-A hands it on as the place to insert.
    int cursor = 0;
    for (;;) {
        int mode = 0;
        tk.events.RunWindowEvents(button, field, cursor, mode);
        const int code = tk.events.TakeDialogEvent(0);
        switch (code) {
        case toolkit::EVENT_BUTTON: {
            const int id = tk.events.TakeDialogEvent(toolkit::kTakeButton);
            // Both buttons return the same event code; only stop tells the caller which one ended
            // the form.
            if (id == kFormOkButton) return code;
            if (id == kFormStopButton) {
                stop = true;
                return code;
            }
            break;
        }
        case toolkit::EVENT_EDIT_FIELD:
            button = 0;
            field = tk.events.TakeDialogEvent(toolkit::kTakeEditField);
            break;
        case toolkit::EVENT_CLOSE_BOX:
        case toolkit::EVENT_ESCAPE:
        case toolkit::EVENT_MENU:
            stop = true;
            return code;
        case toolkit::EVENT_ENTER:
            // Enter in a field moves on rather than accepting the form: from field 14 it lands on
            // OK, and a further Enter there finishes.
            if (field != 0) {
                NextField(button, field);
            } else if (button == kFormOkButton) {
                return code;
            } else if (button == kFormStopButton) {
                stop = true;
                return code;
            }
            break;
        case toolkit::EVENT_TAB:
        case toolkit::EVENT_BACK_TAB:
            // From the buttons this only swaps OK and STOP; getting back to the fields takes Up,
            // Down or a click.
            if (field != 0)
                NextField(button, field);
            else if (button == kFormOkButton)
                button = kFormStopButton;
            else if (button == kFormStopButton)
                button = kFormOkButton;
            break;
        case toolkit::EVENT_UP:
            if (field == 0) {
                button = 0;
                field = kFormFieldCount;
            } else if (field == 1) {
                field = 0;
                button = kFormOkButton;
            } else {
                --field;
            }
            break;
        case toolkit::EVENT_DOWN:
            if (field == 0) {
                button = 0;
                field = 1;
            } else {
                NextField(button, field);
            }
            break;
        case toolkit::EVENT_CTRL_A:
            if (field != 0) InsertSpecialCharacter(tk, field, cursor);
            break;
        default:
            break;
        }
    }
}

std::vector<std::string> SpecialCharacterLines() {
    std::vector<std::string> lines;
    lines.reserve(kSpecialCharacterCount);
    for (int code = kFirstSpecialCode; code <= kLastRunCode; ++code)
        lines.push_back(SpecialCharacterLine(code));
    // The run gives 37 lines and this one the 38th, matching the kSpecialCharacterCount passed to
    // the list.
    lines.push_back(SpecialCharacterLine(kLastSpecialCode));
    return lines;
}

int ChooseSpecialCharacter(toolkit::Toolkit& tk, int& index, std::string& chosen) {
    const std::vector<std::string> lines = SpecialCharacterLines();
    index = tk.boxes.PickFromList(lines, kSpecialCharacterCount, 6, 2);
    if (index != 0) {
        // The picked index is 1-based: 1 is code 128 in lines[0], 38 is code 237 in lines[37].
        const std::string& line = lines[static_cast<size_t>(index - 1)];
        chosen = toolkit::Trimmed(line);
    }
    return index;
}

void InsertSpecialCharacter(toolkit::Toolkit& tk, int field, int cursor) {
    // Checked before the chooser opens, so no list appears when there is no field to receive the
    // character.
    if (tk.controls.LookUpEditFieldSlot(field) == 0) return;
    int index = 0;
    std::string chosen;
    if (ChooseSpecialCharacter(tk, index, chosen) == 0) return;
    std::string text = tk.controls.GetEditFieldText(field);
    InsertCharacterAtCursor(text, cursor, tk.shared.InsertMode, chosen);
    StoreFieldText(tk, field, text);
}

void InsertCharacterAtCursor(std::string& text, int cursor, bool insert, const std::string& chosen) {
    if (chosen.empty()) return;
    const char c = chosen.back();
    const size_t p = cursor < 0 ? 0 : static_cast<size_t>(cursor);
    // Appends directly, with no blanks to fill a gap: "AB" with cursor 5 becomes "ABx". It also
    // keeps p + 1 within the text for the substr below.
    if (p >= text.size()) {
        text += c;
        return;
    }
    // With "abc", cursor 1 and "x", inserting gives "axbc" and overwriting gives "axc".
    text = text.substr(0, p) + c + text.substr(insert ? p : p + 1);
}

}  // namespace core
