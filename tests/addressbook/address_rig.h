#pragma once
// The address book on a headless machine (testsupport::MachineRig): drive
// C: on a temporary directory, a fresh toolkit and address book, entries
// made from their field texts, and the address file read back record by
// record.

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
#include "tests/support/machine_rig.h"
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

struct Rig : testsupport::MachineRig {
    toolkit::SharedValues shared;
    std::unique_ptr<toolkit::Toolkit> tk;
    std::unique_ptr<addressbook::AddressBook> book;

    // With a mouse, reads of the mouse wait too, and Play's checks would
    // come too early; the tests that click ask for it.
    explicit Rig(bool mouse = false) : MachineRig({.mouse = mouse}) {
        tk = std::make_unique<toolkit::Toolkit>(*machine, shared);
        tk->window.ResetWindowTables();
        tk->menu.ResetMenuTables();
        book = std::make_unique<addressbook::AddressBook>(*tk);
    }

    // Steps of a dialog: each types its keys (a testsupport::Type script), and once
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

private:
    void WhenWaiting(std::function<void()> action) { backend->onSettled = std::move(action); }
    void Advance() {
        if (played_ > 0 && steps_[played_ - 1].check) steps_[played_ - 1].check();
        if (played_ == steps_.size()) return;
        testsupport::Type(*backend, steps_[played_++].keys);
        WhenWaiting([this] { Advance(); });
    }
    std::vector<Step> steps_;
    size_t played_ = 0;
};

}  // namespace addresstest
