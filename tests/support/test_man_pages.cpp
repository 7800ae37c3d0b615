// The manual pages against the program: every environment variable the
// program's code reads is described under ENVIRONMENT in norvan.1, and every
// variable either page describes is one the code reads; both pages render
// without a warning from groff.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const char* const kProgramFolders[] = {"platform", "toolkit",   "core",     "diary",
                                       "addressbook", "utilities", "refiler", "programs"};

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path ManPage(const char* name) { return fs::path(NORVAN_SOURCE_DIR) / "man" / name; }

// The names the program's code reads from the environment: those handed to
// env() or getenv(), and every text that begins NORVAN_ (a prefix such as
// NORVAN_DRIVE_ stands for the variables that begin with it).
std::set<std::string> VariablesTheCodeReads() {
    static const std::regex kRead(R"re(\b(?:get)?env\("([A-Za-z_][A-Za-z0-9_]*)"\))re");
    static const std::regex kNamed(R"re("(NORVAN_[A-Z0-9_]*)")re");
    std::set<std::string> names;
    for (const char* folder : kProgramFolders) {
        const fs::path dir = fs::path(NORVAN_SOURCE_DIR) / folder;
        if (!fs::is_directory(dir)) continue;
        for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            const std::string text = ReadText(e.path());
            for (const std::regex* re : {&kRead, &kNamed})
                for (std::sregex_iterator m(text.begin(), text.end(), *re), end; m != end; ++m)
                    names.insert((*m)[1].str());
        }
    }
    return names;
}

// The lines of a section, from its .SH line to the next.
std::vector<std::string> Section(const std::string& page, const std::string& heading) {
    std::vector<std::string> lines;
    std::istringstream in(page);
    bool inside = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(".SH", 0) == 0) {
            if (inside) break;
            inside = line == ".SH " + heading;
            continue;
        }
        if (inside) lines.push_back(line);
    }
    return lines;
}

// The variables a page describes: the first word of each tag under
// ENVIRONMENT (the line after .TP, such as ".BI NORVAN_DRIVE_ letter").
std::set<std::string> VariablesThePageDescribes(const std::string& page) {
    std::set<std::string> names;
    const std::vector<std::string> lines = Section(page, "ENVIRONMENT");
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        if (lines[i] != ".TP") continue;
        std::istringstream tag(lines[i + 1]);
        std::string macro, name;
        tag >> macro >> name;
        names.insert(name);
    }
    return names;
}

// What a command writes on its standard output (the command sends what is
// to be seen there), and its exit status.
struct CommandRun {
    std::string output;
    int status = -1;
};

CommandRun RunCommand(const std::string& command) {
    CommandRun run;
    FILE* p = ::popen(command.c_str(), "r");
    if (!p) return run;
    char buf[4096];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) run.output.append(buf, n);
    const int status = ::pclose(p);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ManPages, NorvanNamesEveryVariableTheCodeReads) {
    const std::set<std::string> read = VariablesTheCodeReads();
    ASSERT_TRUE(read.count("NORVAN")) << "the scan of the code found no env(\"NORVAN\")";
    const std::string page = ReadText(ManPage("norvan.1"));
    ASSERT_FALSE(page.empty()) << ManPage("norvan.1");
    const std::set<std::string> described = VariablesThePageDescribes(page);
    for (const std::string& name : read)
        EXPECT_TRUE(described.count(name)) << name << " is read by the program but not under "
                                           << "ENVIRONMENT in norvan.1";
}

TEST(ManPages, DescribeOnlyVariablesTheCodeReads) {
    const std::set<std::string> read = VariablesTheCodeReads();
    for (const char* name : {"norvan.1", "refiler.1"}) {
        SCOPED_TRACE(name);
        const std::set<std::string> described = VariablesThePageDescribes(ReadText(ManPage(name)));
        EXPECT_FALSE(described.empty());
        for (const std::string& variable : described)
            EXPECT_TRUE(read.count(variable)) << variable << " is described but never read";
    }
}

TEST(ManPages, RenderWithoutWarnings) {
    const char* const kSections[] = {"NAME",        "SYNOPSIS",    "DESCRIPTION", "OPTIONS",
                                     "ENVIRONMENT", "FILES",       "EXIT STATUS", "LIMITATIONS",
                                     "SEE ALSO"};
    for (const char* name : {"norvan.1", "refiler.1"}) {
        SCOPED_TRACE(name);
        const std::string path = ManPage(name).string();
        // The warnings alone: without output (-z), and as the terminal shows it.
        for (const char* device : {"-z", "-Tutf8"}) {
            const CommandRun run = RunCommand("groff -man -ww " + std::string(device) + " '" + path +
                                       "' 2>&1 >/dev/null");
            EXPECT_EQ(run.status, 0) << run.output << "groff is installed by scripts/deps.sh";
            EXPECT_EQ(run.output, "") << device;
        }
        const std::string page = ReadText(path);
        for (const char* section : kSections)
            EXPECT_NE(page.find(std::string("\n.SH ") + section + "\n"), std::string::npos)
                << "no section " << section;
    }
}

}  // namespace
