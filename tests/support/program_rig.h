#pragma once
// The whole main program on a headless machine (a MachineRig): drive C: on a
// temporary directory, every subsystem's commands hooked in as NORVAN hooks
// them (or the core's own hooks alone), and looks at the screen while the
// program waits for input.
//
//   testsupport::ProgramRig rig({.args = {"Z3"}});
//   rig.write("NORVAN.FIL", diary);
//   rig.backend->When("REPORTER", [&] { ...; rig.backend->keys("Enter"); });
//   EXPECT_EQ(rig.Run(), 0);
//
// It needs the whole program, so it lives in nv_test_program, apart from
// the platform-only helpers of nv_test_support.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/program.h"
#include "tests/support/machine_rig.h"

namespace testsupport {

// A configuration record: the four flag fields (8 characters) and item names.
std::string ConfigBytes(const std::string& flags,
                        std::vector<std::string> names = {"Diary", "Pinboard", "Birthday",
                                                          "Wedding-day", "Anniversary", "Sports",
                                                          "Foundation"});
// A configuration record with item names of a user's own.
std::string CustomNames(const std::string& flags);

// The screen at one moment: its characters and attributes.
struct Shot {
    std::string chars, attrs;  // 25 rows of 80, row 1 first
    bool empty() const { return chars.empty(); }
    static Shot Of(const platform::Screen& s);
    std::string Text(int row, int col, int len) const;
    std::string Row(int row) const { return Text(row, 1, 80); }
    int Attr(int row, int col) const;
    bool Shows(const std::string& text) const { return chars.find(text) != std::string::npos; }
};

// The program of a core test alone: the core's own hooks (a test sets those
// it looks at), a mouse driver, and a short poll budget, so that a script
// that runs out ends soon.
RigOptions CoreAlone(std::vector<std::string> args = {},
                     std::map<std::string, std::string> env = {});

struct ProgramRig : MachineRig {
    explicit ProgramRig(RigOptions options = {});

    std::unique_ptr<core::Program> program;

    core::Program& p() { return *program; }
    toolkit::Toolkit& tk() { return program->tk; }

    std::string CfgPath() const { return dir.file("NORVAN.CFG"); }
    std::string Cfg() const { return read("NORVAN.CFG"); }
    void WriteCfg(const std::string& bytes) const { write("NORVAN.CFG", bytes); }

    // The screen the first time the program waits while it shows a text.
    void SnapshotWhenShown(const std::string& text, Shot& shot);
    // The screen as it is when F1 (Info > Help) is pressed at the desktop.
    void SnapshotAtHelpKey(Shot& shot);

    // Types a script (testsupport::Type) once the about box shows, after
    // the Enter that closes it; watches asked for later come after it.
    void AfterAbout(const std::string& script);

    // Queues a script (testsupport::Type) and runs the program to its end;
    // the exit code.
    int Run(const std::string& keys = "");
};

}  // namespace testsupport
