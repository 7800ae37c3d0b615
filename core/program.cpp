#include "core/program.h"

#include "core/config.h"
#include "core/desktop.h"
#include "core/error_handler.h"
#include "core/file_services.h"
#include "core/key_waits.h"
#include "core/main_menu.h"
#include "core/pair_copies.h"
#include "core/program_exit.h"
#include "core/resident_alarm.h"
#include "toolkit/desktop_clock.h"

namespace core {

namespace {

// The resident program's notice on the bottom row; the frame characters
// are code 186.
const std::string kResidentBanner = "\xBA Chimetta Resident! \xBA";

}  // namespace

Program::Program(platform::Machine& m) : machine(m), tk(m, shared) {
}

void Program::RunStep(const std::function<void()>& step) { RunStepWithRetry(tk, step); }

int Program::RunMainProgram() {
    try {
        // The toolkit made its tables when it was built; the window tables
        // start empty.
        RunStep([&] { tk.window.ResetWindowTables(); });
        // From here on every step runs under the error handler.
        RunStep([&] { LocateWorkingFiles(machine, files); });
        // An address file and memo file that a kill stopped while they took
        // their places together are put in place before anything reads them.
        RunStep([&] { FinishPairCopy(machine.dos(), {files.AddressFilePath, files.MemoFilePath}, true); });
        RemoveStaleWorkFiles(machine, files);
        StartInteractiveSession();
        RunMainLoop();
        LeaveProgram();
        return 0;
    } catch (const ProgramExit& e) {
        return e.code;
    }
}

void Program::StartInteractiveSession() {
    do {
        RunStep([&] { ReadConfig(tk, files.ConfigFilePath, ScreenAttribute); });
        RunStep([&] { ProbeResidentAlarm(tk); });
        const toolkit::ClockPlace place =
            toolkit::DesktopClockPlace(shared.ColourScreen == -1, shared.ResidentAlarmPresent);
        ClockRow = static_cast<int16_t>(place.row);
        ClockColumn = static_cast<int16_t>(place.column);
    } while (RunBootReport());

    RunStep([&] {
        if (SumMatchingFileSizes(machine.dos(), files.ConfigFilePath) !=
            static_cast<int32_t>(CONFIG_RECORD_LENGTH)) {
            shared.MakeAlarm = -1;
            RecreateConfig(tk, files.ConfigFilePath);
        }
    });
    RunStep([&] { tk.menu.ResetMenuTables(); });
    RunStep([&] {
        if (shared.ColourScreen == -1)
            SelectColourScreen(tk, files.ConfigFilePath, ScreenAttribute);
        else
            SelectMonochromeScreen(tk, files.ConfigFilePath, ScreenAttribute);
    });
    tk.mouse.ShowMousePointer();
    if (shared.ResidentAlarmPresent)
        tk.screen.WriteScreenText(25, 12, kResidentBanner, ScreenAttribute);
    WriteClock();
    RunStep([&] { ShowAboutBox(tk); });
    if (!files.DiaryReadOnly)
        RunStep([&] { CallHook(commands.WarnDiarySize, files.DiaryFilePath); });
}

bool Program::RunBootReport() {
    const std::string& options = files.OptionsText;
    if (options.find("1Z") != std::string::npos)
        RunStep([&] { CallHook(commands.CheckOnceADay); });
    else if (options.find('Z') != std::string::npos)
        RunStep([&] { CallHook(commands.ScanDiaryForReport); });
    else
        return false;
    // Only F3 in the boot reporter comes back, with the option text cleared;
    // any other way the boot report is over, and so is the program.
    if (!files.OptionsText.empty()) throw ProgramExit{0};
    return true;
}

void Program::RunMainLoop() {
    while (!QuitRequested) {
        WriteClock();
        // The key itself is dropped: only a menu choice it made counts.
        RunStep([&] { tk.menu.ReadKeyWithMenu(); });
        DispatchMenuChoice(*this);
    }
}

void Program::LeaveProgram() {
    tk.console.Color(7, 0);
    tk.mouse.HideMousePointer();
    if (shared.MakeAlarm != 0)
        RunStep([&] {
            CallHook(commands.HandOffAlarms, files.DiaryFilePath, files.AlarmFilePath,
                     ReporterContinued);
        });
    tk.console.Color(7, 0);
    tk.console.Cls();
}

void Program::WriteClock() {
    tk.screen.WriteScreenText(ClockRow, ClockColumn, TimeOfDayText(tk), ScreenAttribute);
}

}  // namespace core
