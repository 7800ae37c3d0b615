#pragma once
// The Utilities menu's commands hooked into the program: Transfer, Back-Up,
// Restore, Hows&Why, SystemTime and Calculator.

namespace core {
class Program;
}

namespace utilities {

void InstallUtilityCommands(core::Program& program);

}  // namespace utilities
