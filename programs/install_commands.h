#pragma once
// Hooks the commands of the diary, the address book, the utilities and the
// help screens into a program. NORVAN's entry and the test rigs both call it,
// so tests run the program's own wiring.

namespace core {
class Program;
}

namespace programs {

void InstallProgramCommands(core::Program& program);

}  // namespace programs
