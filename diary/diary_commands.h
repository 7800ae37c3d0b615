#pragma once
// The diary's commands hooked into the program: Diary > Entry, Change,
// Remove and Pastsweep, the size warning of the start-up, the layout check
// before the Diary-Reports items, LookBack and LookAhead with their item
// chooser, the printed item report, the Today page, the month calendar, the
// boot report of the start-up (with and without the once-a-day check) and
// the alarm hand-off at exit.

namespace core {
class Program;
}

namespace diary {

// Fills the program's diary hooks. The screen side and the report scan's
// values (kept from one scan to the next in the run) live as long as the
// hooks do. The reporter's F5 opens the program's SetSystemTimeAndDate hook.
void InstallDiaryCommands(core::Program& program);

}  // namespace diary
