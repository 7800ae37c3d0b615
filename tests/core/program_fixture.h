#pragma once
// The whole main program on a headless machine in a temporary directory
// (drive C:), with a look at the screen whenever the program waits for input.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/program.h"
#include "platform/headless.h"
#include "tests/support/test_support.h"

namespace programtest {

// Calls onWait each time the program waits for input, before the next
// scripted key is handed over: the screen then shows what the user sees.
class ProbeBackend : public platform::HeadlessBackend {
public:
    std::function<void()> onWait;
    void waitForInput(int timeoutMs) override {
        if (onWait) onWait();
        HeadlessBackend::waitForInput(timeoutMs);
    }
};

// A configuration record: the four flag fields (8 characters) and item names.
inline std::string ConfigBytes(const std::string& flags,
                               std::vector<std::string> names = {"Diary", "Pinboard", "Birthday",
                                                                 "Wedding-day", "Anniversary",
                                                                 "Sports", "Foundation"}) {
    std::string out = flags;
    for (std::string& n : names) {
        n.resize(core::CONFIG_ITEM_NAME_LENGTH, ' ');
        out += n;
    }
    return out;
}

inline std::string CustomNames(const std::string& flags) {
    return ConfigBytes(flags, {"Work", "Notes", "Birthday", "Club", "Dentist", "Tennis", "Bank"});
}

// The screen at one moment: its characters and attributes.
struct Shot {
    std::string chars, attrs;  // 25 rows of 80, row 1 first
    bool empty() const { return chars.empty(); }
    static Shot Of(const platform::Screen& s) {
        Shot shot;
        for (int r = 1; r <= platform::Screen::kRows; ++r) {
            shot.chars += platform::ScreenRow(s, r);
            shot.attrs += platform::ScreenAttrRow(s, r);
        }
        return shot;
    }
    std::string Text(int row, int col, int len) const {
        return chars.substr(static_cast<size_t>((row - 1) * 80 + col - 1),
                            static_cast<size_t>(len));
    }
    std::string Row(int row) const { return Text(row, 1, 80); }
    int Attr(int row, int col) const {
        return static_cast<uint8_t>(attrs[static_cast<size_t>((row - 1) * 80 + col - 1)]);
    }
    bool Shows(const std::string& text) const { return chars.find(text) != std::string::npos; }
};

struct ProgramRig {
    testsupport::TempDir dir;
    ProbeBackend* backend = nullptr;
    std::unique_ptr<platform::Machine> machine;
    std::unique_ptr<core::Program> program;

    explicit ProgramRig(std::vector<std::string> args = {},
                        std::map<std::string, std::string> env = {}) {
        auto b = std::make_unique<ProbeBackend>();
        backend = b.get();
        machine = std::make_unique<platform::Machine>(
            std::move(b), platform::MachineSetup{dir.path(), std::move(env), std::move(args),
                                                 "/usr/local/bin/norvan"});
        machine->mouseDriver().setInstalled(true);
        backend->setPollBudget(20000);
        program = std::make_unique<core::Program>(*machine);
    }

    core::Program& p() { return *program; }
    toolkit::Toolkit& tk() { return program->tk; }
    const platform::Screen& screen() const { return machine->screen(); }
    std::string Text(int row, int col, int len) const {
        return platform::ScreenText(screen(), row, col, len);
    }
    int Attr(int row, int col) const { return platform::ScreenAttr(screen(), row, col); }
    std::string Dump() const { return platform::ScreenDump(screen()); }

    std::string CfgPath() const { return dir.file("NORVAN.CFG"); }
    std::string Cfg() const { return testsupport::ReadFileBytes(CfgPath()); }
    void WriteCfg(const std::string& bytes) const { testsupport::WriteFileBytes(CfgPath(), bytes); }

    // The screen the first time the program waits while it shows a text.
    void SnapshotWhenShown(const std::string& text, Shot& shot) {
        backend->onWait = [this, text, &shot] {
            if (!shot.empty()) return;
            Shot now = Shot::Of(screen());
            if (now.Shows(text)) shot = now;
        };
    }

    // The screen as it is when F1 (Info > Help) is pressed at the desktop.
    void SnapshotAtHelpKey(Shot& shot) {
        program->commands.ShowMainHelp = [this, &shot] { shot = Shot::Of(screen()); };
    }

    // Keys by name; a "|" stands for a short pause, as a user leaves one
    // between pressing Alt twice.
    int Run(const std::string& keys) {
        std::string part;
        auto flush = [&] {
            if (part.find_first_not_of(' ') != std::string::npos) backend->keys(part);
            part.clear();
        };
        for (char c : keys) {
            if (c != '|') {
                part += c;
                continue;
            }
            flush();
            backend->pause(5);
        }
        flush();
        return program->RunMainProgram();
    }
};

}  // namespace programtest
