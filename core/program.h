#pragma once
// NORVAN's main program: everything it keeps for the run, the start-up, the
// main loop that feeds menu choices to the dispatcher, and the way out.
// A test makes a fresh Program over a headless machine and runs it.

#include <cstdint>
#include <functional>
#include <string>

#include "core/commands.h"
#include "core/working_files.h"
#include "platform/machine.h"
#include "toolkit/shared_values.h"
#include "toolkit/toolkit.h"

namespace core {

class Program {
public:
    explicit Program(platform::Machine& machine);
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // The whole run: start-up, main loop, exit. Gives the exit code, also
    // when a step ended the program early (ProgramExit).
    int RunMainProgram();
    // The start-up from the reading of the configuration on, up to the
    // main loop. The boot report branches off here; after F3 in the boot
    // reporter it comes back to the reading of the configuration.
    void StartInteractiveSession();
    // Passes of the main loop until QuitRequested is set.
    void RunMainLoop();
    // The exit steps (alarm hand-off, screen cleared light grey on black).
    void LeaveProgram();

    // Runs one step of the main program under the error handler: a run-time
    // failure shows the error box, and "Yes" runs the step again.
    void RunStep(const std::function<void()>& step);

    platform::Machine& machine;
    toolkit::SharedValues shared;
    toolkit::Toolkit tk;
    WorkingFiles files;
    // Filled by programs::InstallProgramCommands. The hooks hold this
    // program and its toolkit by reference and live no longer than it.
    ProgramCommands commands;

    // Main-program values.
    int16_t ScreenAttribute = 0;  // 48 colour, 112 monochrome
    int16_t ClockRow = 1;         // where the desktop clock is written
    int16_t ClockColumn = 73;
    bool QuitRequested = false;      // ends the main loop
    bool ReporterContinued = false;  // set after F3 in the boot reporter
    int16_t SelectedMenu = 0;       // the choice the dispatcher took; 0 before the first
    int16_t SelectedMenuItem = 0;
    int16_t CommandStatus = 0;
    int16_t DiaryToolStatus = 0;
    std::string ReportItemFilter;
    int16_t MergePlatform = 0;
    int16_t SelectionResult = 0;
    FieldOrderList SortFieldOrder{};
    int16_t SortFieldCount = 0;

private:
    // The report branch of the start-up; true when it came back through F3.
    bool RunBootReport();
    void WriteClock();
};

}  // namespace core
