/*
 * Replays a queue of scripted key, mouse and pause steps into a machine and reads its screen back
 * as strings. The script calls append steps; each waitForInput then either hands one input step to
 * the keyboard or mouse model, or spends an empty poll through idle, which moves both clocks
 * together. Delivering input costs neither time nor budget. The machine must be attached before a
 * wait reaches an input step, because feedNext goes through machine_.
 */
#include "platform/headless.h"

#include <cctype>
#include <ctime>
#include <map>
#include <sstream>
#include <stdexcept>

#include "platform/key_decoder.h"

namespace platform {

namespace {
const std::map<std::string, uint8_t>& ExtendedNames() {
    // One map serves every call: keys() compares an iterator from one call with end() from
    // another, which is valid only within the same object.
    static const std::map<std::string, uint8_t> names = {
        {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F},
        {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44},
        {"F11", 0x85}, {"F12", 0x86},
        {"Home", 0x47}, {"Up", 0x48}, {"PgUp", 0x49}, {"Left", 0x4B}, {"Right", 0x4D},
        {"End", 0x4F}, {"Down", 0x50}, {"PgDn", 0x51}, {"Ins", 0x52}, {"Del", 0x53},
        {"Shift-Tab", 0x0F}, {"Ctrl-Left", 0x73}, {"Ctrl-Right", 0x74}, {"Ctrl-End", 0x75},
        {"Ctrl-PgDn", 0x76}, {"Ctrl-Home", 0x77}, {"Ctrl-PgUp", 0x84},
    };
    return names;
}

const std::map<std::string, uint8_t>& PlainNames() {
    static const std::map<std::string, uint8_t> names = {
        {"Enter", 0x0D}, {"Esc", 0x1B}, {"Tab", 0x09}, {"Backspace", 0x08}, {"Space", 0x20},
    };
    return names;
}

// "Ctrl-F1" .. "Ctrl-F10", "Shift-F1", "Alt-F1" and friends.
bool FunctionWithModifier(const std::string& name, uint8_t& scan) {
    static const std::pair<const char*, uint8_t> mods[] = {
        {"Shift-F", 0x54}, {"Ctrl-F", 0x5E}, {"Alt-F", 0x68}, {"Alt+F", 0x68}, {"Ctrl+F", 0x5E},
        {"Shift+F", 0x54}};
    for (auto& [prefix, base] : mods) {
        std::string p = prefix;
        // The name must go on after the prefix, so "Alt-F" and "Ctrl-F" fall through to the letter
        // branches of keys().
        if (name.rfind(p, 0) == 0 && name.size() > p.size()) {
            int n = std::atoi(name.c_str() + p.size());
            if (n >= 1 && n <= 10) {
                // The ten codes of a modifier are consecutive: "Ctrl-F3" gives 0x5E + 3 - 1 =
                // 0x60.
                scan = static_cast<uint8_t>(base + n - 1);
                return true;
            }
        }
    }
    return false;
}
}  // namespace

HeadlessBackend::HeadlessBackend(int year, int month, int day, int hour, int minute, int second) {
    wall_ = fromLocalTime(year, month, day, hour, minute, second) * 1000000;
    mono_ = 1000000000;  // the machine has been up for a while
}

HostTime HeadlessBackend::localTime(int64_t epochSeconds) {
    std::time_t t = static_cast<std::time_t>(epochSeconds);
    std::tm tm{};
    // Pairs with timegm in fromLocalTime: both treat local time as UTC, so a conversion there and
    // back gives the same fields on any host.
    gmtime_r(&t, &tm);
    return HostTimeOf(tm);
}

int64_t HeadlessBackend::fromLocalTime(int year, int month, int day, int hour, int minute,
                                       int second) {
    std::tm tm = BrokenDownTime(year, month, day, hour, minute, second);
    return static_cast<int64_t>(timegm(&tm));
}

void HeadlessBackend::advanceTicks(int n) { advanceMicros(int64_t(n) * kMicrosPerTick); }

void HeadlessBackend::idle(int64_t) {
    // Counted before the check, so a budget of N allows N polls; the next one throws before the
    // clocks move.
    if (++polls_ > budget_) throw ScriptExhausted();
    advanceTicks(1);
}

void HeadlessBackend::waitForInput(int) {
    ++flushes_;
    if (!script_.empty()) {
        Step& s = script_.front();
        if (s.kind == Step::Kind::Pause && s.pause > 0) {
            // With a pause of 2, two waits each spend a poll, the second removes the step, and the
            // third delivers the input behind it.
            --s.pause;
            idle(0);
            if (s.pause == 0) script_.pop_front();
            return;
        }
        feedNext();
        return;
    }
    idle(0);
}

void HeadlessBackend::feedNext() {
    while (!script_.empty()) {
        Step s = script_.front();
        script_.pop_front();
        // A pause gets here only with its count at 0, left in front when idle threw on its last
        // poll.
        if (s.kind == Step::Kind::Pause) continue;
        if (s.kind == Step::Kind::Key)
            machine_->keyboardModel().push(s.key);
        else
            machine_->mouseDriver().push(s.mouse);
        return;
    }
}

void HeadlessBackend::event(const KeyEvent& e) {
    Step s{Step::Kind::Key, e, {}, 0};
    script_.push_back(s);
}

void HeadlessBackend::pause(int polls) {
    if (polls > 0) script_.push_back(Step{Step::Kind::Pause, {}, {}, polls});
}

void HeadlessBackend::text(const std::string& plain) {
    // Goes byte by byte, so a multi-byte UTF-8 character would queue several keys.
    for (unsigned char c : plain) event(KeyEvent::Key(c));
}

void HeadlessBackend::keys(const std::string& names) {
    std::istringstream in(names);
    std::string name;
    // Names are split at whitespace, hence "Space" for the blank key. An unknown name throws, but
    // the names before it stay queued.
    while (in >> name) {
        uint8_t sc = 0;
        if (auto it = ExtendedNames().find(name); it != ExtendedNames().end()) {
            event(KeyEvent::Extended(it->second));
        } else if (auto p = PlainNames().find(name); p != PlainNames().end()) {
            event(KeyEvent::Key(p->second));
        } else if (FunctionWithModifier(name, sc)) {
            bool alt = name.rfind("Alt", 0) == 0;
            // The Alt events around the key match what KeyDecoder emits for a key with Alt.
            if (alt) event(KeyEvent::AltDown());
            event(KeyEvent::Extended(sc));
            if (alt) event(KeyEvent::AltUp());
        } else if (name == "Alt") {
            event(KeyEvent::AltDown());
            event(KeyEvent::AltUp());
        } else if ((name.rfind("Alt+", 0) == 0 || name.rfind("Alt-", 0) == 0) && name.size() == 5 &&
                   AltScanCode(static_cast<unsigned char>(name[4]))) {
            event(KeyEvent::AltDown());
            // "Alt+D" sends scan 0x20: row start 0x1E plus index 2. A character without an Alt
            // code yields 0 and fails the test above.
            event(KeyEvent::Extended(AltScanCode(static_cast<unsigned char>(name[4]))));
            event(KeyEvent::AltUp());
        } else if ((name.rfind("Ctrl-", 0) == 0 || name.rfind("Ctrl+", 0) == 0) && name.size() == 6 &&
                   std::isalpha(static_cast<unsigned char>(name[5]))) {
            // Letters map to control codes 1 to 26 in either case: "Ctrl-c" gives 3.
            event(KeyEvent::Key(static_cast<uint8_t>(std::toupper(name[5]) - 'A' + 1)));
        } else if (name.size() == 1) {
            event(KeyEvent::Key(static_cast<uint8_t>(name[0])));
        } else {
            throw std::invalid_argument("unknown key name: " + name);
        }
    }
}

void HeadlessBackend::mouse(int row, int col, bool left, bool right) {
    Step s{Step::Kind::Mouse, {}, MouseEvent{row - 1, col - 1, left, right}, 0};
    script_.push_back(s);
}

void HeadlessBackend::click(int row, int col) {
    mouse(row, col, true);
    // Press and release are separate steps, so they arrive in separate waits.
    mouse(row, col, false);
}

std::string ScreenRow(const Screen& s, int row1) { return ScreenText(s, row1, 1, Screen::kCols); }

std::string ScreenText(const Screen& s, int row1, int col1, int len) {
    std::string out;
    // One byte per cell, untrimmed: index i of the result is column col1 + i.
    for (int i = 0; i < len; ++i) out += static_cast<char>(s.cell(row1 - 1, col1 - 1 + i).ch);
    return out;
}

uint8_t ScreenAttr(const Screen& s, int row1, int col1) { return s.cell(row1 - 1, col1 - 1).attr; }

std::string ScreenAttrRow(const Screen& s, int row1) {
    std::string out;
    for (int c = 0; c < Screen::kCols; ++c) out += static_cast<char>(s.cell(row1 - 1, c).attr);
    return out;
}

std::string ScreenDump(const Screen& s) {
    std::string out;
    for (int r = 1; r <= Screen::kRows; ++r) {
        // The separator goes between rows only, so row r starts at offset (r - 1) * (kCols + 1).
        if (r > 1) out += '\n';
        out += ScreenRow(s, r);
    }
    return out;
}

HeadlessRig MakeHeadlessMachine(const std::string& startDir, std::map<std::string, std::string> env,
                                std::vector<std::string> args) {
    auto backend = std::make_unique<HeadlessBackend>();
    // Taken before the move empties the unique_ptr; it is valid only as long as the machine lives.
    HeadlessBackend* raw = backend.get();
    MachineSetup setup{startDir, std::move(env), std::move(args), "/usr/local/bin/norvan"};
    auto m = std::make_unique<Machine>(std::move(backend), std::move(setup));
    m->mouseDriver().setInstalled(true);
    return HeadlessRig{raw, std::move(m)};
}

}  // namespace platform
