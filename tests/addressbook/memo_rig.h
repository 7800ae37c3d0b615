#pragma once
// The memo editor on a headless machine: an address file and a memo file in
// a temporary directory C:, the printer where a test wants it, and the
// editor run over an entry as the browser shows it.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "addressbook/memo_editor.h"
#include "addressbook/memo_file.h"
#include "tests/addressbook/address_rig.h"
#include "tests/support/machine_rig.h"
#include "toolkit/toolkit.h"

namespace addressbook {
// Readable failures: the link and the name, or the status, link and first line.
inline void PrintTo(const AddressRecord& r, std::ostream* os) {
    *os << "{" << r.MemoPresent << ", " << r.MemoPointer << ", " << EntryNameKey(r) << "}";
}
// GoogleTest finds PrintTo by the namespace of its argument, so both overloads have to stand
// beside the record types.
inline void PrintTo(const MemoRecord& r, std::ostream* os) {
    *os << "{" << r.Status << ", " << r.Link << ", \"" << r.Lines[0].substr(0, 12) << "\"}";
}
}  // namespace addressbook

namespace memotest {

using addressbook::AddressRecord;
using addressbook::MemoLines;
using addressbook::MemoRecord;

inline MemoLines Lines(std::vector<std::string> texts) {
    MemoLines lines = addressbook::BlankMemoLines();
    for (size_t k = 0; k < texts.size() && k < lines.size(); ++k)
        lines[k] = addressbook::FitMemoLine(texts[k]);
    return lines;
}

inline MemoRecord Memo(int16_t status, int32_t link, std::vector<std::string> texts) {
    MemoRecord r;
    r.Status = status;
    r.Link = link;
    r.Lines = Lines(std::move(texts));
    return r;
}

// Takes the entry by value, so the caller's own entry stays without a memo and can be used for
// comparison.
inline AddressRecord WithMemo(AddressRecord r, int32_t pointer) {
    r.MemoPresent = -1;
    r.MemoPointer = pointer;
    return r;
}

struct MemoRig : testsupport::MachineRig {
    explicit MemoRig(std::map<std::string, std::string> env = {})
        : MachineRig({.clock = {2026, 3, 5}, .env = std::move(env), .mouse = true}) {
        tk = std::make_unique<toolkit::Toolkit>(*machine, shared);
        tk->window.ResetWindowTables();
        tk->menu.ResetMenuTables();
    }

    void writeEntries(const std::vector<AddressRecord>& records) const {
        write("NRVADRES.FIL", addresstest::Bytes(records));
    }
    void writeMemos(const std::vector<MemoRecord>& records) const {
        std::string bytes;
        for (const MemoRecord& r : records) bytes += r.ToBytes();
        write("NRVMEMO.FIL", bytes);
    }
    std::vector<MemoRecord> memos() const {
        const std::string bytes = read("NRVMEMO.FIL");
        std::vector<MemoRecord> out;
        // Stops at the last whole record; a trailing fragment is not returned.
        for (size_t at = 0; at + addressbook::MEMO_RECORD_LENGTH <= bytes.size();
             at += addressbook::MEMO_RECORD_LENGTH)
            out.push_back(MemoRecord::FromBytes(
                std::string_view(bytes).substr(at, addressbook::MEMO_RECORD_LENGTH)));
        return out;
    }
    AddressRecord entry(int32_t number) const {
        const std::string bytes = read("NRVADRES.FIL");
        // Record numbers count from 1, so entry 2 starts one record length into the file. A number
        // whose start lies beyond the end makes substr throw.
        return AddressRecord::FromBytes(
            std::string_view(bytes).substr(size_t(number - 1) * addressbook::ADDRESS_RECORD_LENGTH,
                                           addressbook::ADDRESS_RECORD_LENGTH));
    }

    // The editor over the entry at a record number, as the browser read it
    // (or as given).
    void Edit(int32_t number) { Edit(number, entry(number)); }
    void Edit(int32_t number, AddressRecord shown) {
        // shown may differ from what the file holds, which lets a test play an entry changed after
        // it was read. freed and menuChosen are not reset, so a second Edit starts with the values
        // of the first.
        current = shown;
        addressbook::EditMemo(*tk, current, number, files, freed, menuChosen);
    }

    bool Toned(int frequency) const {
        for (const platform::ToneRecord& t : machine->toneLog())
            if (t.kind == platform::ToneRecord::Kind::Tone && t.frequency == frequency) return true;
        return false;
    }

    toolkit::SharedValues shared;
    std::unique_ptr<toolkit::Toolkit> tk;
    addressbook::MemoEditorFiles files{"NRVADRES.FIL", "NRVMEMO.FIL", {"NRVADRES.FIL", "NRVMEMO.FIL"}};
    AddressRecord current;
    bool freed = false, menuChosen = false;
};

}  // namespace memotest
