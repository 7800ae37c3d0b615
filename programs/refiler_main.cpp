// REFILER: converts an address file of the previous record layout, writing
// plain lines to the console.

#include <cstdio>
#include <exception>

#include "platform/machine.h"
#include "platform/process.h"
#include "platform/terminal_backend.h"
#include "refiler/address_converter.h"

int main(int argc, char** argv) {
    // Output piped into a reader that stops early leaves the conversion to
    // run to its end.
    platform::IgnoreBrokenPipe();
    platform::Machine machine(platform::MakeTerminalBackend(),
                              platform::ReadProcessSetup(argc, argv));
    int code = 255;
    try {
        code = refiler::ConvertAddressFile(machine);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "refiler: %s\n", e.what());
    }
    machine.restoreTerminal();
    return code;
}
