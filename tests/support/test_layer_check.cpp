// The floor check over single files, then over the whole source tree.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/layer_check.h"

namespace {

using testsupport::CheckSourceFile;
using testsupport::CheckSourceTree;
using testsupport::LayerViolation;

// One made-up source file and the verdict expected for it. The text goes to CheckSourceFile as a
// string beside its path, so the row needs no file on disk and the path alone places it on a
// floor.
struct LayerCase {
    const char* name;
    const char* path;
    const char* text;
    const char* violation;  // a part of the one message expected, nullptr for none
};

// Several texts come back under another path with the opposite verdict: <unistd.h> is refused in
// toolkit/a.cpp, but accepted in platform/a.cpp and in tests/core/test_a.cpp. A new rule needs
// such a pair, one row that breaks it and one that is allowed the same thing, or a check that
// refuses too much would go unnoticed.
const LayerCase kCases[] = {
    {"a POSIX header above the machine", "toolkit/a.cpp", "#include <unistd.h>\n",
     "host header <unistd.h>"},
    {"a system header directory", "core/a.cpp", "#include <sys/stat.h>\n", "<sys/stat.h>"},
    {"the terminal's header", "diary/a.h", "#  include <termios.h>\n", "<termios.h>"},
    {"the standard clock header", "utilities/a.cpp", "#include <chrono>\n", "<chrono>"},
    {"the machine itself may", "platform/a.cpp", "#include <unistd.h>\n#include <chrono>\n",
     nullptr},
    {"plain standard headers", "core/a.cpp", "#include <string>\n#include <cstdlib>\n", nullptr},
    {"a floor below", "diary/a.cpp", "#include \"core/dates.h\"\n#include \"platform/dos.h\"\n",
     nullptr},
    {"its own folder", "refiler/a.cpp", "#include \"refiler/b.h\"\n", nullptr},
    {"a floor above", "core/a.cpp", "#include \"diary/diary_file.h\"\n", "from a floor above"},
    {"the machine reaching up", "platform/a.cpp", "#include \"toolkit/toolkit.h\"\n",
     "from a floor above"},
    {"another subsystem", "diary/a.cpp", "#include \"addressbook/address_file.h\"\n",
     "from another subsystem"},
    {"the programs reach every floor", "programs/main.cpp",
     "#include \"diary/a.h\"\n#include \"utilities/b.h\"\n", nullptr},
    {"test code from the program", "core/a.cpp", "#include \"tests/support/test_support.h\"\n",
     "from outside the floors"},
    {"an include in a comment", "core/a.cpp", "// #include <unistd.h>\n/* #include \"diary/a.h\" */\n",
     nullptr},
    {"the environment", "core/a.cpp", "const char* v = std::getenv(\"NORVAN\");\n", "getenv"},
    {"the environment table", "toolkit/a.cpp", "extern char** environ;\n", "environ"},
    {"a standard clock", "diary/a.cpp", "auto t = std::chrono::steady_clock::now();\n",
     "steady_clock"},
    {"the C clock", "utilities/a.cpp", "long now = time(nullptr);\n", "time("},
    {"the C clock with its namespace", "core/a.cpp", "auto now = std::time(nullptr);\n", "time("},
    {"local time", "core/a.cpp", "tm* t = localtime(&now);\n", "localtime("},
    {"a sleep", "toolkit/a.cpp", "usleep(1000);\n", "usleep("},
    {"the machine's clock is fine", "core/a.cpp",
     "const auto t = machine.clock().getTime();\nint time = 0;\nstamp(date, time);\n", nullptr},
    {"words in comments and texts", "core/a.cpp",
     "// reads getenv and steady_clock\nconst char* s = \"time(nullptr) getenv\";\n", nullptr},
    {"the machine may read both", "platform/clock.cpp", "auto t = time(nullptr); getenv(\"X\");\n",
     nullptr},
    {"tests are outside the floors", "tests/core/test_a.cpp",
     "#include <unistd.h>\n#include \"diary/a.h\"\ngetenv(\"X\");\n", nullptr},
    {"the tests' seam in the program", "core/a.cpp", "#include \"platform/dos_test_seam.h\"\n",
     "tests' seam"},
    {"tests reach the seam", "tests/core/test_a.cpp", "#include \"platform/dos_test_seam.h\"\n",
     nullptr},
    {"the DOS layer's own files", "platform/dos_replace.cpp",
     "#include \"platform/dos_impl.h\"\n#include \"platform/dos_test_seam.h\"\n", nullptr},
    {"a private header elsewhere on its floor", "platform/file.cpp",
     "#include \"platform/dos_impl.h\"\n", "private to platform/dos*"},
    {"a private header from above", "diary/a.cpp", "#include \"platform/dos_impl.h\"\n",
     "private to platform/dos*"},
};

// Each row must give exactly one violation or none, so a text that breaks two rules does not
// belong in the table; the next test covers several violations in one file.
TEST(LayerCheck, FindsWhatRunsAgainstTheFloors) {
    for (const LayerCase& c : kCases) {
        // All rows fail at the same few lines below, so the trace is what tells which row it was.
        SCOPED_TRACE(c.name);
        const std::vector<LayerViolation> found = CheckSourceFile(c.path, c.text);
        // Rows without an expected message end here: found is empty when they pass, and a null
        // pointer must not reach the find() below. Each unexpected violation is reported, not just
        // the first.
        if (!c.violation) {
            for (const LayerViolation& v : found) ADD_FAILURE() << v.line << ": " << v.what;
            continue;
        }
        // Fatal, because found[0] is read next. It leaves the whole test, so the rows after a
        // wrong count are not run.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].file, c.path);
        // Only a part of the message is compared, so its wording may change around that part. The
        // full message is printed on failure.
        EXPECT_NE(found[0].what.find(c.violation), std::string::npos) << found[0].what;
    }
}

TEST(LayerCheck, NamesTheLineOfEachViolation) {
    const std::vector<LayerViolation> found = CheckSourceFile(
        "toolkit/a.cpp", "#include <string>\n\n#include <unistd.h>\nint x = getenv(\"A\") != 0;\n");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].line, 3);
    EXPECT_EQ(found[1].line, 4);
}

// Runs the check over the real sources, so a forbidden include or call anywhere it scans fails
// this test.
TEST(LayerCheck, TheSourceTreeKeepsItsFloors) {
    // NORVAN_SOURCE_DIR must be a string literal, as it is joined to "/toolkit" at compile time. A
    // wrong directory is reported here as such, before the scan.
    ASSERT_TRUE(std::filesystem::is_directory(NORVAN_SOURCE_DIR "/toolkit")) << NORVAN_SOURCE_DIR;
    const std::vector<LayerViolation> found = CheckSourceTree(NORVAN_SOURCE_DIR);
    // One failure for each violation, so that a single run lists them all with file and line.
    for (const LayerViolation& v : found) ADD_FAILURE() << v.file << ":" << v.line << ": " << v.what;
}

}  // namespace
