// The address book's hooks in the whole program: every Addresses item runs
// the layout check first, the empty-file and old-layout notices, Sort
// through the menu, a locked address file with the error handler's retry,
// and an interrupted memo packing finished before the files go to drive A.

#include <gtest/gtest.h>

#include "addressbook/memo_file.h"
#include "platform/dos_test_seam.h"
#include "tests/addressbook/address_rig.h"
#include "tests/addressbook/memo_rig.h"
#include "tests/support/program_rig.h"

namespace {

using namespace addressbook;
using addresstest::Person;
using testsupport::ProgramRig;

TEST(AddressCommandsTest, EveryItemChecksTheLayoutFirst) {
    const std::string old = Person("JOHN", "SMITH").ToBytes().substr(6);
    struct Case {
        const char* key;
        bool present;
        std::string bytes;
        const char* notice;
    } cases[] = {
        {"F6", false, "", "The Norvane data-file is empty"},
        {"F8", true, "", "The Norvane data-file is empty"},
        {"F9", true, old + old, "First run REFILER.EXE to make the data-file"},
        {"F7", true, old, "First run REFILER.EXE to make the data-file"},
    };
    for (const Case& c : cases) {
        ProgramRig rig;
        rig.write("NORVAN.FIL", "");
        if (c.present) rig.write("NRVADRES.FIL", c.bytes);
        rig.AfterAbout(c.key);
        bool noticed = false;
        rig.backend->When(c.notice, [&] {
            noticed = true;
            rig.backend->keys("Enter F10");
        });
        EXPECT_EQ(rig.Run(), 0) << c.key;
        EXPECT_TRUE(noticed) << c.key;
        EXPECT_FALSE(rig.Shows("Input addresses")) << c.key;
        // A missing file is created empty; nothing else is written.
        EXPECT_EQ(rig.read("NRVADRES.FIL"), c.bytes) << c.key;
    }
}

// A read-only address file is read as it is: the layout check passes, the
// entry form gives its read-only notice and the browser shows the entries.
TEST(AddressCommandsTest, AReadOnlyFileIsReadButNotWritten) {
    ProgramRig rig;
    rig.write("NORVAN.FIL", "");
    rig.write("NRVADRES.FIL", addresstest::Bytes({Person("Ann", "Lee")}));
    ASSERT_EQ(rig.dos().setAttributes("NRVADRES.FIL", platform::fileattr::ReadOnly), 0);
    const std::string before = rig.read("NRVADRES.FIL");
    rig.AfterAbout("F7");
    bool noticed = false, shown = false;
    rig.backend->When("The Norvane data-file is Read-only!", [&] {
        noticed = true;
        rig.backend->keys("Enter F6 PgDn");
    });
    rig.backend->When("RecNr: 1", [&] {
        shown = rig.Text(3, 30, 3) == "Ann";
        rig.backend->keys("Esc F10");
    });
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_TRUE(noticed);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(rig.Shows("Path/File acces error"));
    EXPECT_EQ(rig.read("NRVADRES.FIL"), before);
}

TEST(AddressCommandsTest, SortThroughTheMenu) {
    ProgramRig rig;
    rig.write("NORVAN.FIL", "");
    const AddressRecord b = Person("Ann", "Baker"), a = Person("Bob", "Able");
    rig.write("NRVADRES.FIL", addresstest::Bytes({b, a}));
    rig.AfterAbout("Alt+A S");
    rig.backend->When("Indicate with space-bar or", [&] { rig.backend->keys("Down Space Enter"); });
    rig.backend->When("Ready!", [&] { rig.backend->keys("F10"); });
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_EQ(rig.read("NRVADRES.FIL"), addresstest::Bytes({a, b}));
    EXPECT_EQ(rig.backend->PendingWatches(), 0u);
}

TEST(AddressCommandsTest, ALockedFileGoesToTheErrorHandlerAndRunsAgain) {
    ProgramRig rig;
    rig.write("NORVAN.FIL", "");
    rig.write("NRVADRES.FIL", addresstest::Bytes({Person("Ann", "Lee")}));
    ASSERT_EQ(platform::DosTestSeam(rig.dos()).holdLockAsOtherUser("NRVADRES.FIL"), 0);
    rig.AfterAbout("F6");
    rig.backend->When("Permission denied, file locked", [&] {
        platform::DosTestSeam(rig.dos()).releaseOtherUserLocks();
        rig.backend->keys("Enter");  // "Yes"
    });
    bool browsed = false;
    rig.backend->When("Consult", [&] {
        browsed = true;
        rig.backend->keys("PgDn Esc F10");
    });
    EXPECT_EQ(rig.Run(), 0);
    EXPECT_TRUE(browsed);
    EXPECT_EQ(rig.read("NRVADRES.FIL"), Person("Ann", "Lee").ToBytes());
}

// A packing stopped after the memo file was replaced and before the links
// were renumbered leaves a pair that only its completion makes whole. The
// copy commands finish it first, so the diskette (and from there another
// computer, which has no marker to finish it) never gets the packed memo
// file beside the entries' old links, and Restore's pair is left as it came.
TEST(AddressCommandsTest, AnInterruptedPackingIsFinishedBeforeTheDisketteCopies) {
    using memotest::Memo;
    using memotest::WithMemo;
    const std::vector<AddressRecord> packedEntries = {WithMemo(Person("Cleo", "Dahl"), 2),
                                                      Person("Karl", "Lee"),
                                                      WithMemo(Person("Anna", "Berg"), 1)};
    const std::vector<MemoRecord> packedMemos = {Memo(0, 3, {"Anna"}), Memo(0, 1, {"Cleo"})};
    auto memoBytes = [](const std::vector<MemoRecord>& memos) {
        std::string out;
        for (const MemoRecord& m : memos) out += m.ToBytes();
        return out;
    };
    struct Case {
        const char* keys;  // the Utilities item
        bool toDiskette;
    } cases[] = {{"Alt+U B", true}, {"Alt+U T", true}, {"Alt+U R", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        ProgramRig rig;
        rig.write("NORVAN.FIL", "");
        testsupport::TempDir a;
        platform::DosTestSeam(rig.dos()).mapDrive('A', a.path());
        rig.write("NRVADRES.FIL",
                  addresstest::Bytes({WithMemo(Person("Cleo", "Dahl"), 3), Person("Karl", "Lee"),
                                      WithMemo(Person("Anna", "Berg"), 1)}));
        rig.write("NRVMEMO.FIL", memoBytes({Memo(0, 1, {"Anna"}), Memo(-1, 2, {"freed"}),
                                            Memo(0, 3, {"Cleo"})}));
        struct Stop {};
        EXPECT_THROW(PackMemoRecords(rig.dos(), "NRVADRES.FIL", "NRVMEMO.FIL",
                                     [](PackStep s) {
                                         if (s == PackStep::MemoReplaced) throw Stop{};
                                     }),
                     Stop);
        // Restore brings a pair of its own, older than the packing.
        const std::string diskEntries = addresstest::Bytes({Person("Zoe", "Ray")});
        if (!c.toDiskette) {
            testsupport::WriteFileBytes(a.file("NRVADRES.FIL"), diskEntries);
            testsupport::WriteFileBytes(a.file("NRVMEMO.FIL"), "");
        }
        rig.AfterAbout(c.keys);
        rig.backend->When("-diskette in", [&] { rig.backend->keys("Enter"); });
        rig.backend->When("Press any key to finish", [&] { rig.backend->keys("Enter F10"); });
        EXPECT_EQ(rig.Run(), 0);
        if (c.toDiskette) {
            EXPECT_EQ(testsupport::ReadFileBytes(a.file("NRVADRES.FIL")),
                      addresstest::Bytes(packedEntries));
            EXPECT_EQ(testsupport::ReadFileBytes(a.file("NRVMEMO.FIL")), memoBytes(packedMemos));
            EXPECT_EQ(rig.read("NRVADRES.FIL"), addresstest::Bytes(packedEntries));
            EXPECT_FALSE(rig.exists("MEMOPACK.$$$"));
        } else {
            EXPECT_EQ(rig.read("NRVADRES.FIL"), diskEntries);
            EXPECT_EQ(rig.read("NRVMEMO.FIL"), "");
        }
    }
}

}  // namespace
