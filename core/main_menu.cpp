#include "core/main_menu.h"

#include <initializer_list>

#include "core/config.h"
#include "core/message_box.h"
#include "core/program.h"
#include "core/program_exit.h"
#include "toolkit/toolkit.h"

namespace core {

namespace {

// The item numbers are shared with the switches in the Run helpers and with kHotKeys, so inserting
// a row means renumbering there too. Access letters differ within a menu, and the titles' letters
// differ from each other: in Config, "Colour" takes C, so "Monochrome" points at position 2, its
// o. A "-" row has no case of its own in the switches.
struct MenuEntry {
    int menu, item;  // item 0: the title
    const char* text;
    int accessPos;  // the access letter's position in the text, from 1
};

// Texts with inner blanks line their short-cut key up at the right.
constexpr MenuEntry kMainMenu[] = {
    {MENU_DIARY, 0, "Diary", 1},
    {MENU_DIARY, 1, "Entry        F2", 1},
    {MENU_DIARY, 2, "Change       F3", 1},
    {MENU_DIARY, 3, "Remove       F4", 1},
    {MENU_DIARY, 4, "Pastsweep", 1},
    {MENU_DIARY, 5, "-", 1},
    {MENU_DIARY, 6, "End       Ctrl-Q", 2},
    {MENU_DIARY_REPORTS, 0, "Diary-Reports", 7},
    {MENU_DIARY_REPORTS, 1, "Today", 1},
    {MENU_DIARY_REPORTS, 2, "LookBack", 5},
    {MENU_DIARY_REPORTS, 3, "LookAhead", 5},
    {MENU_DIARY_REPORTS, 4, "Print", 1},
    {MENU_DIARY_REPORTS, 5, "-", 1},
    {MENU_DIARY_REPORTS, 6, "Calendar   F5", 1},
    {MENU_INFO, 0, "Info", 1},
    {MENU_INFO, 1, "Help     F1", 1},
    {MENU_INFO, 2, "Information", 1},
    {MENU_INFO, 3, "Memos", 1},
    {MENU_CONFIG, 0, "Config", 1},
    {MENU_CONFIG, 1, "Colour", 1},
    {MENU_CONFIG, 2, "Monochrome", 2},
    {MENU_CONFIG, 3, "-", 1},
    {MENU_CONFIG, 4, "Sound On", 8},
    {MENU_CONFIG, 5, "Sound Off", 8},
    {MENU_CONFIG, 6, "-", 1},
    {MENU_CONFIG, 7, "Make Alarm", 1},
    {MENU_CONFIG, 8, "MakeNoAlarm", 4},
    {MENU_CONFIG, 9, "-", 1},
    {MENU_CONFIG, 10, "Date Format", 1},
    {MENU_ADDRESSES, 0, "Addresses", 1},
    {MENU_ADDRESSES, 1, "Consult     F6", 1},
    {MENU_ADDRESSES, 2, "-", 1},
    {MENU_ADDRESSES, 3, "Entry       F7", 1},
    {MENU_ADDRESSES, 4, "Change      F8", 2},
    {MENU_ADDRESSES, 5, "Remove      F9", 1},
    {MENU_ADDRESSES, 6, "-", 1},
    {MENU_ADDRESSES, 7, "Mail-Merge", 1},
    {MENU_ADDRESSES, 8, "Export", 2},
    {MENU_ADDRESSES, 9, "Sort", 1},
    {MENU_UTILITIES, 0, "Utilities", 1},
    {MENU_UTILITIES, 1, "Transfer", 1},
    {MENU_UTILITIES, 2, "Back-Up", 1},
    {MENU_UTILITIES, 3, "Restore", 1},
    {MENU_UTILITIES, 4, "Hows&Why", 1},
    {MENU_UTILITIES, 5, "-", 1},
    {MENU_UTILITIES, 6, "SystemTime", 1},
    {MENU_UTILITIES, 7, "Calculator", 1},
    {MENU_QUIT, 0, "Quit", 1},
    {MENU_QUIT, 1, "ExitToDos  F10", 1},
};

// The scan codes of F1 to F10 run from 59 to 68, so F5 is 58 + 5 = 63. A row must name the item
// whose text shows that key, for F5 the Calendar, or the menu would promise one command and the
// key run another.
struct HotKey {
    int menu, item;
    char scan;  // extended key: a zero byte and this scan code; 0 for Ctrl-Q
};

// In the order they are registered: F1 to F10, then Ctrl-Q.
constexpr HotKey kHotKeys[] = {
    {MENU_INFO, 1, 59},      {MENU_DIARY, 1, 60},         {MENU_DIARY, 2, 61},
    {MENU_DIARY, 3, 62},     {MENU_DIARY_REPORTS, 6, 63}, {MENU_ADDRESSES, 1, 64},
    {MENU_ADDRESSES, 3, 65}, {MENU_ADDRESSES, 4, 66},     {MENU_ADDRESSES, 5, 67},
    {MENU_QUIT, 1, 68},      {MENU_DIARY, 6, 0},
};

constexpr char kCtrlQ = 17;

struct StatusNotice {
    int16_t status;
    void (*show)(Program& p, int16_t status);
};

// The standard notice of each status a command can leave; a row of the
// dispatcher names which of them it shows.
constexpr StatusNotice kStatusNotices[] = {
    {STATUS_FILE_MISSING,
     [](Program& p, int16_t) { ShowDiaryNotFound(p.tk, p.SelectedMenu, p.files.DiaryFilePath); }},
    {STATUS_FILE_EMPTY, [](Program& p, int16_t) { ShowDataFileEmpty(p.tk); }},
    {STATUS_OLD_DIARY_LAYOUT, [](Program& p, int16_t s) { ShowOldLayoutNotice(p.tk, s); }},
    {STATUS_OLD_ADDRESS_LAYOUT, [](Program& p, int16_t s) { ShowOldLayoutNotice(p.tk, s); }},
};

// The statuses of a command that reads the diary, and of one that reads it
// after the layout check.
constexpr std::initializer_list<int16_t> kDiaryStatuses = {
    STATUS_OLD_DIARY_LAYOUT, STATUS_FILE_MISSING, STATUS_FILE_EMPTY};
constexpr std::initializer_list<int16_t> kDiaryFileStatuses = {STATUS_FILE_MISSING,
                                                               STATUS_FILE_EMPTY};

// With "OK" as the only button the answer is 1, or 0 when the box was not shown or was left with
// Esc. The tones come first because the box waits for its answer.
int ShowRedNotice(toolkit::Toolkit& tk, const std::string& text, toolkit::Rect interior) {
    PlayErrorTones(tk);
    return ShowMessageBox(tk, toolkit::TextMode::PlainLine, text, interior,
                          GetSchemeWhiteOnRed(tk.shared), "OK");
}

// ---- The dispatcher ----

enum class After { Again, Return };

bool Among(int16_t status, std::initializer_list<int16_t> codes) {
    for (int16_t c : codes)
        if (c == status) return true;
    return false;
}

// The standard notice for a status the row names; Again after a notice.
After NoticeOr(Program& p, int16_t status, std::initializer_list<int16_t> codes, After otherwise) {
    if (!Among(status, codes)) return otherwise;
    for (const StatusNotice& n : kStatusNotices)
        if (n.status == status) n.show(p, status);
    return After::Again;
}

After RunDiaryItem(Program& p, int item) {
    ProgramCommands& c = p.commands;
    const WorkingFiles& f = p.files;
    switch (item) {
    case 1:
        p.RunStep([&] {
            CallHook(c.EnterDiaryEvents, f.DiaryFilePath, f.ConfigFilePath, f.DiaryReadOnly,
                     p.CommandStatus);
        });
        return NoticeOr(p, p.CommandStatus, {STATUS_OLD_DIARY_LAYOUT}, After::Return);
    case 2:
        p.RunStep([&] {
            CallHook(c.ChangeDiaryEvents, p.CommandStatus, f.DiaryFilePath, f.DiaryReadOnly);
        });
        return NoticeOr(p, p.CommandStatus, kDiaryStatuses, After::Again);
    case 3:
        p.RunStep([&] {
            CallHook(c.RemoveDiaryEvents, p.CommandStatus, f.DiaryFilePath, f.DiaryReadOnly);
        });
        return NoticeOr(p, p.CommandStatus, kDiaryStatuses, After::Again);
    case 4:
        if (f.DiaryReadOnly) {
            // Nothing ran that could have left a status to report.
            ShowReadOnlyNotice(p.tk);
            return After::Return;
        }
        p.RunStep([&] {
            CallHook(c.RunPastsweep, f.DiaryFilePath, f.HistoryFilePath, p.DiaryToolStatus);
        });
        // An old-layout diary is refused like in every other writing command.
        return NoticeOr(p, p.DiaryToolStatus, kDiaryStatuses, After::Return);
    case 6: p.QuitRequested = true; return After::Return;
    default: return After::Return;
    }
}

After RunReportItem(Program& p, int item) {
    ProgramCommands& c = p.commands;
    WorkingFiles& f = p.files;
    p.RunStep([&] { CallHook(c.CheckDiaryLayout, f.DiaryFilePath, p.CommandStatus); });
    if (p.CommandStatus == STATUS_OLD_DIARY_LAYOUT)
        return NoticeOr(p, p.CommandStatus, {STATUS_OLD_DIARY_LAYOUT}, After::Again);
    switch (item) {
    case 1:
        p.RunStep([&] { CallHook(c.ShowTodayPage, f.DiaryFilePath, p.CommandStatus); });
        return NoticeOr(p, p.CommandStatus, kDiaryStatuses, After::Again);
    case 2:
    case 3:
        f.OptionsText = item == 2 ? "Z7S" : "ZS";
        p.RunStep([&] {
            CallHook(c.ChooseDiaryItem, f.DiaryFilePath, p.ReportItemFilter, p.DiaryToolStatus);
        });
        if (Among(p.DiaryToolStatus, kDiaryFileStatuses))
            return NoticeOr(p, p.DiaryToolStatus, kDiaryFileStatuses, After::Again);
        if (p.DiaryToolStatus == STATUS_CANCELLED) {
            p.DiaryToolStatus = STATUS_DONE;
            return After::Again;
        }
        // The scan lists the report and goes back to the top of the dispatcher.
        p.RunStep([&] { CallHook(c.ScanDiaryForReport); });
        return After::Again;
    case 4:
        p.RunStep([&] { CallHook(c.PrintDiaryReport, f.DiaryFilePath, p.DiaryToolStatus); });
        return After::Return;
    case 6: p.RunStep([&] { CallHook(c.RunCalendar, f.DiaryFilePath); }); return After::Return;
    default: return After::Return;
    }
}

After RunInfoItem(Program& p, int item) {
    ProgramCommands& c = p.commands;
    switch (item) {
    case 1: p.RunStep([&] { CallHook(c.ShowMainHelp); }); break;
    case 2: p.RunStep([&] { CallHook(c.ShowInformation); }); break;
    case 3: p.RunStep([&] { CallHook(c.ShowMemoInfo); }); break;
    default: break;
    }
    return After::Return;
}

// These settings are changed by functions called directly, not through p.commands, and no status
// is read back, so no notice follows.
After RunConfigItem(Program& p, int item) {
    toolkit::Toolkit& tk = p.tk;
    const std::string& path = p.files.ConfigFilePath;
    switch (item) {
    case 1: p.RunStep([&] { SelectColourScreen(tk, path, p.ScreenAttribute); }); break;
    case 2: p.RunStep([&] { SelectMonochromeScreen(tk, path, p.ScreenAttribute); }); break;
    case 4: p.RunStep([&] { SelectSoundOn(tk, path); }); break;
    case 5: p.RunStep([&] { SelectSoundOff(tk, path); }); break;
    case 7: p.RunStep([&] { SetMakeAlarm(tk, path, -1); }); break;
    case 8: p.RunStep([&] { SetMakeAlarm(tk, path, 0); }); break;
    case 10: p.RunStep([&] { ChooseDateFormat(tk, path); }); break;
    default: break;
    }
    return After::Return;
}

After RunAddressItem(Program& p, int item) {
    ProgramCommands& c = p.commands;
    const WorkingFiles& f = p.files;
    p.RunStep([&] { CallHook(c.CheckAddressFileLayout, f.AddressFilePath, p.CommandStatus); });
    if (p.CommandStatus == STATUS_OLD_ADDRESS_LAYOUT)
        return NoticeOr(p, p.CommandStatus, {STATUS_OLD_ADDRESS_LAYOUT}, After::Again);
    switch (item) {
    case 1:
    case 4:
    case 5:
        p.RunStep([&] {
            CallHook(c.BrowseAddresses, f.AddressFilePath, f.MemoFilePath, p.CommandStatus,
                     p.SelectedMenuItem);
        });
        return NoticeOr(p, p.CommandStatus, {STATUS_FILE_EMPTY}, After::Return);
    case 3: p.RunStep([&] { CallHook(c.EnterAddresses, f.AddressFilePath); }); return After::Return;
    case 7:
        p.RunStep(
            [&] { CallHook(c.RunMailMerge, p.MergePlatform, f.AddressFilePath, p.CommandStatus); });
        return NoticeOr(p, p.CommandStatus, {STATUS_FILE_EMPTY}, After::Return);
    case 8:
        p.RunStep([&] {
            CallHook(c.ExportAddresses, f.AddressFilePath, p.SelectionResult, p.CommandStatus);
        });
        return NoticeOr(p, p.CommandStatus, {STATUS_FILE_EMPTY}, After::Return);
    case 9: {
        const std::string title = "Sort";
        p.RunStep([&] {
            CallHook(c.SelectFieldOrder, p.SortFieldOrder, title, p.SortFieldCount,
                     p.SelectionResult);
        });
        if (p.SelectionResult == -1) return After::Return;
        p.RunStep([&] {
            CallHook(c.SortAddressFile, f.AddressFilePath, p.SortFieldOrder, p.SortFieldCount,
                     p.SelectionResult, p.CommandStatus);
        });
        return NoticeOr(p, p.CommandStatus, {STATUS_FILE_EMPTY}, After::Return);
    }
    default: return After::Return;
    }
}

After RunUtilitiesItem(Program& p, int item) {
    ProgramCommands& c = p.commands;
    const WorkingFiles& f = p.files;
    switch (item) {
    case 1:
        p.RunStep([&] {
            CallHook(c.TransferDataFiles, f.DiaryFilePath, f.AddressFilePath, f.MemoFilePath);
        });
        break;
    case 2:
        p.RunStep([&] {
            CallHook(c.BackUpDataFiles, f.DiaryFilePath, f.AddressFilePath, f.MemoFilePath);
        });
        break;
    case 3:
        p.RunStep([&] {
            CallHook(c.RestoreDataFiles, f.DiaryFilePath, f.AddressFilePath, f.MemoFilePath);
        });
        break;
    case 4: p.RunStep([&] { CallHook(c.ShowUtilitiesHelp); }); break;
    case 6: {
        p.shared.ClockSuppressed = false;
        bool result = false;  // not used
        p.RunStep([&] { CallHook(c.SetSystemTimeAndDate, result); });
        break;
    }
    case 7:
        p.RunStep([&] { CallHook(c.RunCalculator, p.ClockRow, p.ClockColumn, p.ScreenAttribute); });
        break;
    default: break;
    }
    return After::Return;
}

After RunMenuRow(Program& p, int menu, int item) {
    switch (menu) {
    case MENU_DIARY: return RunDiaryItem(p, item);
    case MENU_DIARY_REPORTS: return RunReportItem(p, item);
    case MENU_INFO: return RunInfoItem(p, item);
    case MENU_CONFIG: return RunConfigItem(p, item);
    case MENU_ADDRESSES: return RunAddressItem(p, item);
    case MENU_UTILITIES: return RunUtilitiesItem(p, item);
    case MENU_QUIT: p.QuitRequested = true; return After::Return;
    default: return After::Return;
    }
}

}  // namespace

void BuildMainMenu(toolkit::Toolkit& tk) {
    toolkit::Menu& menu = tk.menu;
    for (const MenuEntry& e : kMainMenu)
        menu.DefineMenuEntry(e.menu, e.item, 1, e.text, e.accessPos);
    for (const HotKey& k : kHotKeys) {
        // The braces build a two-character string in which the zero byte counts: F2 becomes 0 and
        // 60. Built from a C string it would end at the zero and be empty. Ctrl-Q, with scan 0,
        // becomes the single character 17.
        const std::string key = k.scan ? std::string{'\0', k.scan} : std::string(1, kCtrlQ);
        menu.AddHotKey(k.menu, k.item, key);
    }
    if (tk.shared.ColourScreen == -1)
        menu.SetMenuColours(0, 11, 4, 8, 15, 0, 12);
    else
        menu.SetMenuColours(0, 7, 15, 8, 7, 0, 15);
    menu.LayoutMenuBar();
}

// After F3 the first pass takes menu 1, item 2, and RunDiaryItem answers Again; with nothing more
// pending the next pass takes menu 0 and returns. The loop relies on that 0 to end.
void DispatchMenuChoice(Program& p) {
    for (;;) {
        p.SelectedMenu = static_cast<int16_t>(p.tk.menu.TakeMenuChoice(0));
        p.SelectedMenuItem = static_cast<int16_t>(p.tk.menu.TakeMenuChoice(1));
        if (p.SelectedMenu == 0) return;
        if (RunMenuRow(p, p.SelectedMenu, p.SelectedMenuItem) == After::Return) return;
    }
}

void ShowDiaryNotFound(toolkit::Toolkit& tk, int16_t selectedMenu,
                       const std::string& diaryFilePath) {
    if (selectedMenu == 0) {
        PlayErrorTones(tk);
        tk.machine.consoleLine(" Norvane data-file, " + diaryFilePath + ", not found..");
        // RunMainProgram catches this and returns the code, so the main loop and LeaveProgram are
        // skipped.
        throw ProgramExit{0};
    }
    // The right edge follows the text: 29 characters put it at 22 + 29 = 51.
    const std::string text = "Norvane data-file not found..";
    ShowRedNotice(tk, text, toolkit::Rect{9, 20, 12, 22 + static_cast<int>(text.size())});
}

void ShowDataFileEmpty(toolkit::Toolkit& tk) {
    // The longer first line sets the width: its 31 characters, separator included, put the right
    // edge at 53.
    const std::string first = "The Norvane data-file is empty|";
    ShowRedNotice(tk, first + "Nothing to do!",
                  toolkit::Rect{11, 20, 15, 22 + static_cast<int>(first.size())});
}

void ShowOldLayoutNotice(toolkit::Toolkit& tk, int16_t commandStatus) {
    // The fixed box suits both names: even with REFILER.EXE that line has 43 characters, and the
    // first line is longer with 44.
    const std::string name =
        commandStatus == STATUS_OLD_ADDRESS_LAYOUT ? "REFILER.EXE" : "MENDLO.EXE";
    ShowRedNotice(tk,
                  "The data-file still has on old record-layout|"
                  "and cannot be updated.|"
                  "First run " +
                      name +
                      " to make the data-file|"
                      "fit for use with Norvane 4.1|",
                  toolkit::Rect{9, 15, 15, 64});
}

// Gives 1 for "OK", else 0; the Pastsweep row ignores it, since it returns either way.
int ShowReadOnlyNotice(toolkit::Toolkit& tk) {
    return ShowRedNotice(tk,
                         " The Norvane data-file is Read-only!|"
                         "  ||"
                         " No updates are allowed!|",
                         toolkit::Rect{9, 20, 15, 60});
}

}  // namespace core
