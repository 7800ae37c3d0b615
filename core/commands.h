#pragma once
// The commands that the dispatcher and the start-up call in the diary, the
// address book, the utilities and the help screens. Those subsystems link
// above the program core, so the core reaches them through these hooks,
// which the program's entry fills. Each hook takes what its menu row hands
// over; the statuses are the program's status variables, by reference.
//
// An empty hook does nothing (CallHook), so the status variables keep their
// values: 0 unless a command set one.

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>

namespace core {

// Ranks 1 to n of the fourteen address fields in a selection, 0 for a
// field not chosen; element k - 1 for field k.
using FieldOrderList = std::array<int16_t, 14>;

struct ProgramCommands {
    // ---- Diary ----
    // Diary > Entry: DiaryFilePath, ConfigFilePath, DiaryReadOnly, CommandStatus.
    std::function<void(const std::string& diaryFilePath, const std::string& configFilePath,
                       bool diaryReadOnly, int16_t& commandStatus)>
        EnterDiaryEvents;
    // Diary > Change and Diary > Remove: CommandStatus, DiaryFilePath, DiaryReadOnly.
    std::function<void(int16_t& commandStatus, const std::string& diaryFilePath,
                       bool diaryReadOnly)>
        ChangeDiaryEvents;
    std::function<void(int16_t& commandStatus, const std::string& diaryFilePath,
                       bool diaryReadOnly)>
        RemoveDiaryEvents;
    // Diary > Pastsweep (only on a writable diary): DiaryFilePath, HistoryFilePath,
    // DiaryToolStatus.
    std::function<void(const std::string& diaryFilePath, const std::string& historyFilePath,
                       int16_t& diaryToolStatus)>
        RunPastsweep;

    // ---- Diary-Reports ----
    // Before every Diary-Reports item: DiaryFilePath, CommandStatus.
    std::function<void(const std::string& diaryFilePath, int16_t& commandStatus)> CheckDiaryLayout;
    // Today: DiaryFilePath, CommandStatus.
    std::function<void(const std::string& diaryFilePath, int16_t& commandStatus)> ShowTodayPage;
    // LookBack and LookAhead, before the scan: DiaryFilePath, ReportItemFilter, DiaryToolStatus.
    std::function<void(const std::string& diaryFilePath, std::string& reportItemFilter,
                       int16_t& diaryToolStatus)>
        ChooseDiaryItem;
    // Print: DiaryFilePath, DiaryToolStatus.
    std::function<void(const std::string& diaryFilePath, int16_t& diaryToolStatus)>
        PrintDiaryReport;
    // Calendar: DiaryFilePath.
    std::function<void(const std::string& diaryFilePath)> RunCalendar;

    // ---- The report scan ----
    // Both read the program's values themselves (OptionsText, the working
    // files, SelectedMenu, SelectedMenuItem, ReportItemFilter). Called by the
    // start-up with a report option, and ScanDiaryForReport also by
    // LookBack and LookAhead. In boot mode they end the program themselves
    // (ProgramExit); after F3 in the boot reporter they set OptionsText to
    // the empty text, set ReporterContinued and return, and the start-up
    // goes on from the reading of the configuration. A boot-mode call that
    // returns with OptionsText still set ends the program with exit code 0.
    std::function<void()> CheckOnceADay;
    std::function<void()> ScanDiaryForReport;

    // ---- Start-up and exit ----
    // After the about box on a writable diary: DiaryFilePath.
    std::function<void(const std::string& diaryFilePath)> WarnDiarySize;
    // At exit when MakeAlarm is set: DiaryFilePath, AlarmFilePath, ReporterContinued.
    std::function<void(const std::string& diaryFilePath, const std::string& alarmFilePath,
                       bool reporterContinued)>
        HandOffAlarms;

    // ---- Info ----
    std::function<void()> ShowMainHelp;
    std::function<void()> ShowInformation;
    std::function<void()> ShowMemoInfo;

    // ---- Addresses ----
    // Before every Addresses item: AddressFilePath, CommandStatus.
    std::function<void(const std::string& addressFilePath, int16_t& commandStatus)>
        CheckAddressFileLayout;
    // Consult, Change, Remove: AddressFilePath, MemoFilePath, CommandStatus,
    // and the menu item (1, 4 or 5) as the browser's mode.
    std::function<void(const std::string& addressFilePath, const std::string& memoFilePath,
                       int16_t& commandStatus, int16_t mode)>
        BrowseAddresses;
    // Entry: AddressFilePath.
    std::function<void(const std::string& addressFilePath)> EnterAddresses;
    // Mail-Merge: MergePlatform, AddressFilePath, CommandStatus.
    std::function<void(int16_t& mergePlatform, const std::string& addressFilePath,
                       int16_t& commandStatus)>
        RunMailMerge;
    // Export: AddressFilePath, SelectionResult, CommandStatus.
    std::function<void(const std::string& addressFilePath, int16_t& selectionResult,
                       int16_t& commandStatus)>
        ExportAddresses;
    // Sort, first: SortFieldOrder, the title "Sort", SortFieldCount, SelectionResult.
    std::function<void(FieldOrderList& fieldOrder, const std::string& title, int16_t& fieldCount,
                       int16_t& selectionResult)>
        SelectFieldOrder;
    // Sort, then: AddressFilePath, SortFieldOrder, SortFieldCount, SelectionResult, CommandStatus.
    std::function<void(const std::string& addressFilePath, const FieldOrderList& fieldOrder,
                       int16_t fieldCount, int16_t selectionResult, int16_t& commandStatus)>
        SortAddressFile;

    // ---- Utilities ----
    // Transfer, Back-Up, Restore: DiaryFilePath, AddressFilePath, MemoFilePath.
    std::function<void(const std::string& diaryFilePath, const std::string& addressFilePath,
                       const std::string& memoFilePath)>
        TransferDataFiles;
    std::function<void(const std::string& diaryFilePath, const std::string& addressFilePath,
                       const std::string& memoFilePath)>
        BackUpDataFiles;
    std::function<void(const std::string& diaryFilePath, const std::string& addressFilePath,
                       const std::string& memoFilePath)>
        RestoreDataFiles;
    std::function<void()> ShowUtilitiesHelp;
    // SystemTime: a result variable the dispatcher does not read.
    std::function<void(bool& result)> SetSystemTimeAndDate;
    // Calculator: ClockRow, ClockColumn, ScreenAttribute.
    std::function<void(int16_t clockRow, int16_t clockColumn, int16_t screenAttribute)>
        RunCalculator;
};

// Calls a hook; an empty one does nothing.
template <typename Hook, typename... Args>
void CallHook(const Hook& hook, Args&&... args) {
    if (hook) hook(std::forward<Args>(args)...);
}

// For an installer that wraps a hook another installer filled (puts its own
// hook around it): that hook must be installed already, or the wrapper would
// wrap nothing and be overwritten by the installer that comes later. So a
// wrong order in programs/install_commands.cpp throws std::logic_error,
// naming the hook, as the program is wired.
template <typename Hook>
void RequireInstalledHook(const Hook& hook, const char* name) {
    if (!hook)
        throw std::logic_error(std::string(name) +
                               " is wrapped before its own installer filled it; install that first");
}

}  // namespace core
