#pragma once
// Ending the program from deep inside a step: thrown, caught by the program's
// entry, which puts the terminal back and exits (or restarts) with the code.

namespace core {

struct ProgramExit {
    int code = 0;
};

}  // namespace core
