// The DOS layer over host directories: names, drives, sharing, attributes,
// stamps, search, free space and whole-file replacement.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>

#include "platform/dos.h"
#include "platform/dos_test_seam.h"
#include "platform/file.h"
#include "tests/support/table_cases.h"
#include "tests/support/test_support.h"

using namespace platform;
using testsupport::ReadFileBytes;
using testsupport::TempDir;
using testsupport::TestCase;
using testsupport::WriteFileBytes;

namespace {

// The run-time failure code a call throws; 0 when it does not throw.
int FailureOf(const std::function<void()>& f) {
    // Only RuntimeFailure is turned into a code; another exception passes through and fails the
    // test. A File made inside the call is destroyed before this returns, so an open that succeeds
    // leaves no handle or lock for the next check.
    try {
        f();
    } catch (const RuntimeFailure& e) {
        return e.code();
    }
    return 0;
}

std::vector<std::string> DirNames(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no fixed order, so the names are sorted. The order is by byte, which
    // puts capitals before small letters: NEW.DAT comes before memo.txt.
    std::sort(names.begin(), names.end());
    return names;
}

// Finds out by trying whether the file system under the directory takes a one-byte user attribute,
// since some refuse them. The probe file is removed again so that it cannot turn up in a later
// search or listing.
bool HostHasXattrs(const std::string& dir) {
    std::string probe = dir + "/xattr.probe";
    WriteFileBytes(probe, "");
    uint8_t b = 0;
    bool ok = ::setxattr(probe.c_str(), "user.dos.attrib", &b, 1, 0) == 0;
    ::unlink(probe.c_str());
    return ok;
}

class DosTest : public ::testing::Test {
protected:
    // The order of these two fields matters: dos is built from dir's path, so dir must be made
    // first, and it is then also destroyed last. The empty list gives the layer no drive mappings,
    // which leaves C: on the directory.
    TempDir dir;
    Dos dos{dir.path(), {}};
    std::string at(const std::string& name) const { return dir.file(name); }
};

}  // namespace

// Name and extension are matched as two separate parts. A pattern without a dot asks for an empty
// extension, so "*" takes README but not NORVAN.FIL, while "*.*" takes both.
TEST(DosNames, WildcardMatching) {
    // A pattern and a name: whether the name matches.
    const TestCase<std::tuple<std::string, std::string>, bool> cases[] = {
        {{"*.*", "NORVAN.FIL"}, true},     {{"*.*", "README"}, true},
        {{"*.FIL", "NORVAN.FIL"}, true},   {{"*.fil", "Norvan.Fil"}, true},
        {{"*.FIL", "NORVAN.ALM"}, false},  {{"*", "README"}, true},
        {{"*", "NORVAN.FIL"}, false},      {{"NORV*.*", "NORVAN.FIL"}, true},
        {{"N?RVAN.FIL", "NORVAN.FIL"}, true},
        {{"NORVAN??.FIL", "NORVAN.FIL"}, true},  // "?" matches nothing at the end
        {{"NO?VAN.FIL", "NOVAN.FIL"}, false},    // but not in the middle
        {{"*A.FIL", "NORVAN.FIL"}, true},        // after "*" the rest of the part is ignored
        {{"~~~?.ALM", "~~~1.ALM"}, true},  {{"*.?", "A.B"}, true},
        {{"*.?", "A"}, true},              {{"*.?", "A.BC"}, false},
        {{"ABC.", "ABC"}, true},           {{"ABC", "ABC.TXT"}, false},
        {{"NORVAN.FIL", "NORVAN.FI"}, false},
        {{"*.*", "NORVANFILE.TXT"}, false},  // not a name DOS can hold
        {{"*.*", ".."}, true},             {{"X*", "."}, false},
    };
    testsupport::ExpectEach(cases, MatchDosWildcard);
}

// The limits of eight and three are counted on either side of the dot: ABCDEFGH.IJK just fits,
// ABCDEFGHI and A.BCDE are each one too long. An empty extension is allowed, as in "ABC.", but an
// empty name is not, as in ".FIL".
TEST(DosNames, EightDotThree) {
    const TestCase<std::string, bool> cases[] = {
        {"NORVAN.FIL", true}, {"norvan.fil", true}, {"~~~1.ALM", true}, {"A", true},
        {"ABCDEFGH.IJK", true}, {"ABC.", true},     {"ABCDEFGHI", false}, {"A.BCDE", false},
        {"A.B.C", false},     {".FIL", false},      {"", false},          {"A*.FIL", false},
        {"A?", false},        {"A<B", false},       {"A|B", false},       {"\"Q\"", false},
        {"A+B", false},       {"A:B", false},       {"..", false},        {"TAB\tX", false},
    };
    testsupport::ExpectEach(cases, IsValidDosName);
}

TEST(DosNames, FailureCodes) {
    // A DOS error code and the run-time failure it becomes.
    const TestCase<int, int> cases[] = {
        {DOS_OK, 0},
        {DOS_FILE_NOT_FOUND, 53},
        {DOS_PATH_NOT_FOUND, 76},
        {DOS_TOO_MANY_FILES, 67},
        {DOS_ACCESS_DENIED, 75},
        {DOS_OUT_OF_MEMORY, 7},
        {DOS_INVALID_DRIVE, 76},
        {DOS_NOT_SAME_DEVICE, 74},
        {DOS_NOT_READY, 71},
        {DOS_GENERAL_FAILURE, 57},
        {DOS_SHARING_VIOLATION, 70},
        {DOS_LOCK_VIOLATION, 70},
        {DOS_DISK_FULL, 61},
        {DOS_FILE_EXISTS, 58},
        {DOS_BAD_NAME, 64},
        {999, 57},
    };
    // Several DOS errors share one failure: a missing path and an invalid drive both give 76, a
    // sharing and a lock violation both give 70. A code the mapping does not know, here 999, gives
    // 57 like a general failure.
    testsupport::ExpectEach(cases, FailureForDosError);

    // A host error and the failure its DOS error becomes.
    const TestCase<int, int> errnos[] = {
        {ENOMEM, 7}, {EMFILE, 67}, {EIO, 57}, {ENOSPC, 61}, {EEXIST, 58}, {ENAMETOOLONG, 64},
        {ENOENT, 53}, {ENOTDIR, 76}, {EACCES, 75}, {EPERM, 75}, {EWOULDBLOCK, 70},
    };
    // The two conversions are run in a chain, so a row holds only if both agree. EWOULDBLOCK,
    // which a non-blocking flock reports when another holds the lock, has to come out as 70 for a
    // locked file to be reported as such.
    testsupport::ExpectEach(errnos, [](int err) { return FailureForDosError(DosErrorForErrno(err)); });
}

TEST_F(DosTest, NamesMatchWithoutCaseAndNewFilesAreUpperCase) {
    std::filesystem::create_directory(at("data"));
    WriteFileBytes(at("norvan.fil"), "diary");
    WriteFileBytes(at("data/memo.txt"), "memo");

    // The file is stored in small letters, and each spelling must reach it: with or without a
    // drive, with either separator, and with a trailing dot, which is ignored.
    for (const char* path : {"NORVAN.FIL", "\\Norvan.Fil", "C:\\NORVAN.FIL", "c:/norvan.FIL", "NORVAN.FIL."}) {
        File f = File::Open(dos, path, Access::Read, Share::Compat);
        EXPECT_EQ(f.readAll(), "diary") << path;
    }
    EXPECT_EQ(ReadTextLines(dos, "C:\\DATA\\MEMO.TXT"), std::vector<std::string>{"memo"});

    File::Create(dos, "data\\new.dat", Share::DenyWrite).write("x");
    // A new file's name is stored in capitals even when typed in small letters, while the existing
    // directory "data" is reused under its own spelling and memo.txt keeps its name.
    EXPECT_EQ(DirNames(at("data")), (std::vector<std::string>{"NEW.DAT", "memo.txt"}));
    std::string host;
    // The ".." takes back the DATA before it, which leads to the root. The host path carries the
    // spelling found on disk, not the one asked for.
    ASSERT_EQ(dos.resolve("C:\\DATA\\..\\NORVAN.FIL", host), DOS_OK);
    EXPECT_EQ(host, at("norvan.fil"));
    EXPECT_EQ(dos.resolve("..\\X", host), DOS_PATH_NOT_FOUND);  // nothing above the root

    // A host path is a host path: its names keep their case and need not be 8.3.
    File::Create(dos, at("Long host name.txt"), Share::DenyWrite).write("h");
    EXPECT_EQ(ReadFileBytes(at("Long host name.txt")), "h");
    // The host directory is joined with a backslash and the name is in capitals, yet norvan.fil is
    // found: looking up an existing file ignores case under a host path too.
    EXPECT_EQ(File::Open(dos, dir.path() + "\\NORVAN.FIL", Access::Read, Share::Compat).readAll(), "diary");
}

TEST_F(DosTest, BadNamesAndMissingPaths) {
    WriteFileBytes(at("NORVAN.FIL"), "");
    // A path and the failure opening it throws.
    const TestCase<std::string, int> cases[] = {
        {"NORVANXYZ.FIL", 64}, {"NORVAN.FILE", 64}, {"C:\\LONGDIRNAME\\X.FIL", 64},
        {"A*B.FIL", 64},       {"A?.TXT", 64},      {"A<B", 64},
        {"A|B.TXT", 64},       {"\"Q\".TXT", 64},   {"A.B.C", 64},
        {"", 64},              {"NOFILE.FIL", 53},  {"C:\\NODIR\\X.FIL", 76},
        {"NORVAN.FIL\\X", 76}, {"1:\\X", 64},
    };
    // The form of a name is judged before the disk is looked at: C:\LONGDIRNAME\X.FIL gives 64 for
    // its eleven-letter directory, not 76 for a missing one. A file used as a directory,
    // NORVAN.FIL\X, does give 76.
    testsupport::ForEachCase(cases, [&](const std::string& path, int failure) {
        EXPECT_EQ(FailureOf([&] { File::Open(dos, path, Access::Read, Share::Compat); }), failure);
        // A bad name must be refused for a new file as well. The rows with 53 are left out because
        // creating a file that is merely missing would succeed.
        if (failure == 64) {
            EXPECT_EQ(FailureOf([&] { File::Create(dos, path, Share::DenyWrite); }), 64);
        }
    });
    // None of the refused calls may have left a file behind, not even under a shortened name.
    EXPECT_EQ(DirNames(dir.path()), std::vector<std::string>{"NORVAN.FIL"});
}

TEST(DosDrives, MappedMissingAndUnmappedDrives) {
    TempDir c, a;
    WriteFileBytes(a.file("BACKUP.FIL"), "on the diskette");
    // A drive is mapped by a name and value pair whose name ends in the drive letter and whose
    // value is the host directory.
    Dos mapped(c.path(), {{"NORVAN_DRIVE_A", a.path()}});
    EXPECT_EQ(File::Open(mapped, "a:\\backup.fil", Access::Read, Share::Compat).readAll(), "on the diskette");
    EXPECT_TRUE(mapped.driveReady('A'));
    // With no backslash after the colon the name is taken from the drive's current directory,
    // which is its root here.
    File::Create(mapped, "A:COPY.FIL", Share::DenyWrite).write("c");
    EXPECT_EQ(ReadFileBytes(a.file("COPY.FIL")), "c");

    Dos unmapped(c.path(), {});
    int h = -1;
    // A letter with no mapping is an invalid drive, which becomes failure 76. Below, a letter
    // mapped to a missing directory is a drive that is not ready, failure 71, so a caller can tell
    // the two apart.
    EXPECT_EQ(unmapped.open("A:\\BACKUP.FIL", Access::Read, Share::Compat, h), DOS_INVALID_DRIVE);
    EXPECT_EQ(FailureOf([&] { File::Open(unmapped, "A:\\BACKUP.FIL", Access::Read, Share::Compat); }), 76);
    DiskFree df;
    // Drives are numbered from 1 for A:, so C: is 3; 0 means the current drive.
    EXPECT_EQ(unmapped.diskFree(1, df), DOS_INVALID_DRIVE);
    // A failed call still writes the structure: 0xFFFF in sectorsPerCluster marks the failure for
    // callers that look only there.
    EXPECT_EQ(df.sectorsPerCluster, 0xFFFFu);

    // A mapped directory that is not there is a drive without a diskette.
    Dos empty(c.path(), {{"NORVAN_DRIVE_A", a.file("no-such-dir")}});
    EXPECT_FALSE(empty.driveReady('A'));
    EXPECT_EQ(FailureOf([&] { File::Open(empty, "A:\\BACKUP.FIL", Access::Read, Share::Compat); }), 71);
    EXPECT_EQ(FailureOf([&] { File::Create(empty, "A:\\NEW.FIL", Share::DenyWrite); }), 71);
    std::vector<FindEntry> found;
    EXPECT_EQ(empty.find("A:\\*.*", 0, found), DOS_NOT_READY);
    EXPECT_EQ(empty.diskFree(1, df), DOS_NOT_READY);
    EXPECT_EQ(df.sectorsPerCluster, 0xFFFFu);
}

TEST_F(DosTest, LockHeldByAnotherProcessRefusesTheOpen) {
    WriteFileBytes(at("NORVAN.FIL"), "locked");
    // Two pipes set the order between the processes. The child reports on "ready" once it has
    // tried for the lock, and keeps holding it until a byte arrives on "release"; without them the
    // parent could test before the lock is taken or after it is gone.
    int ready[2], release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int fd = ::open(at("NORVAN.FIL").c_str(), O_RDONLY);
        // flock does not depend on how the file was opened, so a read-only descriptor can hold an
        // exclusive lock. A failure is sent as 'n', which lets the parent report it instead of
        // waiting for a byte that does not come.
        char c = (fd >= 0 && ::flock(fd, LOCK_EX) == 0) ? 'y' : 'n';
        if (::write(ready[1], &c, 1) != 1) _exit(1);
        if (::read(release[0], &c, 1) < 0) _exit(1);
        // _exit skips the destructors and exit handlers copied from the parent; running them could
        // remove the temporary directory the parent still uses.
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(FailureOf([&] { File::Open(dos, "NORVAN.FIL", Access::ReadWrite, Share::DenyWrite); }), 70);
    EXPECT_EQ(FailureOf([&] { File::Open(dos, "NORVAN.FIL", Access::Read, Share::Compat); }), 70);
    EXPECT_EQ(dos.remove("NORVAN.FIL"), DOS_SHARING_VIOLATION);
    // A refused open must give its handle back. Only fifteen are available, so a leak here would
    // soon turn lock errors into failure 67.
    EXPECT_EQ(DosTestSeam(dos).openHandleCount(), 0u);
    ASSERT_EQ(::write(release[1], "x", 1), 1);
    // Waiting for the child to end makes sure the kernel has closed its descriptor and dropped the
    // lock. Opening right after the release byte could still meet the lock.
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_EQ(FailureOf([&] { File::Open(dos, "NORVAN.FIL", Access::ReadWrite, Share::DenyWrite); }), 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]}) ::close(fd);
}

TEST_F(DosTest, SharingModesAgainstAnotherUsersLock) {
    WriteFileBytes(at("NORVAN.FIL"), "x");
    // Whether the other user holds the file exclusively, and the sharing
    // mode of the open: what the open gives.
    const TestCase<std::tuple<bool, Share>, int> cases[] = {
        {{true, Share::Compat}, DOS_SHARING_VIOLATION},
        {{true, Share::DenyWrite}, DOS_SHARING_VIOLATION},
        {{true, Share::DenyNone}, DOS_OK},
        {{false, Share::Compat}, DOS_OK},
        {{false, Share::DenyWrite}, DOS_SHARING_VIOLATION},
    };
    // The rows behave like file locks: a Compat read lives beside a shared lock but not an
    // exclusive one, DenyWrite tolerates neither, and DenyNone opens for reading even under an
    // exclusive lock.
    testsupport::ForEachCase(cases, [&](const auto& input, int result) {
        const auto& [heldExclusive, share] = input;
        ASSERT_EQ(DosTestSeam(dos).holdLockAsOtherUser("NORVAN.FIL", heldExclusive), DOS_OK);
        int h = -1;
        EXPECT_EQ(dos.open("NORVAN.FIL", Access::Read, share, h), result);
        // The handle stays at -1 when the open is refused, so only a successful row has something
        // to close. The other user's lock is dropped after each row, or it would decide the next
        // one.
        if (h >= 0) dos.close(h);
        DosTestSeam(dos).releaseOtherUserLocks();
    });
    // The program's own deny-write open shuts out the other user too.
    File mine = File::Open(dos, "NORVAN.FIL", Access::ReadWrite, Share::DenyWrite);
    // The other user asks only for a shared lock and is still refused, so a deny-write open holds
    // the file exclusively.
    EXPECT_EQ(DosTestSeam(dos).holdLockAsOtherUser("NORVAN.FIL", false), DOS_SHARING_VIOLATION);
}

TEST_F(DosTest, LockedFileIsNeitherDeletedNorRenamedNorTruncated) {
    WriteFileBytes(at("NORVAN.FIL"), "keep me");
    ASSERT_EQ(DosTestSeam(dos).holdLockAsOtherUser("NORVAN.FIL", false), DOS_OK);
    EXPECT_EQ(dos.remove("NORVAN.FIL"), DOS_SHARING_VIOLATION);
    EXPECT_EQ(dos.rename("NORVAN.FIL", "OTHER.FIL"), DOS_SHARING_VIOLATION);
    EXPECT_EQ(FailureOf([&] { File::Create(dos, "NORVAN.FIL", Share::DenyWrite); }), 70);
    // This create succeeds and empties the file, unlike the DenyWrite create above it. That is why
    // the contents are written again before the next lock is taken.
    EXPECT_EQ(FailureOf([&] { File::Create(dos, "NORVAN.FIL", Share::DenyNone); }), 0);  // shared lock only
    WriteFileBytes(at("NORVAN.FIL"), "keep me");
    DosTestSeam(dos).releaseOtherUserLocks();
    ASSERT_EQ(DosTestSeam(dos).holdLockAsOtherUser("NORVAN.FIL", true), DOS_OK);
    // An exclusive lock stops even a DenyNone create, although a DenyNone open for reading gets
    // past it: creating would empty the file under its holder.
    EXPECT_EQ(FailureOf([&] { File::Create(dos, "NORVAN.FIL", Share::DenyNone); }), 70);
    // The constructor itself throws, so a locked file is noticed before a byte of the new contents
    // is written.
    EXPECT_EQ(FailureOf([&] { Replacement r(dos, "NORVAN.FIL"); }), 70);
    EXPECT_EQ(ReadFileBytes(at("NORVAN.FIL")), "keep me");
    DosTestSeam(dos).releaseOtherUserLocks();
    EXPECT_EQ(dos.rename("NORVAN.FIL", "other.fil"), DOS_OK);
    // The target was given as other.fil; a rename stores the new name in capitals, as a create
    // does.
    EXPECT_EQ(DirNames(dir.path()), std::vector<std::string>{"OTHER.FIL"});
    EXPECT_EQ(dos.remove("OTHER.FIL"), DOS_OK);
    EXPECT_TRUE(DirNames(dir.path()).empty());
}

TEST_F(DosTest, RenameRules) {
    WriteFileBytes(at("a.fil"), "a");
    WriteFileBytes(at("B.FIL"), "b");
    TempDir other;
    // D: gets a directory of its own, so a rename from C: to D: crosses drives and is refused
    // rather than carried out as a copy.
    DosTestSeam(dos).mapDrive('D', other.path());
    EXPECT_EQ(dos.rename("A.FIL", "B.FIL"), DOS_FILE_EXISTS);
    EXPECT_EQ(dos.rename("A.FIL", "D:\\A.FIL"), DOS_NOT_SAME_DEVICE);
    EXPECT_EQ(dos.rename("NONE.FIL", "C.FIL"), DOS_FILE_NOT_FOUND);
    // Source and target differ only in case and lead to one host file, so the rule against an
    // existing target does not apply. The file also keeps its old spelling: the next line still
    // reads it as a.fil.
    EXPECT_EQ(dos.rename("A.FIL", "a.FIL"), DOS_OK);  // the same file
    EXPECT_EQ(ReadFileBytes(at("a.fil")), "a");
    EXPECT_EQ(ReadFileBytes(at("B.FIL")), "b");
}

// A name another spelling, another drive letter, a host path or a link
// gives for a file is that file; a file not made yet is matched by where it
// would be made.
TEST_F(DosTest, SameFileComparesPlacesNotTexts) {
    std::filesystem::create_directory(at("DATA"));
    WriteFileBytes(at("DATA/NRVADRES.FIL"), "x");
    // D: is the DATA directory of C:, so one host file can be reached through two drive letters.
    DosTestSeam(dos).mapDrive('D', at("DATA"));
    ::symlink(at("DATA/NRVADRES.FIL").c_str(), at("LINK.FIL").c_str());
    // Two names: whether they name the same file.
    const TestCase<std::tuple<std::string, std::string>, bool> cases[] = {
        {{"C:\\DATA\\NRVADRES.FIL", "data/nrvadres.fil"}, true},
        {{"C:\\DATA\\NRVADRES.FIL", "D:\\NRVADRES.FIL"}, true},
        {{"D:NRVADRES.FIL", at("DATA/NRVADRES.FIL")}, true},
        {{"LINK.FIL", "D:\\NRVADRES.FIL"}, true},
        {{"\\NORVAN.WRK", "c:\\norvan.wrk"}, true},  // neither exists yet
        {{"D:\\NORVAN.WRK", "C:\\NORVAN.WRK"}, false},
        {{"C:\\DATA\\NRVADRES.FIL", "C:\\NRVADRES.FIL"}, false},
        {{"C:\\MISSING\\X.FIL", "C:\\MISSING\\X.FIL"}, false},  // no such directory
    };
    // An existing file is compared by the host file it leads to, links included. For a missing one
    // the directory and the name in it count, so \NORVAN.WRK equals c:\norvan.wrk. If the
    // directory is missing too there is no place to compare, and even two identical texts give
    // false.
    testsupport::ExpectEach(cases, [&](const std::string& a, const std::string& b) {
        return dos.sameFile(a, b);
    });
}

TEST_F(DosTest, ReadOnlyFileRefusesWritingEvenForRoot) {
    WriteFileBytes(at("NORVAN.FIL"), "old");
    ASSERT_EQ(dos.setAttributes("NORVAN.FIL", fileattr::ReadOnly), DOS_OK);
    struct stat st;
    ASSERT_EQ(::stat(at("NORVAN.FIL").c_str(), &st), 0);
    // The read-only attribute is kept as the owner's missing write permission, so other programs
    // on the host see it too.
    EXPECT_FALSE(st.st_mode & S_IWUSR);
    uint16_t attr = 0;
    ASSERT_EQ(dos.getAttributes("NORVAN.FIL", attr), DOS_OK);
    EXPECT_TRUE(attr & fileattr::ReadOnly);

    // The host lets root write whatever the permission bits say, so these refusals have to come
    // from the DOS layer's own check of the attribute.
    EXPECT_EQ(FailureOf([&] { File::Open(dos, "NORVAN.FIL", Access::Write, Share::DenyWrite); }), 75);
    EXPECT_EQ(FailureOf([&] { File::Open(dos, "NORVAN.FIL", Access::ReadWrite, Share::DenyWrite); }), 75);
    EXPECT_EQ(FailureOf([&] { File::Append(dos, "NORVAN.FIL", Share::DenyWrite); }), 75);
    EXPECT_EQ(FailureOf([&] { File::Create(dos, "NORVAN.FIL", Share::DenyWrite); }), 75);
    EXPECT_EQ(FailureOf([&] { Replacement r(dos, "NORVAN.FIL"); }), 75);
    // On the host, deleting or renaming needs write permission on the directory, not on the file,
    // so the bit alone would not stop either call.
    EXPECT_EQ(dos.remove("NORVAN.FIL"), DOS_ACCESS_DENIED);
    EXPECT_EQ(dos.rename("NORVAN.FIL", "X.FIL"), DOS_ACCESS_DENIED);
    EXPECT_EQ(File::Open(dos, "NORVAN.FIL", Access::Read, Share::Compat).readAll(), "old");
    EXPECT_EQ(ReadFileBytes(at("NORVAN.FIL")), "old");

    ASSERT_EQ(dos.setAttributes("NORVAN.FIL", 0), DOS_OK);
    // Opening for writing does not empty the file: one byte lands on the first of the three, and
    // "old" becomes "nld".
    EXPECT_EQ(FailureOf([&] { File::Open(dos, "NORVAN.FIL", Access::Write, Share::DenyWrite).write("n"); }), 0);
    EXPECT_EQ(ReadFileBytes(at("NORVAN.FIL")), "nld");
}

TEST_F(DosTest, CreateNewIsExclusiveAndNeverThroughALink) {
    WriteFileBytes(at("TARGET.FIL"), "target");
    ASSERT_EQ(::symlink(at("TARGET.FIL").c_str(), at("LINK.$$$").c_str()), 0);
    // This link points to a file that does not exist. A create that followed it would make that
    // file, which the check on "nowhere" below would show.
    ASSERT_EQ(::symlink(at("nowhere").c_str(), at("DANGLE.$$$").c_str()), 0);
    EXPECT_EQ(FailureOf([&] { File::CreateNew(dos, "target.fil", Share::DenyWrite); }), 58);
    // The link itself counts as an existing name, whether or not its target exists. Both links
    // give 58, and the target's contents stay as they were.
    EXPECT_EQ(FailureOf([&] { File::CreateNew(dos, "LINK.$$$", Share::DenyWrite).write("x"); }), 58);
    EXPECT_EQ(FailureOf([&] { File::CreateNew(dos, "DANGLE.$$$", Share::DenyWrite).write("x"); }), 58);
    EXPECT_EQ(ReadFileBytes(at("TARGET.FIL")), "target");
    EXPECT_FALSE(testsupport::FileExists(at("nowhere")));
    File::CreateNew(dos, "~~~1.ALM", Share::DenyWrite).write("alarm");
    EXPECT_EQ(ReadFileBytes(at("~~~1.ALM")), "alarm");
}

TEST_F(DosTest, ReplaceFailingOnAFullDriveKeepsTheOldFile) {
    std::string old(3000, '\0');
    // Multiplying by 7 runs through all 256 byte values before repeating, so zero bytes and line
    // ends are among them and a change to a single byte shows up in the comparison.
    for (size_t i = 0; i < old.size(); ++i) old[i] = char(i * 7);
    WriteFileBytes(at("NORVAN.FIL"), old);
    DosTestSeam(dos).setCapacity('C', 5000);  // room for 2,000 new bytes beside the old file
    {
        Replacement r(dos, "NORVAN.FIL");
        r.write(std::string(1500, 'n'));
        // The old 3,000 bytes and the first 1,500 new ones leave 500 of the 5,000, so the second
        // 1,500 do not fit. The old file still counts while its replacement is being written.
        EXPECT_EQ(FailureOf([&] { r.write(std::string(1500, 'n')); }), 61);
    }
    // The Replacement went out of scope without commit, which throws the partial file away: the
    // old contents are untouched and nothing else is left in the directory.
    EXPECT_EQ(ReadFileBytes(at("NORVAN.FIL")), old);
    EXPECT_EQ(DirNames(dir.path()), std::vector<std::string>{"NORVAN.FIL"});

    // A complete replacement keeps the name and the permissions of the old file.
    ASSERT_EQ(::chmod(at("NORVAN.FIL").c_str(), 0640), 0);
    {
        Replacement r(dos, "norvan.fil");
        r.write("new contents");
        // The new contents take the name only at commit. The name was given in small letters, but
        // the file keeps the spelling it had on disk.
        r.commit();
    }
    EXPECT_EQ(ReadFileBytes(at("NORVAN.FIL")), "new contents");
    EXPECT_EQ(DirNames(dir.path()), std::vector<std::string>{"NORVAN.FIL"});
    struct stat st;
    ASSERT_EQ(::stat(at("NORVAN.FIL").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(DosTestSeam(dos).openHandleCount(), 0u);
}

// Another user can neither lock nor write the old file while its
// replacement is written, nor, for a rewrite, between the read and the
// replacement.
TEST_F(DosTest, TheOldFileIsHeldDenyWriteUntilItsReplacementIsInPlace) {
    WriteFileBytes(at("NORVAN.FIL"), "old");
    {
        Replacement r(dos, "NORVAN.FIL");
        r.write("new");
        // The refused lock is a shared one, the weakest the other user can ask for, so the old
        // file is held exclusively from the constructor on.
        EXPECT_EQ(DosTestSeam(dos).holdLockAsOtherUser("NORVAN.FIL", false), DOS_SHARING_VIOLATION);
        r.commit();
    }
    EXPECT_EQ(DosTestSeam(dos).holdLockAsOtherUser("NORVAN.FIL", false), DOS_OK);
    DosTestSeam(dos).releaseOtherUserLocks();
    {
        // Rewrite reads the file while holding it, and contents() returns what was read. What
        // replace() writes is therefore based on contents nobody else could change in between.
        Rewrite file(dos, "NORVAN.FIL");
        EXPECT_EQ(file.contents(), "new");
        EXPECT_EQ(DosTestSeam(dos).holdLockAsOtherUser("NORVAN.FIL", false), DOS_SHARING_VIOLATION);
        file.replace("newer");
        // replace() gives the hold up at once: the other user gets the lock while the Rewrite
        // object is still in scope.
        EXPECT_EQ(DosTestSeam(dos).holdLockAsOtherUser("NORVAN.FIL", false), DOS_OK);
    }
    DosTestSeam(dos).releaseOtherUserLocks();
    EXPECT_EQ(ReadFileBytes(at("NORVAN.FIL")), "newer");
    EXPECT_EQ(DirNames(dir.path()), std::vector<std::string>{"NORVAN.FIL"});
    EXPECT_EQ(DosTestSeam(dos).openHandleCount(), 0u);
}

// A report file under a symbolic link: the link is replaced, and the file it
// named is never written or created. A data file's link to a file stays, and
// that file is replaced; a link to nothing is replaced either way.
TEST_F(DosTest, AReportFileReplacesALinkUnderItsName) {
    struct Case {
        const char* name;
        bool dangling;
        bool followLinks;
    } cases[] = {
        {"to a file, report", false, false},
        {"to nothing, report", true, false},
        {"to a file, data", false, true},
        {"to nothing, data", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir other;
        const std::string victim = other.file("victim");
        if (!c.dangling) WriteFileBytes(victim, "precious");
        ::unlink(at("NORVAN.FRQ").c_str());
        ASSERT_EQ(::symlink(victim.c_str(), at("NORVAN.FRQ").c_str()), 0);
        ReplaceFile(dos, "NORVAN.FRQ", "12-27-2026\r\n", c.followLinks);
        // Only a followed link with an existing target stays. In that case the target holds the
        // new text; in the others the name becomes an ordinary file.
        const bool linkStays = c.followLinks && !c.dangling;
        struct stat st;
        // lstat looks at the link itself. stat would follow it and could not tell a kept link from
        // a replaced one.
        ASSERT_EQ(::lstat(at("NORVAN.FRQ").c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), linkStays);
        EXPECT_EQ(ReadFileBytes(at("NORVAN.FRQ")), "12-27-2026\r\n");
        if (c.dangling)
            EXPECT_FALSE(testsupport::FileExists(victim));
        else
            EXPECT_EQ(ReadFileBytes(victim), linkStays ? "12-27-2026\r\n" : "precious");
    }
    // Nor is a file made through a link to nothing by a plain create.
    TempDir other;
    ASSERT_EQ(::symlink(other.file("made").c_str(), at("NORVAN.CFG").c_str()), 0);
    // A plain create refuses a link to nothing with 75, where CreateNew gives 58 for any name
    // already taken.
    EXPECT_EQ(FailureOf([&] { File::Create(dos, "NORVAN.CFG", Share::Compat); }), 75);
    EXPECT_FALSE(testsupport::FileExists(other.file("made")));
}

// A complete file put in another's place in one step: the old one's
// permissions stay, a link at the name is followed to the file it names or
// replaced itself, and a file another user holds, or a read-only one, stays
// as it is with the new file beside it.
TEST_F(DosTest, ACompleteFileTakesAnothersPlaceInOneStep) {
    WriteFileBytes(at("NRVADRES.FIL"), "old");
    ASSERT_EQ(::chmod(at("NRVADRES.FIL").c_str(), 0640), 0);
    WriteFileBytes(at("NRVADRES.$$$"), "new");
    // The new file's permissions differ from the old one's on purpose: the result must show 0640,
    // which proves they were carried over rather than brought along by the new file.
    ASSERT_EQ(::chmod(at("NRVADRES.$$$").c_str(), 0600), 0);
    ASSERT_EQ(DosTestSeam(dos).holdLockAsOtherUser("NRVADRES.FIL"), DOS_OK);
    EXPECT_EQ(dos.replaceWith("NRVADRES.$$$", "NRVADRES.FIL"), DOS_SHARING_VIOLATION);
    DosTestSeam(dos).releaseOtherUserLocks();
    // Taking the owner's write bit away makes the file read-only in DOS terms, so the replacement
    // is denied although the directory would allow it. Both refused calls leave NRVADRES.$$$ in
    // place, and the later call uses it.
    ASSERT_EQ(::chmod(at("NRVADRES.FIL").c_str(), 0440), 0);
    EXPECT_EQ(dos.replaceWith("NRVADRES.$$$", "NRVADRES.FIL"), DOS_ACCESS_DENIED);
    EXPECT_EQ(ReadFileBytes(at("NRVADRES.FIL")), "old");
    ASSERT_EQ(::chmod(at("NRVADRES.FIL").c_str(), 0640), 0);
    EXPECT_EQ(dos.replaceWith("NRVADRES.$$$", "NRVADRES.FIL"), DOS_OK);
    EXPECT_EQ(ReadFileBytes(at("NRVADRES.FIL")), "new");
    struct stat st;
    ASSERT_EQ(::stat(at("NRVADRES.FIL").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The new file was moved into place, not copied, so its temporary name is gone.
    EXPECT_EQ(DirNames(dir.path()), std::vector<std::string>{"NRVADRES.FIL"});

    for (const bool followLinks : {true, false}) {
        SCOPED_TRACE(followLinks ? "a data file's link" : "a link on the diskette");
        TempDir other;
        const std::string named = other.file("NRVMEMO.FIL");
        WriteFileBytes(named, "old memos");
        ::unlink(at("NRVMEMO.FIL").c_str());
        ASSERT_EQ(::symlink(named.c_str(), at("NRVMEMO.FIL").c_str()), 0);
        std::string host;
        // replacedPath tells the caller which host file will give way: the link's target when
        // links are followed, else the link. The new file has to be made in that same directory,
        // because a host rename is a single step only within one file system.
        ASSERT_EQ(dos.replacedPath("NRVMEMO.FIL", followLinks, host), DOS_OK);
        EXPECT_EQ(host, followLinks ? named : at("NRVMEMO.FIL"));
        // The new file is made beside the file it replaces.
        const std::string beside = host.substr(0, host.rfind('/') + 1) + "NRVMEMO.$$$";
        WriteFileBytes(beside, "new memos");
        EXPECT_EQ(dos.replaceWith(beside, "NRVMEMO.FIL", followLinks), DOS_OK);
        EXPECT_EQ(ReadFileBytes(at("NRVMEMO.FIL")), "new memos");
        // With links followed the target receives the new memos; otherwise only the link is
        // replaced and the old memos remain in the file it pointed to.
        EXPECT_EQ(ReadFileBytes(named), followLinks ? "new memos" : "old memos");
        ASSERT_EQ(::lstat(at("NRVMEMO.FIL").c_str(), &st), 0);
        EXPECT_EQ(S_ISLNK(st.st_mode), followLinks);
    }
}

TEST_F(DosTest, ShortWriteOnAFullDriveIsDiskFull) {
    DosTestSeam(dos).setCapacity('C', 100);
    File f = File::Create(dos, "BIG.FIL", Share::DenyWrite);
    size_t put = 0;
    // At this level a write that does not fit is no error: it stores what it can, 100 of 150
    // bytes, and reports the count. Callers must compare the count themselves, as File::write does
    // when it throws 61.
    ASSERT_EQ(dos.write(f.handle(), std::string(150, 'x').data(), 150, put), DOS_OK);
    EXPECT_EQ(put, 100u);
    f.seek(0);
    EXPECT_EQ(FailureOf([&] { f.write(std::string(100, 'y')); }), 0);  // overwriting takes no room
    // The rewrite ended at byte 100, the end of the file, so this one byte would make the file
    // grow on a drive with nothing left.
    EXPECT_EQ(FailureOf([&] { f.write("z"); }), 61);
    DiskFree df;
    ASSERT_EQ(dos.diskFree(3, df), DOS_OK);
    EXPECT_EQ(df.freeBytes(), 0u);
}

// Free space is what the file system reports as available, to the byte (no
// rounding to clusters), kept below 2^31, through a geometry whose product
// is that count.
TEST_F(DosTest, FreeSpaceIsExactOnACapacityAndBelowTwoGigabytesOtherwise) {
    auto available = [this] {
        struct statvfs vs;
        EXPECT_EQ(::statvfs(dir.path().c_str(), &vs), 0);
        // The cap is 2^31 - 1, the largest value a signed 32-bit number can hold, and the same
        // limit the DOS layer keeps to.
        return std::min<uint64_t>(uint64_t(vs.f_bavail) * vs.f_frsize, 0x7FFFFFFF);
    };
    DiskFree df;
    const uint64_t before = available();
    // Drive 0 is the current drive. The count is taken from the host before and after the call,
    // and the answer has to lie between the two, since other programs may change it meanwhile.
    ASSERT_EQ(dos.diskFree(0, df), DOS_OK);
    const uint64_t after = available();
    // Others may write to this file system meanwhile.
    EXPECT_GE(df.freeBytes(), std::min(before, after));
    EXPECT_LE(df.freeBytes(), std::max(before, after));
    EXPECT_LT(df.freeBytes(), uint64_t(1) << 31);
    // The bytes of one cluster must fit in 16 bits, so that a program multiplying the two fields
    // in a 16-bit register gets no overflow.
    EXPECT_LT(uint64_t(df.sectorsPerCluster) * df.bytesPerSector, 65536u);

    WriteFileBytes(at("MEMO.FIL"), std::string(10000, 'm'));
    DosTestSeam(dos).setCapacity('C', 20005);
    ASSERT_EQ(dos.diskFree(3, df), DOS_OK);
    // 20,005 less the 10,000 bytes of MEMO.FIL. The odd result would not survive rounding to
    // sectors or clusters, so it shows the count is exact.
    EXPECT_EQ(df.freeBytes(), 10005u);
    // 27 is one past Z:, the last drive letter.
    EXPECT_EQ(dos.diskFree(27, df), DOS_INVALID_DRIVE);
}

TEST_F(DosTest, StampsAreLocalTimeInTwoSecondSteps) {
    WriteFileBytes(at("NORVAN.FIL"), "x");
    struct tm tm {};
    tm.tm_year = 2001 - 1900;
    // Months count from 0 in struct tm, so 2 is March, and years count from 1900. The -1 for
    // daylight saving below lets mktime work out which time applies on that day.
    tm.tm_mon = 2;
    tm.tm_mday = 5;
    tm.tm_hour = 14;
    tm.tm_min = 7;
    tm.tm_sec = 9;
    tm.tm_isdst = -1;
    // UTIME_OMIT leaves the access time alone; only the modification time is set, and that is the
    // one DOS stamps show.
    struct timespec ts[2] = {{0, UTIME_OMIT}, {::mktime(&tm), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("NORVAN.FIL").c_str(), ts, 0), 0);

    File f = File::Open(dos, "NORVAN.FIL", Access::Read, Share::Compat);
    uint16_t date = 0, time = 0;
    ASSERT_EQ(dos.getStamp(f.handle(), date, time), DOS_OK);
    EXPECT_EQ(date, PackDosDate(2001, 3, 5));
    // A DOS time stores seconds halved: 9 becomes 4 and reads back as 8. Rounding is downward.
    EXPECT_EQ(time, PackDosTime(14, 7, 8));
    int h, m, s;
    UnpackDosTime(time, h, m, s);
    EXPECT_EQ(s, 8);
    std::vector<FindEntry> found;
    ASSERT_EQ(dos.find("NORVAN.FIL", 0, found), DOS_OK);
    // A search must report the same stamp as an open handle, or comparing a listed file with an
    // opened one would find a difference.
    EXPECT_EQ(found.at(0).time, time);

    // The stamp can be set through a handle opened only for reading. 58 is even, so these seconds
    // come back unchanged.
    ASSERT_EQ(dos.setStamp(f.handle(), PackDosDate(1998, 12, 31), PackDosTime(23, 59, 58)), DOS_OK);
    struct stat st;
    ASSERT_EQ(::stat(at("NORVAN.FIL").c_str(), &st), 0);
    struct tm back {};
    ::localtime_r(&st.st_mtime, &back);
    EXPECT_EQ(back.tm_year + 1900, 1998);
    EXPECT_EQ(back.tm_mday, 31);
    EXPECT_EQ(back.tm_sec, 58);

    // Before 1980 DOS has no date: the earliest it can hold.
    struct timespec old[2] = {{0, UTIME_OMIT}, {86400 * 400, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, at("NORVAN.FIL").c_str(), old, 0), 0);
    ASSERT_EQ(dos.getStamp(f.handle(), date, time), DOS_OK);
    EXPECT_EQ(date, PackDosDate(1980, 1, 1));
}

TEST_F(DosTest, FindFiltersHiddenSystemAndDirectories) {
    // The host has no permission bits for hidden and system, so those attributes need extended
    // attributes; without them this test could not set up its files.
    if (!HostHasXattrs(dir.path())) GTEST_SKIP() << "no extended attributes here";
    // longname1.fil has nine letters before the dot, so no wildcard search may list it; only its
    // full host path finds it.
    for (const char* n : {"A.FIL", "b.fil", "C.FIL", "D.FIL", "E.ALM", "longname1.fil"})
        WriteFileBytes(at(n), "12345");
    std::filesystem::create_directory(at("SUB.FIL"));
    ASSERT_EQ(dos.setAttributes("C.FIL", fileattr::Hidden), DOS_OK);
    ASSERT_EQ(dos.setAttributes("D.FIL", fileattr::System | fileattr::ReadOnly), DOS_OK);

    // A failed search gives an empty list, so a wrong error and a missing match both show as a
    // difference in names.
    auto names = [&](const std::string& pattern, uint8_t attr) {
        std::vector<FindEntry> found;
        std::vector<std::string> out;
        if (dos.find(pattern, attr, found) == DOS_OK)
            for (auto& e : found) out.push_back(e.name);
        return out;
    };
    using V = std::vector<std::string>;
    // Results come in byte order of the host names, so b.fil follows all names in capitals.
    EXPECT_EQ(names("*.FIL", 0), (V{"A.FIL", "b.fil"}));
    // The attribute argument adds to the result rather than narrowing it: ordinary files are
    // listed in any case, and Hidden brings in C.FIL beside them.
    EXPECT_EQ(names("*.FIL", fileattr::Hidden), (V{"A.FIL", "C.FIL", "b.fil"}));
    EXPECT_EQ(names("C:\\*.FIL", fileattr::Hidden | fileattr::System | fileattr::Directory),
              (V{"A.FIL", "C.FIL", "D.FIL", "SUB.FIL", "b.fil"}));
    EXPECT_EQ(names("?.*", 0), (V{"A.FIL", "E.ALM", "b.fil"}));
    // An empty subdirectory still lists its two dot entries, as DOS does below the root.
    EXPECT_EQ(names("SUB.FIL\\*.*", fileattr::Directory), (V{".", ".."}));
    EXPECT_EQ(names(dir.path() + "/longname1.fil", 0), V{"longname1.fil"});  // a host name by itself

    std::vector<FindEntry> found;
    EXPECT_EQ(dos.find("*.XYZ", 0, found), DOS_FILE_NOT_FOUND);
    EXPECT_EQ(dos.find("\\NODIR\\*.FIL", 0, found), DOS_PATH_NOT_FOUND);
    // Wildcards are allowed only in the last part. In a directory part they give a path error, not
    // an empty result.
    EXPECT_EQ(dos.find("C:\\*.*\\X", 0, found), DOS_PATH_NOT_FOUND);
    // D.FIL is system and read-only, but only System is asked for: read-only does not hide a file
    // from a search, it is just reported in the entry.
    ASSERT_EQ(dos.find("D.FIL", fileattr::System, found), DOS_OK);
    EXPECT_EQ(found[0].attr & (fileattr::System | fileattr::ReadOnly), fileattr::System | fileattr::ReadOnly);
    EXPECT_EQ(found[0].size, 5u);

    // New files carry the archive bit, as DOS gives it.
    File::Create(dos, "NEW.FIL", Share::DenyWrite).write("n");
    uint16_t attr = 0;
    ASSERT_EQ(dos.getAttributes("NEW.FIL", attr), DOS_OK);
    EXPECT_EQ(attr, fileattr::Archive);
    ASSERT_EQ(dos.getAttributes("SUB.FIL", attr), DOS_OK);
    EXPECT_EQ(attr, fileattr::Directory);
}

TEST_F(DosTest, FifteenHandlesAtMost) {
    std::vector<File> open;
    // DenyNone keeps locks out of the matter, so the limit on handles is the only thing that can
    // fail here.
    for (int i = 0; i < 15; ++i) open.push_back(File::Create(dos, std::string("F").append(std::to_string(i)), Share::DenyNone));
    EXPECT_EQ(FailureOf([&] { File::Create(dos, "ONE.MOR", Share::DenyNone); }), 67);
    // A replacement needs a handle as well, so with all fifteen in use it fails with 67 even for a
    // file that is already open.
    EXPECT_EQ(FailureOf([&] { Replacement r(dos, "F0"); }), 67);
    // Dropping the last File closes its handle, and that one free place is enough for the create
    // that was refused before.
    open.pop_back();
    EXPECT_EQ(FailureOf([&] { File::Create(dos, "ONE.MOR", Share::DenyNone); }), 0);
}
