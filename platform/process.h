#pragma once
// The process around the machine: what the program was started with, and
// the restart in place after the date was changed.

#include "platform/machine.h"

namespace platform {

// The start directory (drive C:), the environment, the arguments without
// the program name, and the running executable.
MachineSetup ReadProcessSetup(int argc, char** argv);

// A console that goes away (standard output into a pipe whose reader has
// ended, as in `refiler | head`) never ends the program: the broken pipe's
// signal is ignored, and the console lines that cannot be written are
// dropped.
void IgnoreBrokenPipe();

// Runs the program's own executable again in place of this process, with
// the same arguments and environment and NORVAN_CLOCK_OFFSET set to the
// machine's clock offset, so the date set in this run holds in the next.
// The terminal must have been put back first. When the program cannot be
// started a line goes to standard error and the process ends with code 1.
[[noreturn]] void ExecSelf(Machine& m);

}  // namespace platform
