// The memo file: record bytes after save, re-save, free and packing, also
// on a full disk; the guards against another user's sort, change or
// packing; links that name no record; the
// packing's renumbering, its orphans, its room test and its recovery after
// an interruption between replacing the memo file and renumbering the links.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "addressbook/memo_file.h"
#include "platform/dos_test_seam.h"
#include "tests/addressbook/memo_rig.h"

namespace {

using addressbook::AddressRecord;
using addressbook::MemoLines;
using addressbook::MemoRecord;
using addresstest::Person;

MemoLines Lines(const std::string& first, const std::string& last = "") {
    MemoLines lines = memotest::Lines({first});
    lines[13] = addressbook::FitMemoLine(last);
    return lines;
}

MemoRecord Memo(int16_t status, int32_t link, const std::string& text) {
    return memotest::Memo(status, link, {text});
}

using memotest::WithMemo;

struct MemoRig : memotest::MemoRig {
    std::string read(const std::string& name = "NRVADRES.FIL") const {
        return memotest::MemoRig::read(name);
    }
    platform::Dos& dos() { return machine->dos(); }
    std::vector<AddressRecord> entries() const {
        std::vector<AddressRecord> out;
        for (size_t n = 1; n * addressbook::ADDRESS_RECORD_LENGTH <= read().size(); ++n)
            out.push_back(entry(static_cast<int32_t>(n)));
        return out;
    }
    void Save(AddressRecord& entry, int32_t number, const MemoLines& lines, bool& refused) {
        addressbook::SaveMemo(*tk, entry, number, "NRVADRES.FIL", "NRVMEMO.FIL", lines, refused);
    }
    bool Free(AddressRecord& entry, int32_t number, bool& freed) {
        return addressbook::FreeMemo(*tk, entry, number, "NRVADRES.FIL", "NRVMEMO.FIL", freed);
    }
    addressbook::PackOutcome Pack(
        const std::function<void(addressbook::PackStep)>& afterStep = {}) {
        return addressbook::PackMemoRecords(dos(), "NRVADRES.FIL", "NRVMEMO.FIL", afterStep);
    }
};

TEST(MemoRecordBytes, Layout) {
    MemoRecord r = Memo(-1, 0x01020304, std::string("a\0\xFF", 3));
    const std::string b = r.ToBytes();
    ASSERT_EQ(b.size(), 958u);
    EXPECT_EQ(b.substr(0, 9), std::string("\xFF\xFF\x04\x03\x02\x01" "a\0\xFF", 9));
    EXPECT_EQ(b.substr(9, 65), std::string(65, ' '));
    EXPECT_EQ(MemoRecord::FromBytes(b), r);
    EXPECT_EQ(addressbook::MemoRecordCount(958 * 3), 3);
    EXPECT_EQ(addressbook::MemoRecordCount(958 * 3 + 480), 4);
    EXPECT_EQ(addressbook::MemoRecordCount(958 * 3 + 478), 3);
}

TEST(MemoSave, NewMemoResaveAndFreeByteForByte) {
    MemoRig rig;
    rig.writeEntries({Person("Anna", "Berg"), Person("Karl", "Lee")});
    rig.writeMemos({Memo(0, 1, "one"), Memo(-1, 2, "two"), Memo(0, 3, "three")});  // 2,874 bytes
    AddressRecord entry = Person("Karl", "Lee");
    bool refused = false;
    const MemoLines first = Lines(std::string("scrambled \0 and \xFF", 18), "last line");
    rig.Save(entry, 2, first, refused);
    EXPECT_FALSE(refused);
    // The new memo takes record 4, although record 2 is freed.
    ASSERT_EQ(rig.memos().size(), 4u);
    EXPECT_EQ(rig.memos()[3], (MemoRecord{0, 4, first}));
    EXPECT_EQ(rig.entries()[1], WithMemo(Person("Karl", "Lee"), 4));
    EXPECT_EQ(entry, rig.entries()[1]);

    // A second save rewrites the record in place.
    const MemoLines second = Lines("changed");
    rig.Save(entry, 2, second, refused);
    EXPECT_EQ(rig.read("NRVMEMO.FIL").size(), 4u * 958);
    EXPECT_EQ(rig.memos()[3], (MemoRecord{0, 4, second}));

    // Freeing changes only the status; the entry loses its link.
    bool freed = false;
    EXPECT_TRUE(rig.Free(entry, 2, freed));
    EXPECT_TRUE(freed);
    EXPECT_EQ(rig.memos()[3], (MemoRecord{-1, 4, second}));
    EXPECT_EQ(rig.entries()[1], Person("Karl", "Lee"));
    EXPECT_EQ(rig.memos()[0], Memo(0, 1, "one"));
}

TEST(MemoSave, FirstMemoOfAMissingFileIsRecordOne) {
    MemoRig rig;
    rig.writeEntries({Person("Anna", "Berg")});
    AddressRecord entry = Person("Anna", "Berg");
    bool refused = false;
    rig.Save(entry, 1, Lines("hello"), refused);
    EXPECT_EQ(rig.memos(), (std::vector<MemoRecord>{{0, 1, Lines("hello")}}));
    EXPECT_EQ(rig.entries()[0], WithMemo(Person("Anna", "Berg"), 1));
}

// A new memo the disk cannot hold: the part of its record written goes
// again, so that no piece of it is counted as a memo record, and the entry
// stays without a link.
TEST(MemoSave, ANewMemoTheDiskCannotHoldLeavesBothFiles) {
    MemoRig rig;
    rig.writeEntries({Person("Anna", "Berg")});
    rig.writeMemos({Memo(0, 1, "one")});
    const std::string addresses = rig.read(), memos = rig.read("NRVMEMO.FIL");
    platform::DosTestSeam(rig.dos()).setCapacity('C', rig.bytesUsed() + 724);
    AddressRecord entry = Person("Anna", "Berg");
    bool refused = false;
    int code = 0;
    try {
        rig.Save(entry, 1, Lines("hello"), refused);
    } catch (const platform::RuntimeFailure& f) {
        code = f.code();
    }
    EXPECT_EQ(code, platform::FAIL_DISK_FULL);
    EXPECT_EQ(rig.read("NRVMEMO.FIL"), memos);
    EXPECT_EQ(rig.read(), addresses);
}

// Another user sorted the file after the editor opened on record 1: another
// entry is there now, or one of the same name with a memo of its own.
TEST(MemoGuard, RefusesSaveAndFreeAfterAnotherUsersSort) {
    const AddressRecord anna = WithMemo(Person("Anna", "Berg", "Oslo"), 1);
    const AddressRecord bob = Person("Bob", "Adams");
    const AddressRecord namesake = WithMemo(Person("Anna", "Berg", "Rome"), 2);
    for (const AddressRecord& there : {bob, namesake}) {
        SCOPED_TRACE(there.Text(addressbook::MailCity));
        MemoRig rig;
        rig.writeEntries({there, anna});  // sorted meanwhile
        rig.writeMemos({Memo(0, 2, "Anna's memo"), Memo(0, 1, "Her namesake's")});
        const std::string addresses = rig.read(), memos = rig.read("NRVMEMO.FIL");
        for (int op = 0; op < 3; ++op) {
            AddressRecord shown = anna;  // as the browser showed it at record 1
            rig.backend->keys("Enter");
            bool refused = false, freed = false;
            if (op == 0)
                rig.Save(shown, 1, Lines("other"), refused);
            else if (op == 1)
                EXPECT_FALSE(rig.Free(shown, 1, freed));
            else  // the editor's check as it opens
                EXPECT_FALSE(addressbook::CheckAddressRecordUnchanged(*rig.tk, shown, "NRVADRES.FIL", 1));
            EXPECT_EQ(refused, op == 0);
            EXPECT_FALSE(freed);
            EXPECT_EQ(rig.read(), addresses);
            EXPECT_EQ(rig.read("NRVMEMO.FIL"), memos);
            EXPECT_EQ(rig.machine->toneLog().size(), 2u * (op + 1));  // the error tones
        }
    }
}

// What the guards of a save, a free and the editor's opening let through
// when the entry at the record number is not quite the one loaded. With its
// memo, a save needs the same link, first name and name only, and writes
// the entry as the file holds it; without one, every text. A free needs
// every text, whatever the link; the opening passes what either needs.
TEST(MemoGuard, WhatEachGuardLetsThrough) {
    const AddressRecord karl = WithMemo(Person("Karl", "Lee", "Oslo"), 1);
    const AddressRecord anna = Person("Anna", "Berg");
    auto withPhone = [](AddressRecord r) {
        r.SetText(addressbook::Phone1, "555 123");
        return r;
    };
    struct Case {
        const char* what;
        AddressRecord loaded, onDisk;
        bool save, free, open;
    };
    const std::vector<Case> cases = {
        {"another user changed Phone 1", karl, withPhone(karl), true, false, true},
        {"a packing renumbered the link", karl, WithMemo(Person("Karl", "Lee", "Oslo"), 2), false,
         true, true},
        {"a namesake with a memo of its own", karl, WithMemo(Person("Karl", "Lee", "Rome"), 2),
         false, false, false},
        {"another user changed the name", karl, WithMemo(Person("Karl", "Leeds", "Oslo"), 1), false,
         false, false},
        {"another user freed the memo", karl, Person("Karl", "Lee", "Oslo"), false, true, true},
        {"no memo, Phone 1 changed", anna, withPhone(anna), false, false, false},
        {"no memo, nothing changed", anna, anna, true, true, true},
        {"no memo, another user wrote one", anna, WithMemo(anna, 2), false, false, true},
    };
    for (const Case& c : cases) {
        for (int op = 0; op < 3; ++op) {
            SCOPED_TRACE(std::string(c.what) + (op == 0 ? ": save" : op == 1 ? ": free" : ": open"));
            MemoRig rig;
            rig.writeEntries({c.onDisk});
            rig.writeMemos({Memo(0, 1, "first"), Memo(0, 2, "second")});
            const std::string addresses = rig.read(), memos = rig.read("NRVMEMO.FIL");
            const bool passes = op == 0 ? c.save : op == 1 ? c.free : c.open;
            if (!passes) rig.backend->keys("Enter");  // the refusal box
            AddressRecord entry = c.loaded;
            bool refused = false, freed = false, passed = false;
            if (op == 0) {
                rig.Save(entry, 1, Lines("typed"), refused);
                passed = !refused;
            } else if (op == 1) {
                passed = rig.Free(entry, 1, freed);
            } else {
                passed = addressbook::CheckAddressRecordUnchanged(*rig.tk, entry, "NRVADRES.FIL", 1);
            }
            EXPECT_EQ(passed, passes);
            EXPECT_EQ(rig.machine->toneLog().size(), passes ? 0u : 2u);
            if (!passes || op == 2) {
                EXPECT_EQ(rig.read(), addresses);
                EXPECT_EQ(rig.read("NRVMEMO.FIL"), memos);
                if (op == 2) {
                    EXPECT_EQ(entry, c.onDisk);
                }
                continue;
            }
            // The other user's texts stay; the link is the operation's.
            const AddressRecord now = rig.entries()[0];
            EXPECT_EQ(now.Texts, c.onDisk.Texts);
            EXPECT_EQ(entry, now);
            if (op == 0) {
                ASSERT_EQ(now.MemoPresent, -1);
                EXPECT_EQ(rig.memos()[size_t(now.MemoPointer - 1)].Lines, Lines("typed"));
            } else {
                EXPECT_EQ(now.MemoPresent, 0);
            }
        }
    }
}

// The last entry of a file that ends in a fragment (more than half a
// record counts as an entry) reads alike in the browser and in the guard as
// the editor opens, so it can get a memo like any other.
TEST(MemoGuard, TheEntryOfATrailingFragmentOpens) {
    MemoRig rig;
    rig.writeEntries({Person("Anna", "Berg"), Person("Karl", "Lee")});
    rig.write("NRVADRES.FIL", rig.read("NRVADRES.FIL").substr(0, 335 + 200));
    AddressRecord entry = addressbook::AddressFile::Open(rig.dos(), "NRVADRES.FIL").Read(2);
    EXPECT_TRUE(addressbook::CheckAddressRecordUnchanged(*rig.tk, entry, "NRVADRES.FIL", 2));
    EXPECT_TRUE(rig.machine->toneLog().empty());
}

// A link that names no record of the memo file counts as no memo.
TEST(MemoLinks, LinkPastTheEndIsNeverWrittenThrough) {
    for (int32_t bad : {4, -3, 0}) {
        MemoRig rig;
        rig.writeEntries({WithMemo(Person("Anna", "Berg"), bad), Person("Karl", "Lee")});
        rig.writeMemos({Memo(0, 1, "one"), Memo(0, 2, "two")});  // nobody claims these
        AddressRecord entry = WithMemo(Person("Anna", "Berg"), bad);
        EXPECT_EQ(addressbook::ReadMemoLines(rig.dos(), "NRVMEMO.FIL", entry),
                  addressbook::BlankMemoLines());
        bool freed = false;
        EXPECT_TRUE(rig.Free(entry, 1, freed));
        EXPECT_FALSE(freed) << bad;
        EXPECT_EQ(rig.memos(), (std::vector<MemoRecord>{Memo(0, 1, "one"), Memo(0, 2, "two")}));
        EXPECT_EQ(rig.entries()[0], Person("Anna", "Berg"));

        rig.writeEntries({WithMemo(Person("Anna", "Berg"), bad)});
        entry = WithMemo(Person("Anna", "Berg"), bad);
        bool refused = false;
        rig.Save(entry, 1, Lines("new"), refused);
        EXPECT_EQ(rig.memos().size(), 3u);
        EXPECT_EQ(rig.memos()[2], Memo(0, 3, "new"));
        EXPECT_EQ(rig.entries()[0], WithMemo(Person("Anna", "Berg"), 3));
    }
}

// Records 1 (in use), 2 (freed), 3 (in use), 4 (in use but claimed by no
// entry, as a failed save could leave it); an entry whose link is past the
// end; entries in another order than their memos.
struct PackRig : MemoRig {
    PackRig() {
        writeEntries({WithMemo(Person("Cleo", "Dahl"), 3), Person("Karl", "Lee"),
                      WithMemo(Person("Anna", "Berg"), 1), WithMemo(Person("Olaf", "Ek"), 9)});
        writeMemos({Memo(0, 1, "Anna"), Memo(-1, 2, "freed"), Memo(0, 3, "Cleo"),
                    Memo(0, 4, "orphan")});
    }
    // The files after a packing that ran to its end.
    void ExpectPacked() const {
        EXPECT_EQ(memos(), (std::vector<MemoRecord>{Memo(0, 3, "Anna"), Memo(0, 1, "Cleo")}));
        EXPECT_EQ(entries(),
                  (std::vector<AddressRecord>{WithMemo(Person("Cleo", "Dahl"), 2),
                                              Person("Karl", "Lee"),
                                              WithMemo(Person("Anna", "Berg"), 1),
                                              Person("Olaf", "Ek")}));
        EXPECT_FALSE(exists("MEMO.$$$"));
        EXPECT_FALSE(exists("MEMOPACK.$$$"));
    }
};

TEST(MemoPacking, RemovesFreedAndOrphanRecordsAndRenumbersLinks) {
    PackRig rig;
    const addressbook::PackOutcome outcome = rig.Pack();
    EXPECT_TRUE(outcome.packed);
    EXPECT_FALSE(outcome.pending);
    rig.ExpectPacked();
}

TEST(MemoPacking, NoticeWhileItRunsAndRefusalWithoutRoom) {
    PackRig rig;
    bool shown = false;
    rig.backend->When("Packing MemoFile", [&] { shown = rig.Text(12, 31, 16) == "Packing MemoFile"; });
    addressbook::PackMemoFile(*rig.tk, "NRVADRES.FIL", "NRVMEMO.FIL");
    rig.ExpectPacked();
    EXPECT_TRUE(shown);
    EXPECT_EQ(rig.Dump().find("Packing MemoFile"), std::string::npos);

    // MEMO.$$$ and the copy that replaces the memo file, both on C:, and 5
    // bytes to spare: one byte less refuses and changes nothing.
    PackRig tight;
    const std::string addresses = tight.read(), memos = tight.read("NRVMEMO.FIL");
    const int64_t used = static_cast<int64_t>(addresses.size() + memos.size());
    platform::DosTestSeam(tight.dos()).setCapacity('C', static_cast<uint64_t>(used + 2 * 4 * 958 + 4));
    tight.backend->When("Please free disk-space.", [&tight] { tight.backend->keys("Enter"); });
    addressbook::PackMemoFile(*tight.tk, "NRVADRES.FIL", "NRVMEMO.FIL");
    EXPECT_EQ(tight.read(), addresses);
    EXPECT_EQ(tight.read("NRVMEMO.FIL"), memos);
    EXPECT_FALSE(tight.exists("MEMO.$$$"));
    platform::DosTestSeam(tight.dos()).setCapacity('C', static_cast<uint64_t>(used + 2 * 4 * 958 + 5));
    EXPECT_TRUE(tight.Pack().packed);
    tight.ExpectPacked();
}

// A packing killed while it wrote MEMO.$$$ leaves it behind without a
// marker; the next packing removes it before it looks for room, so that its
// own leftover never stands in its way.
TEST(MemoPacking, AWorkCopyAKilledPackingLeftCountsAsRoom) {
    PackRig rig;
    const std::string memos = rig.read("NRVMEMO.FIL");
    const int64_t used = static_cast<int64_t>(rig.read().size() + memos.size());
    rig.write("MEMO.$$$", memos);
    platform::DosTestSeam(rig.dos()).setCapacity('C', static_cast<uint64_t>(used + 2 * 4 * 958 + 5));
    EXPECT_TRUE(rig.Pack().packed);
    rig.ExpectPacked();
}

// A failure at any step after the marker: the next packing, or the next
// save, free or address command, finishes the work; before the marker the
// old files are in use and the next packing starts afresh.
TEST(MemoPacking, InterruptedPackingIsCompletedLater) {
    struct Case {
        addressbook::PackStep at;
        int nth;  // which time the step is reached
        bool oldFilesInUse;
    };
    using addressbook::PackStep;
    const std::vector<Case> cases = {
        {PackStep::CopyBuilt, 1, true},     {PackStep::Marked, 1, false},
        {PackStep::MemoReplaced, 1, false}, {PackStep::EntryRelinked, 1, false},
        {PackStep::EntryRelinked, 2, false}, {PackStep::EntriesRelinked, 1, false},
    };
    struct Stop {};
    for (const Case& c : cases) {
        for (int resume = 0; resume < 2; ++resume) {
            SCOPED_TRACE("step " + std::to_string(int(c.at)) + " #" + std::to_string(c.nth) +
                         (resume ? ", then a save" : ", then recovery"));
            PackRig rig;
            const std::string addresses = rig.read(), memos = rig.read("NRVMEMO.FIL");
            int seen = 0;
            EXPECT_THROW(rig.Pack([&](PackStep s) {
                if (s == c.at && ++seen == c.nth) throw Stop{};
            }),
                         Stop);
            if (c.oldFilesInUse) {
                EXPECT_EQ(rig.read(), addresses);
                EXPECT_EQ(rig.read("NRVMEMO.FIL"), memos);
            }
            if (resume == 0) {
                addressbook::RecoverMemoPacking(rig.dos(), "NRVADRES.FIL", "NRVMEMO.FIL");
                if (c.oldFilesInUse) {
                    EXPECT_EQ(rig.read("NRVMEMO.FIL"), memos);
                }
                rig.Pack();
                rig.ExpectPacked();
                continue;
            }
            // A save on the entry at record 1, loaded before the packing,
            // finishes the packing first. Before the marker the old files
            // are in use and the memo is written in place; once the packing
            // has renumbered the entry's link, the save is refused, as the
            // entry no longer points at the memo that was loaded.
            AddressRecord cleo = WithMemo(Person("Cleo", "Dahl"), 3);
            if (!c.oldFilesInUse) rig.backend->keys("Enter");  // the refusal box
            bool refused = false;
            rig.Save(cleo, 1, Lines("Cleo again"), refused);
            EXPECT_EQ(refused, !c.oldFilesInUse);
            if (!c.oldFilesInUse) {
                rig.ExpectPacked();
                continue;
            }
            rig.Pack();
            EXPECT_EQ(rig.memos()[1], Memo(0, 1, "Cleo again"));
            EXPECT_EQ(rig.memos().size(), 2u);
            EXPECT_EQ(rig.entries()[0], WithMemo(Person("Cleo", "Dahl"), 2));
            EXPECT_EQ(rig.entries()[3], Person("Olaf", "Ek"));
            EXPECT_FALSE(rig.exists("MEMOPACK.$$$"));
        }
    }
}

// A packing left pending (its copy could not replace the memo file), then
// the data files put back from elsewhere (Restore or Transfer from the
// diskette) before the next address command: the packed copy belongs to
// the files that were there, so it neither overwrites nor relinks these.
TEST(MemoPacking, FilesPutBackWhilePendingAreLeftAsTheyAre) {
    struct Case {
        const char* name;
        bool entries, memos;  // which files were put back
    } cases[] = {
        {"both files", true, true},
        {"the address file", true, false},
        {"the memo file", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PackRig rig;
        struct Stop {};
        EXPECT_THROW(rig.Pack([](addressbook::PackStep s) {
            if (s == addressbook::PackStep::Marked) throw Stop{};
        }),
                     Stop);
        ASSERT_TRUE(rig.exists("MEMOPACK.$$$"));
        if (c.entries)
            rig.writeEntries({WithMemo(Person("Zoe", "Ray"), 2), Person("Karl", "Lee"),
                              WithMemo(Person("Anna", "Berg"), 1)});
        if (c.memos) rig.writeMemos({Memo(0, 3, "Anna"), Memo(0, 1, "Zoe")});
        const std::string addresses = rig.read(), memos = rig.read("NRVMEMO.FIL");
        addressbook::RecoverMemoPacking(rig.dos(), "NRVADRES.FIL", "NRVMEMO.FIL");
        EXPECT_EQ(rig.read(), addresses);
        EXPECT_EQ(rig.read("NRVMEMO.FIL"), memos);
        EXPECT_FALSE(rig.exists("MEMOPACK.$$$"));
        EXPECT_FALSE(rig.exists("MEMO.$$$"));
    }
}

// A marker that was not written to its end, or that describes another
// copy, leaves the files as they are.
TEST(MemoPacking, BrokenMarkerChangesNothing) {
    for (const std::string& marker :
         {std::string("NORVANE MEMO PACKING\r\n"),
          std::string("NORVANE MEMO PACKING\r\nMEMO.$$$\r\n958\r\n1\r\nEND\r\n")}) {
        PackRig rig;
        rig.write("MEMOPACK.$$$", marker);
        rig.write("MEMO.$$$", Memo(0, 1, "stale").ToBytes());
        const std::string addresses = rig.read(), memos = rig.read("NRVMEMO.FIL");
        addressbook::RecoverMemoPacking(rig.dos(), "NRVADRES.FIL", "NRVMEMO.FIL");
        EXPECT_EQ(rig.read(), addresses);
        EXPECT_EQ(rig.read("NRVMEMO.FIL"), memos);
        EXPECT_FALSE(rig.exists("MEMOPACK.$$$"));
        rig.Pack();  // a stale MEMO.$$$ adds no record
        rig.ExpectPacked();
    }
}

}  // namespace
