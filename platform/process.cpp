/*
 * Gathers the start directory, environment, arguments and executable path into a MachineSetup, and
 * later builds a fresh run of the program from what the Machine holds of them. The lookups fall
 * back instead of failing: "." for the directory, argv[0] for the executable. ExecSelf does not
 * return, so whatever must be saved or restored has to be done before it.
 */
#include "platform/process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace platform {

namespace {

std::string CurrentDirectory() {
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        if (getcwd(buf.data(), buf.size())) return buf.data();
        if (errno != ERANGE) return ".";
        buf.resize(buf.size() * 2);
    }
}

std::string OwnExecutable(const char* argv0) {
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0) return argv0 ? argv0 : "";
        // readlink cuts a long path without an error and adds no terminator, so a completely
        // filled buffer counts as cut and is retried at twice the size.
        if (static_cast<size_t>(n) < buf.size())
            return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
}

}  // namespace

MachineSetup ReadProcessSetup(int argc, char** argv) {
    MachineSetup setup;
    setup.startDir = CurrentDirectory();
    for (char** e = environ; e && *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        // Splits at the first '=': "A=b=c" gives name "A" and value "b=c". Entries with no '=' or
        // an empty name are skipped, and emplace keeps the first of duplicate names.
        if (!eq || eq == *e) continue;
        setup.env.emplace(std::string(*e, static_cast<size_t>(eq - *e)), std::string(eq + 1));
    }
    for (int i = 1; i < argc; ++i) setup.args.emplace_back(argv[i]);
    setup.ownPath = OwnExecutable(argc > 0 ? argv[0] : nullptr);
    return setup;
}

void IgnoreBrokenPipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    // An ignored signal stays ignored across execve; writes to a broken pipe then fail with EPIPE.
    sigaction(SIGPIPE, &ignore, nullptr);
}

void ExecSelf(Machine& m) {
    std::vector<std::string> args;
    args.push_back(m.ownPath());
    for (const std::string& a : m.args()) args.push_back(a);

    std::map<std::string, std::string> env = m.environment();
    env["NORVAN_CLOCK_OFFSET"] = std::to_string(m.clock().offsetSeconds());
    std::vector<std::string> envText;
    for (const auto& [name, value] : env) envText.push_back(name + "=" + value);

    // These pointers lead into args and envText, which must not change or grow before execve.
    std::vector<char*> argvOut, envOut;
    for (std::string& a : args) argvOut.push_back(a.data());
    argvOut.push_back(nullptr);
    for (std::string& e : envText) envOut.push_back(e.data());
    envOut.push_back(nullptr);

    // execve discards unwritten stdio buffers with the old process image.
    std::fflush(nullptr);
    execve(m.ownPath().c_str(), argvOut.data(), envOut.data());
    std::fprintf(stderr, "Cannot restart %s: %s\n", m.ownPath().c_str(), std::strerror(errno));
    std::_Exit(1);
}

}  // namespace platform
