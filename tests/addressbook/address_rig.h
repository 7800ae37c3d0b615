#pragma once
// The address book on a headless machine: drive C: on a temporary
// directory, a fresh toolkit and address book, entries made from their
// field texts, and the address file read back record by record.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/address_book.h"
#include "addressbook/address_file.h"
#include "tests/core/core_rig.h"
#include "tests/support/test_support.h"
#include "toolkit/toolkit.h"

namespace addresstest {

// An entry from (field, text) pairs; the other fields blank.
inline addressbook::AddressRecord Entry(std::initializer_list<std::pair<int, std::string>> texts,
                                        int16_t memoPresent = 0, int32_t memoPointer = 0) {
    addressbook::AddressRecord r;
    for (const auto& t : texts) r.SetText(t.first, t.second);
    r.MemoPresent = memoPresent;
    r.MemoPointer = memoPointer;
    return r;
}

// An entry by first name and name (and city, which the index shows).
inline addressbook::AddressRecord Person(const std::string& first, const std::string& name,
                                         const std::string& city = "") {
    return Entry({{addressbook::FirstName, first},
                  {addressbook::Name, name},
                  {addressbook::MailCity, city}});
}

inline std::string Bytes(const std::vector<addressbook::AddressRecord>& records) {
    std::string out;
    for (const auto& r : records) out += r.ToBytes();
    return out;
}

// Keys by name separated by blanks; a word after ' is typed as text.
inline void Type(platform::HeadlessBackend& b, const std::string& script) {
    size_t at = 0;
    while (at < script.size()) {
        const size_t end = std::min(script.find(' ', at), script.size());
        const std::string word = script.substr(at, end - at);
        if (!word.empty() && word[0] == '\'') b.text(word.substr(1));
        else if (!word.empty()) b.keys(word);
        at = end + 1;
    }
}

// A watching backend that also runs an action once every scripted key was
// handed over and the program waits for more: the moment a user would look.
// Without a mouse only key reads wait, so the moment is exact.
class StepBackend : public coretest::WatchingBackend {
public:
    using WatchingBackend::WatchingBackend;
    std::function<void()> onSettled;
    void waitForInput(int timeoutMs) override {
        WatchingBackend::waitForInput(timeoutMs);
        if (!onSettled || !machine_ || machine_->keyboardModel().hasPending() ||
            machine_->mouseDriver().hasPending())
            return;
        auto action = std::move(onSettled);
        onSettled = nullptr;
        action();
    }
};

struct Rig : testsupport::DataFiles {
    StepBackend* backend = nullptr;
    std::unique_ptr<platform::Machine> machine;
    toolkit::SharedValues shared;
    std::unique_ptr<toolkit::Toolkit> tk;
    std::unique_ptr<addressbook::AddressBook> book;

    // With a mouse, reads of the mouse wait too, and Play's checks would
    // come too early; the tests that click ask for it.
    explicit Rig(bool mouse = false) {
        auto b = std::make_unique<StepBackend>(2026, 12, 27, 10, 0, 0);
        backend = b.get();
        machine = std::make_unique<platform::Machine>(
            std::move(b), platform::MachineSetup{dir.path(), {}, {}, "/usr/local/bin/norvan"});
        backend->setPollBudget(200000);
        machine->mouseDriver().setInstalled(mouse);
        tk = std::make_unique<toolkit::Toolkit>(*machine, shared);
        tk->window.ResetWindowTables();
        tk->menu.ResetMenuTables();
        book = std::make_unique<addressbook::AddressBook>(*tk);
    }

    // Steps of a dialog: each types its keys (the Type script), and once
    // they were all taken and the program waits again, its check looks at
    // what the user sees. The first step starts at the first wait.
    struct Step {
        std::string keys;
        std::function<void()> check;
    };
    void Play(std::vector<Step> steps) {
        steps_ = std::move(steps);
        played_ = 0;
        WhenWaiting([this] { Advance(); });
    }
    bool Played() const { return played_ == steps_.size(); }

    platform::Dos& dos() { return machine->dos(); }
    using DataFiles::read;
    std::string read() const { return read("NRVADRES.FIL"); }
    void writeEntries(const std::vector<addressbook::AddressRecord>& records) const {
        write("NRVADRES.FIL", Bytes(records));
    }
    // The entries of the address file, whole records only.
    std::vector<addressbook::AddressRecord> entries() const {
        const std::string bytes = read();
        std::vector<addressbook::AddressRecord> out;
        for (size_t at = 0; at + addressbook::ADDRESS_RECORD_LENGTH <= bytes.size();
             at += addressbook::ADDRESS_RECORD_LENGTH)
            out.push_back(addressbook::AddressRecord::FromBytes(
                std::string_view(bytes).substr(at, addressbook::ADDRESS_RECORD_LENGTH)));
        return out;
    }
    std::string Text(int row, int col, int len) const {
        return platform::ScreenText(machine->screen(), row, col, len);
    }
    int Attr(int row, int col) const { return platform::ScreenAttr(machine->screen(), row, col); }
    std::string Dump() const { return platform::ScreenDump(machine->screen()); }
    bool Shows(const std::string& text) const { return Dump().find(text) != std::string::npos; }

private:
    void WhenWaiting(std::function<void()> action) { backend->onSettled = std::move(action); }
    void Advance() {
        if (played_ > 0 && steps_[played_ - 1].check) steps_[played_ - 1].check();
        if (played_ == steps_.size()) return;
        Type(*backend, steps_[played_++].keys);
        WhenWaiting([this] { Advance(); });
    }
    std::vector<Step> steps_;
    size_t played_ = 0;
};

}  // namespace addresstest
