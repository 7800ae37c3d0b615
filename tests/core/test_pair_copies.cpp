// Two files copied as one pair onto drive A: a copy stopped dead (a forked
// child that ends at a step of the file layer) is completed, or undone, by
// FinishPairCopy, also with the diskette's directory mapped elsewhere; what
// another running program holds is left to it.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <string>

#include "core/pair_copies.h"
#include "platform/dos.h"
#include "platform/dos_test_seam.h"
#include "platform/headless.h"
#include "tests/support/test_support.h"

using testsupport::FileExists;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

namespace {

const std::array<std::string, 2> kOnDiskette = {"A:\\NRVADRES.FIL", "A:\\NRVMEMO.FIL"};

struct Rig {
    testsupport::TempDir c, a;
    platform::HeadlessRig rig = platform::MakeHeadlessMachine(c.path(), {{"NORVAN_DRIVE_A", a.path()}});
    platform::Dos& dos() { return rig.machine->dos(); }

    Rig() {
        WriteFileBytes(c.file("NRVADRES.FIL"), "new addresses");
        WriteFileBytes(c.file("NRVMEMO.FIL"), "new memos");
        WriteFileBytes(a.file("NRVADRES.FIL"), "old addresses");
        WriteFileBytes(a.file("NRVMEMO.FIL"), "old memos");
    }
    // The pair copied onto the diskette in a child stopped dead before the
    // step that changes `name` by `kind` (its first such step).
    void CopyStoppedBefore(platform::DiskStep kind, const std::string& name) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::DosTestSeam(dos()).setDiskStepHook(
                [&](platform::DiskStep k, const std::string& host) {
                    if (k == kind && host.substr(host.rfind('/') + 1) == name) ::_exit(0);
                });
            core::PairCopy copy(dos(), kOnDiskette, false);
            copy.Prepare(0, "NRVADRES.FIL");
            copy.Prepare(1, "NRVMEMO.FIL");
            copy.PutInPlace();
            ::_exit(1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the copy did not stop there";
    }
    std::string Pair() { return ReadFileBytes(a.file("NRVADRES.FIL")) + "+" + ReadFileBytes(a.file("NRVMEMO.FIL")); }
    size_t FilesOnDiskette() {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(a.path())) ++n;
        return n;
    }
};

// Stopped between the two renames, the diskette holds the new address file
// beside the old memo file under the marker. The diskette goes to another
// computer, where drive A is another directory: the marker still names its
// work copy, and the pair is completed there.
TEST(PairCopyTest, AStoppedPairIsCompletedWhereverTheDisketteIsMapped) {
    Rig r;
    r.CopyStoppedBefore(platform::DiskStep::Rename, "NRVMEMO.FIL");
    EXPECT_EQ(r.Pair(), "new addresses+old memos");
    ASSERT_TRUE(FileExists(r.a.file("PAIRCOPY.$$$")));
    testsupport::TempDir elsewhere;
    for (const auto& e : std::filesystem::directory_iterator(r.a.path()))
        std::filesystem::copy(e.path(), elsewhere.file(e.path().filename().string()));
    platform::DosTestSeam(r.dos()).mapDrive('A', elsewhere.path());
    core::FinishPairCopy(r.dos(), kOnDiskette, false);
    EXPECT_EQ(ReadFileBytes(elsewhere.file("NRVADRES.FIL")) + "+" + ReadFileBytes(elsewhere.file("NRVMEMO.FIL")),
              "new addresses+new memos");
    EXPECT_FALSE(FileExists(elsewhere.file("PAIRCOPY.$$$")));
    EXPECT_FALSE(FileExists(elsewhere.file("NRVMEMO.$$$")));
}

// Stopped before the marker was written to its end, nothing was in place:
// the old pair stays and the work goes, unless another running program
// holds it.
TEST(PairCopyTest, APairStoppedBeforeItsMarkerIsUndone) {
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "the marker held by another program" : "a dead copy");
        Rig r;
        r.CopyStoppedBefore(platform::DiskStep::Write, "PAIRCOPY.$$$");
        ASSERT_TRUE(FileExists(r.a.file("PAIRCOPY.$$$")));
        if (held) {
            ASSERT_EQ(platform::DosTestSeam(r.dos()).holdLockAsOtherUser("A:\\PAIRCOPY.$$$"),
                      platform::DOS_OK);
        }
        core::FinishPairCopy(r.dos(), kOnDiskette, false);
        platform::DosTestSeam(r.dos()).releaseOtherUserLocks();
        EXPECT_EQ(r.Pair(), "old addresses+old memos");
        EXPECT_EQ(r.FilesOnDiskette(), held ? 5u : 2u);
    }
    // Stopped while it made its work copies: they go, one another program
    // still writes stays.
    Rig r;
    r.CopyStoppedBefore(platform::DiskStep::Create, "NRVMEMO.$$$");
    ASSERT_TRUE(FileExists(r.a.file("NRVADRES.$$$")));
    WriteFileBytes(r.a.file("NRVMEMO.$$$"), "another's copy");
    ASSERT_EQ(platform::DosTestSeam(r.dos()).holdLockAsOtherUser("A:\\NRVMEMO.$$$"),
              platform::DOS_OK);
    core::FinishPairCopy(r.dos(), kOnDiskette, false);
    platform::DosTestSeam(r.dos()).releaseOtherUserLocks();
    EXPECT_EQ(r.Pair(), "old addresses+old memos");
    EXPECT_FALSE(FileExists(r.a.file("NRVADRES.$$$")));
    EXPECT_EQ(ReadFileBytes(r.a.file("NRVMEMO.$$$")), "another's copy");
}

// A copy the marker names that is not whole (a power cut can leave one the
// disk never got in full) cannot complete the pair: the pair is undone, and
// neither file of the new pair takes its place beside an old one.
TEST(PairCopyTest, AMarkedCopyThatIsNotWholeUndoesThePair) {
    Rig r;
    r.CopyStoppedBefore(platform::DiskStep::Rename, "NRVADRES.FIL");
    ASSERT_TRUE(FileExists(r.a.file("PAIRCOPY.$$$")));
    std::filesystem::resize_file(r.a.file("NRVMEMO.$$$"), 3);
    core::FinishPairCopy(r.dos(), kOnDiskette, false);
    EXPECT_EQ(r.Pair(), "old addresses+old memos");
    EXPECT_EQ(r.FilesOnDiskette(), 2u);
}

// Data files that are links to files kept elsewhere, of one stem: each
// copy waits beside the file its link names under the program's own name,
// the two never meet, and a file of the user's that carries the stem with
// the extension $$$ is neither taken nor removed.
TEST(PairCopyTest, LinkedDataFilesOfOneStemEachGetTheirOwnCopy) {
    Rig r;
    testsupport::TempDir kept;
    WriteFileBytes(kept.file("data.adr"), "kept addresses");
    WriteFileBytes(kept.file("data.mem"), "kept memos");
    WriteFileBytes(kept.file("data.$$$"), "the user's own");
    std::filesystem::remove(r.c.file("NRVADRES.FIL"));
    std::filesystem::remove(r.c.file("NRVMEMO.FIL"));
    std::filesystem::create_symlink(kept.file("data.adr"), r.c.file("NRVADRES.FIL"));
    std::filesystem::create_symlink(kept.file("data.mem"), r.c.file("NRVMEMO.FIL"));
    const std::array<std::string, 2> data = {"C:\\NRVADRES.FIL", "C:\\NRVMEMO.FIL"};

    core::FinishPairCopy(r.dos(), data, true);  // as every start does
    EXPECT_EQ(ReadFileBytes(kept.file("data.$$$")), "the user's own");
    {
        core::PairCopy copy(r.dos(), data, true);
        ASSERT_TRUE(copy.Prepare(0, "A:\\NRVADRES.FIL"));
        ASSERT_TRUE(copy.Prepare(1, "A:\\NRVMEMO.FIL"));
        EXPECT_EQ(copy.PutInPlace(), (std::array<bool, 2>{true, true}));
    }
    EXPECT_EQ(ReadFileBytes(kept.file("data.adr")), "old addresses");
    EXPECT_EQ(ReadFileBytes(kept.file("data.mem")), "old memos");
    EXPECT_TRUE(std::filesystem::is_symlink(r.c.file("NRVADRES.FIL")));
    EXPECT_TRUE(std::filesystem::is_symlink(r.c.file("NRVMEMO.FIL")));
    EXPECT_EQ(ReadFileBytes(kept.file("data.$$$")), "the user's own");
}

}  // namespace
