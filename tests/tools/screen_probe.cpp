// A small program on the Terminal backend for the end-to-end runs: it shows
// "HELLO" in yellow on blue at row 3, column 5 (0-based) with two box-drawing
// characters after it, waits for one key and prints that key as a console line.
// With an argument it first writes its process id into that file.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "platform/machine.h"
#include "platform/terminal_backend.h"

extern char** environ;

int main(int argc, char** argv) {
    if (argc > 1) std::ofstream(argv[1]) << getpid() << "\n";

    platform::MachineSetup setup;
    char cwd[4096];
    setup.startDir = getcwd(cwd, sizeof cwd) ? cwd : ".";
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        auto eq = kv.find('=');
        if (eq != std::string::npos) setup.env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    setup.ownPath = argv[0];

    platform::Machine m(platform::MakeTerminalBackend(), setup);
    platform::Screen& s = m.screen();
    const std::string hello = "HELLO";
    for (size_t i = 0; i < hello.size(); ++i)
        s.setCell(3, 5 + static_cast<int>(i), {static_cast<uint8_t>(hello[i]), 0x1E});
    s.setCell(3, 11, {0xC9, 0x1E});  // box corner
    s.setCell(3, 12, {0xCD, 0x1E});  // double horizontal line
    s.setCursor(10, 0);
    m.backend().flush();
    // A line written while the full screen is shown: it must reach the normal
    // screen however the program ends.
    m.consoleLine("PROBE HELD");

    platform::DosKey k = m.readKey();
    char line[64];
    std::snprintf(line, sizeof line, "PROBE KEY ch=%02X scan=%02X", k.ch, k.scan);
    m.consoleLine(line);
    return 0;
}
