/*
 * Runs the whole program on a MachineRig and keeps copies of its screen. The snapshot and
 * AfterAbout hooks have to be set before Run, because they fire while the main program is running.
 * A Shot is filled through a reference held by its hook, so it must outlive that run.
 */
#include "tests/support/program_rig.h"

#include <utility>

#include "core/config.h"
#include "programs/install_commands.h"

namespace testsupport {

std::string ConfigBytes(const std::string& flags, std::vector<std::string> names) {
    std::string out = flags;
    for (std::string& n : names) {
        // resize pads a short name with blanks and cuts a long one, so each fills exactly
        // CONFIG_ITEM_NAME_LENGTH bytes.
        n.resize(core::CONFIG_ITEM_NAME_LENGTH, ' ');
        out += n;
    }
    return out;
}

std::string CustomNames(const std::string& flags) {
    return ConfigBytes(flags, {"Work", "Notes", "Birthday", "Club", "Dentist", "Tennis", "Bank"});
}

Shot Shot::Of(const platform::Screen& s) {
    Shot shot;
    for (int r = 1; r <= platform::Screen::kRows; ++r) {
        shot.chars += platform::ScreenRow(s, r);
        shot.attrs += platform::ScreenAttrRow(s, r);
    }
    return shot;
}

std::string Shot::Text(int row, int col, int len) const {
    // Rows follow one another at 80 cells each and positions count from 1: row 2, column 1 is
    // offset 80.
    return chars.substr(static_cast<size_t>((row - 1) * 80 + col - 1), static_cast<size_t>(len));
}

int Shot::Attr(int row, int col) const {
    // Without uint8_t, an attribute above 0x7F would come out negative where char is signed.
    return static_cast<uint8_t>(attrs[static_cast<size_t>((row - 1) * 80 + col - 1)]);
}

RigOptions CoreAlone(std::vector<std::string> args, std::map<std::string, std::string> env) {
    return {.args = std::move(args),
            .env = std::move(env),
            .mouse = true,
            .pollBudget = 20000,
            .commands = false};
}

ProgramRig::ProgramRig(RigOptions options) : MachineRig(options) {
    program = std::make_unique<core::Program>(*machine);
    if (options.commands) programs::InstallProgramCommands(*program);
}

void ProgramRig::SnapshotWhenShown(const std::string& text, Shot& shot) {
    backend->onEveryWait = [this, text, &shot] {
        // The first matching screen is kept; later waits leave a filled shot alone.
        if (!shot.empty()) return;
        Shot now = Shot::Of(screen());
        if (now.Shows(text)) shot = now;
    };
}

void ProgramRig::SnapshotAtHelpKey(Shot& shot) {
    program->commands.ShowMainHelp = [this, &shot] { shot = Shot::Of(screen()); };
}

void ProgramRig::AfterAbout(const std::string& script) {
    backend->When("Your Personal Information Manager",
                  [this, script] { Type(*backend, "Enter " + script); });
}

int ProgramRig::Run(const std::string& keys) {
    Type(*backend, keys);
    return program->RunMainProgram();
}

}  // namespace testsupport
