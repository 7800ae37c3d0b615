// The file and disk services over drives mapped to temporary directories:
// C: is the test's directory, A: a diskette directory (missing: no diskette).

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/file_services.h"
#include "platform/dos.h"
#include "platform/dos_test_seam.h"
#include "platform/headless.h"
#include "platform/runtime_failure.h"
#include "tests/support/table_cases.h"
#include "tests/support/test_support.h"

namespace fs = std::filesystem;
using testsupport::ReadFileBytes;
using testsupport::TestCase;
using testsupport::WriteFileBytes;

namespace {

// Joins two temporary directories to one headless machine. The directories are declared before the
// machine because its set-up takes their paths, and since members are destroyed in reverse order
// they also outlive it.
struct Rig {
    testsupport::TempDir c;
    testsupport::TempDir a;
    platform::HeadlessRig rig;
    // Without a diskette, drive A is still configured but points to a name inside the directory
    // that nothing here creates. Access to A: then fails as a missing diskette, not as an unknown
    // drive such as B:.
    explicit Rig(bool diskette = true)
        : rig(platform::MakeHeadlessMachine(
              c.path(), {{"NORVAN_DRIVE_A", diskette ? a.path() : a.file("no-diskette")}})) {}
    platform::Dos& dos() { return rig.machine->dos(); }
    // Returns the host path, which SetLocalMtime needs; the services themselves are given the bare
    // DOS name. With no bytes given the file is created empty.
    std::string file(const std::string& name, const std::string& bytes = "") {
        WriteFileBytes(c.file(name), bytes);
        return c.file(name);
    }
    // A failed ASSERT leaves only this helper, not the calling test, so the message names the path
    // to show which call went wrong.
    void setAttr(const std::string& dosPath, uint16_t attr) {
        ASSERT_EQ(dos().setAttributes(dosPath, attr), platform::DOS_OK) << dosPath;
    }
    // Whether the file system keeps the hidden bit (an extended attribute).
    bool keepsHidden(const std::string& dosPath) {
        // Reads back what an earlier setAttr wrote. A host that drops the bit gives false here,
        // and the test can then skip its hidden-file checks instead of failing them.
        uint16_t attr = 0;
        return dos().getAttributes(dosPath, attr) == 0 && (attr & platform::fileattr::Hidden);
    }
};

// Sets a host file's modification time to a local date and time.
void SetLocalMtime(const std::string& host, int y, int mo, int d, int h, int mi, int s) {
    std::tm tm{};
    // std::tm counts years from 1900 and months from zero, so March 2001 is stored as 101 and 2.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // With -1 mktime works out itself whether summer time applies. A fixed 0 would shift the July
    // and August style dates by an hour wherever clocks change.
    tm.tm_isdst = -1;
    const auto sys = std::chrono::system_clock::from_time_t(std::mktime(&tm));
    // last_write_time takes the file clock, whose epoch may differ from the system clock's, so the
    // time point has to be converted and not just cast.
    fs::last_write_time(host, std::chrono::file_clock::from_sys(sys));
}

// Reads with mode 0 into exactly 17 characters, the length of "05/03/01 14:07:08" and the least
// the service accepts. If the read fails, the question marks come back and the caller's comparison
// fails as well.
std::string StampOf(platform::Dos& dos, const std::string& path) {
    std::string stamp(17, '?');
    EXPECT_EQ(core::ReadOrSetFileStamp(dos, 0, stamp, path), 0) << path;
    return stamp;
}

// Counts files and subdirectories directly in the directory, without descending. The cast to void
// only keeps the loop variable from being reported as unused.
int EntriesIn(const std::string& dir) {
    int n = 0;
    for (auto& e : fs::directory_iterator(dir)) (void)e, ++n;
    return n;
}

// Gives 0 when the call returns normally, so an expected 71 also proves that something was thrown.
// Any other kind of exception passes through and fails the test.
int FailureCodeOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const platform::RuntimeFailure& f) {
        return f.code();
    }
    return 0;
}

TEST(CountMatchingFiles, CountsOrdinaryFilesOnly) {
    Rig r;
    r.file("NORVAN.FIL", "d");
    r.file("NRVADRES.FIL", "a");
    r.file("NRVMEMO.FIL", "m");
    r.file("NORVAN.CFG", "c");
    // Four names now match *.FIL, but one is a directory; the count of 3 below shows that it is
    // left out, and asking for OLD.FIL by name gives 0.
    fs::create_directory(r.c.file("OLD.FIL"));
    EXPECT_EQ(core::CountMatchingFiles(r.dos(), "*.FIL"), 3);
    // A drive prefix and lower case reach the same file, although it was created in upper case on
    // the host.
    EXPECT_EQ(core::CountMatchingFiles(r.dos(), "C:\\norvan.fil"), 1);
    EXPECT_EQ(core::CountMatchingFiles(r.dos(), "MISSING.FIL"), 0);
    EXPECT_EQ(core::CountMatchingFiles(r.dos(), "\\NODIR\\*.FIL"), 0);
    EXPECT_EQ(core::CountMatchingFiles(r.dos(), "OLD.FIL"), 0);
    EXPECT_EQ(core::CountMatchingFiles(r.dos(), ""), 0);

    // Hiding comes last because GTEST_SKIP ends the test on hosts that cannot store the bit, and
    // the counts above must have run by then. With the bit kept, *.FIL drops from 3 to 2.
    r.setAttr("NORVAN.FIL", platform::fileattr::Hidden);
    if (!r.keepsHidden("NORVAN.FIL")) GTEST_SKIP() << "no extended attributes here";
    EXPECT_EQ(core::CountMatchingFiles(r.dos(), "NORVAN.FIL"), 0);
    EXPECT_EQ(core::CountMatchingFiles(r.dos(), "*.FIL"), 2);
}

TEST(SumMatchingFileSizes, AddsSizesAndRefusesOverlongPatterns) {
    Rig r;
    r.file("NORVAN.CFG", std::string(148, 'x'));
    r.file("A.DAT", std::string(1000, 'x'));
    r.file("B.DAT", std::string(24, 'x'));
    std::string deep;  // ".\.\...\NORVAN.CFG", 64 characters
    // Each ".\" stays in the same directory, so the long pattern still names NORVAN.CFG: 27 times
    // 2 characters plus 10 gives 64. One more backslash in front makes 65, and the answer turns
    // from 148 to 0.
    for (int i = 0; i < 27; ++i) deep += ".\\";
    deep += "NORVAN.CFG";
    ASSERT_EQ(deep.size(), 64u);
    // A pattern and the bytes of the files it matches.
    const TestCase<std::string, int32_t> cases[] = {
        {"NORVAN.CFG", 148}, {"*.DAT", 1024}, {"*.XYZ", 0}, {"", 0},
        {deep, 148},
        {"\\" + deep, 0},  // 65 characters
    };
    testsupport::ExpectEach(cases, [&](const std::string& pattern) {
        return core::SumMatchingFileSizes(r.dos(), pattern);
    });
}

// A host path is this machine's own name for a file: a deep host directory
// is not cut at 64 characters as a DOS path is.
TEST(FileServices, HostPathsLongerThanADosPathAreRead) {
    Rig r;
    // The 70-character directory name alone exceeds the limit of a DOS path, whatever the length
    // of the temporary directory in front of it.
    const std::string deep = r.c.file(std::string(70, 'd'));
    std::filesystem::create_directory(deep);
    const std::string file = deep + "/NORVAN.FIL";
    WriteFileBytes(file, std::string(63, 'x'));
    ASSERT_GT(file.size(), core::kServicePathLength);
    EXPECT_EQ(core::SumMatchingFileSizes(r.dos(), file), 63);
    EXPECT_EQ(core::ReadFileAttributeWord(r.dos(), file), 0);  // a plain file, not -1
    // Starting from blanks, the inequality below proves that a stamp was written and not merely
    // that 0 came back.
    std::string stamp(17, ' ');
    EXPECT_EQ(core::ReadOrSetFileStamp(r.dos(), 0, stamp, file), 0);
    EXPECT_NE(stamp, std::string(17, ' '));
}

TEST(DiskSpace, FreeBytesAndTheRoomTestCountToTheByte) {
    Rig r;
    // The file already on the drive counts as used space: a capacity of 20,005 less 10,000 leaves
    // 10,005 free. The room test accepts 10,005 and refuses 10,004, so it wants five bytes more
    // than the file's own size.
    r.file("NRVMEMO.FIL", std::string(10000, 'm'));
    // The drive's capacity: its free bytes, and whether the memo file
    // would fit once more.
    const TestCase<uint64_t, std::tuple<int32_t, bool>> cases[] = {
        {20005, {10005, true}}, {20004, {10004, false}}, {10000, {0, false}}};
    testsupport::ForEachCase(cases, [&](uint64_t capacity, const auto& expected) {
        const auto& [freeBytes, room] = expected;
        platform::DosTestSeam(r.dos()).setCapacity('C', capacity);
        // Drives are numbered from 1 for A:, so 3 is C:. Number 0 means the current drive, which
        // is C: here and must give the same figure.
        EXPECT_EQ(core::ReadDiskFreeBytes(r.dos(), 3), freeBytes);
        EXPECT_EQ(core::ReadDiskFreeBytes(r.dos(), 0), freeBytes);
        EXPECT_EQ(core::HasDiskRoomFor(r.dos(), "NRVMEMO.FIL"), room);
    });
    EXPECT_EQ(core::ReadDiskFreeBytes(r.dos(), 2), -1);  // no drive B:
}

TEST(CriticalErrors, AreRunTimeFailuresInTheUntrappedServices) {
    // The rig is built without a diskette, so each access to A: below runs into the critical
    // error.
    Rig r(false);
    std::string stamp(17, ' ');
    EXPECT_EQ(FailureCodeOf([&] { core::CountMatchingFiles(r.dos(), "A:\\*.FIL"); }), 71);
    EXPECT_EQ(FailureCodeOf([&] { core::SumMatchingFileSizes(r.dos(), "A:\\*.FIL"); }), 71);
    EXPECT_EQ(FailureCodeOf([&] { core::ReadDiskFreeBytes(r.dos(), 1); }), 71);
    EXPECT_EQ(FailureCodeOf([&] { core::ReadFileAttributeWord(r.dos(), "A:\\NORVAN.FIL"); }), 71);
    EXPECT_EQ(FailureCodeOf([&] { core::ReadOrSetFileStamp(r.dos(), 0, stamp, "A:\\X"); }), 71);
    // The trapped ones answer with their failure result.
    EXPECT_FALSE(core::IsExistingDirectory(r.dos(), "A:\\"));
    EXPECT_FALSE(core::IsExistingDirectory(r.dos(), "A:\\SUB"));
    EXPECT_FALSE(core::IsExistingFile(r.dos(), "A:\\NORVAN.FIL"));
    // The source has to exist, otherwise the -1 below could come from a missing source instead of
    // the missing diskette.
    r.file("NORVAN.FIL", "diary");
    EXPECT_EQ(core::CopyFileKeepDate(r.dos(), "NORVAN.FIL", "A:\\NORVAN.FIL"), -1);
}

TEST(ReadFileAttributeWord, GivesTheWordOrMinusOne) {
    Rig r;
    r.file("NORVAN.FIL", "x");
    r.setAttr("NORVAN.FIL", platform::fileattr::ReadOnly | platform::fileattr::Archive);
    fs::create_directory(r.c.file("SUB"));
    // Read-only is 1 and archive is 32, which makes 33. A failed read would give -1, which has the
    // archive bit set too, so it lands in the first branch and fails there.
    const int16_t word = core::ReadFileAttributeWord(r.dos(), "NORVAN.FIL");
    if (word & platform::fileattr::Archive)
        EXPECT_EQ(word, 33);  // read-only with the archive bit
    else
        EXPECT_EQ(word, 1);  // a file system without extended attributes
    EXPECT_EQ(core::ReadFileAttributeWord(r.dos(), "SUB") & 0x10, 0x10);
    EXPECT_EQ(core::ReadFileAttributeWord(r.dos(), "MISSING.FIL"), -1);
    EXPECT_EQ(core::ReadFileAttributeWord(r.dos(), "\\NODIR\\X.FIL"), -1);
    EXPECT_EQ(core::ReadFileAttributeWord(r.dos(), ""), -1);
    // 65 characters is one more than a DOS path may have here.
    EXPECT_EQ(core::ReadFileAttributeWord(r.dos(), std::string(65, 'A')), -1);
}

TEST(ReadOrSetFileStamp, ReadsTheStampTextInTwoSecondSteps) {
    Rig r;
    // A file's local date and time: the stamp text read.
    const TestCase<std::tuple<int, int, int, int, int, int>, std::string> cases[] = {
        {{2001, 3, 5, 14, 7, 9}, "05/03/01 14:07:08"},
        {{1998, 12, 31, 23, 59, 59}, "31/12/98 23:59:58"},
        {{1980, 1, 1, 0, 0, 0}, "01/01/80 00:00:00"},
        {{2000, 2, 29, 9, 5, 1}, "29/02/00 09:05:00"},
    };
    // DOS keeps seconds halved: 9 is stored as 4 and read back as 08, and 59 as 29 and read back
    // as 58. The first of January 1980 is the earliest date the format can hold.
    testsupport::ExpectEach(cases, [&](int y, int mo, int d, int h, int mi, int sec) {
        // The file is written first and dated afterwards, since writing it sets the modification
        // time to now.
        SetLocalMtime(r.file("STAMP.TXT", "s"), y, mo, d, h, mi, sec);
        return StampOf(r.dos(), "STAMP.TXT");
    });
}

TEST(ReadOrSetFileStamp, LeavesTheTextAloneOnFailureAndKeepsWhatFollows) {
    Rig r;
    const std::string host = r.file("STAMP.TXT", "s");
    SetLocalMtime(host, 2001, 3, 5, 14, 7, 9);
    // The service replaces the first 17 characters only, so the last three dots must survive.
    std::string longer = "....................";  // 20 characters
    EXPECT_EQ(core::ReadOrSetFileStamp(r.dos(), 0, longer, "STAMP.TXT"), 0);
    EXPECT_EQ(longer, "05/03/01 14:07:08...");

    // The mode, the path and the length of the text: the result.
    const TestCase<std::tuple<int, std::string, size_t>, int16_t> cases[] = {
        {{0, "STAMP.TXT", 16}, -1},   // shorter than 17: refused
        {{0, "MISSING.TXT", 17}, 2},  // the attributes cannot be read
        {{0, "", 17}, 2},
        {{1, "STAMP.TXT", 16}, -1},
    };
    testsupport::ForEachCase(cases, [&](const auto& input, int16_t result) {
        const auto& [mode, path, length] = input;
        // The filler shows whether a refused or failed call touched the text: it has to come back
        // unchanged at its full length.
        std::string stamp(length, '#');
        EXPECT_EQ(core::ReadOrSetFileStamp(r.dos(), mode, stamp, path), result);
        EXPECT_EQ(stamp, std::string(length, '#'));
    });
    EXPECT_EQ(StampOf(r.dos(), "STAMP.TXT"), "05/03/01 14:07:08");  // mode 1 refused: unchanged
}

TEST(ReadOrSetFileStamp, SetsTheStampFromTheText) {
    Rig r;
    r.file("STAMP.TXT", "s");
    // The stamp text set and the one read back.
    const TestCase<std::string, std::string> cases[] = {
        {"24/12/79 18:30:17", "24/12/79 18:30:16"},  // 79 is 2079; the second halved
        {"01/06/80 07:00:00", "01/06/80 07:00:00"},  // 80 is 1980
        {"15/08/99 12:34:56", "15/08/99 12:34:56"},
    };
    testsupport::ForEachCase(cases, [&](const std::string& set, const std::string& read) {
        // The service takes the text by reference, so the test passes a copy and then checks that
        // setting does not rewrite it, even where the stored second is rounded down from 17 to 16.
        std::string stamp = set;
        EXPECT_EQ(core::ReadOrSetFileStamp(r.dos(), 1, stamp, "STAMP.TXT"), 0);
        EXPECT_EQ(stamp, set);
        EXPECT_EQ(StampOf(r.dos(), "STAMP.TXT"), read);
    });
    // The read-only bit is set after the table has run, because from here on stamping the file is
    // denied.
    r.setAttr("STAMP.TXT", platform::fileattr::ReadOnly);
    std::string stamp = "01/01/90 00:00:00";
    EXPECT_EQ(core::ReadOrSetFileStamp(r.dos(), 1, stamp, "STAMP.TXT"),
              platform::DOS_ACCESS_DENIED);
}

TEST(IsExistingDirectory, RootsDirectoriesAndEverythingElse) {
    Rig r;
    fs::create_directory(r.c.file("SUB"));
    r.file("FILE.TXT", "f");
    // The text counts only up to a zero byte, so "SUB\0junk" is SUB; its length of 8 is passed
    // explicitly because a plain literal would already stop at that byte. A wildcard may match a
    // directory, but a trailing backslash after SUB does not, and "C:" without a third character
    // is no root.
    const TestCase<std::string, bool> cases[] = {
        {"\\", true}, {"C:\\", true}, {"c:/", true},
        {"C:x", true},  // the third character is not looked at
        {"SUB", true}, {"C:\\sub", true}, {"S*", true}, {std::string("SUB\0junk", 8), true},
        {"A:\\", true},  // a diskette in drive A
        {"FILE.TXT", false}, {"", false}, {"MISSING", false}, {"SUB\\", false}, {"B:\\", false},
        {"1:\\", false}, {"C:", false}, {std::string(1024, 'S'), false},
    };
    testsupport::ExpectEach(cases, [&](const std::string& path) {
        return core::IsExistingDirectory(r.dos(), path);
    });
}

TEST(IsExistingFile, MatchesFilesButNotDirectories) {
    Rig r;
    fs::create_directory(r.c.file("SUB"));
    r.file("FILE.TXT", "f");
    r.file("SECRET.TXT", "s");
    // Hidden and read-only files exist for this service, whereas CountMatchingFiles leaves hidden
    // ones out.
    r.setAttr("SECRET.TXT", platform::fileattr::Hidden | platform::fileattr::ReadOnly);
    const TestCase<std::string, bool> cases[] = {
        {"FILE.TXT", true}, {"*.TXT", true}, {"SECRET.TXT", true}, {"SUB", false},
        {"MISSING", false}, {"", false},     {"\\", false},
    };
    testsupport::ExpectEach(cases, [&](const std::string& path) {
        return core::IsExistingFile(r.dos(), path);
    });
}

TEST(CopyFileKeepDate, CopiesBytesDateAndAttributes) {
    Rig r;
    std::string big;
    // The bytes repeat every 251 positions. As 251 is prime, the pattern does not line up with
    // buffers of a power of two, so a lost, doubled or swapped block changes the contents.
    for (int i = 0; i < 200000; ++i) big += static_cast<char>(i * 7 % 251);
    // The seconds used here are even, so the two-second steps of the DOS stamp do not alter them
    // and the copy's stamp can be compared exactly.
    SetLocalMtime(r.file("NORVAN.FIL", big), 1996, 3, 5, 10, 20, 30);
    EXPECT_EQ(core::CopyFileKeepDate(r.dos(), "NORVAN.FIL", "A:\\NORVAN.FIL"), 0);
    EXPECT_EQ(ReadFileBytes(r.a.file("NORVAN.FIL")), big);
    EXPECT_EQ(StampOf(r.dos(), "A:\\NORVAN.FIL"), "05/03/96 10:20:30");

    // An empty source gives an empty copy with the source's stamp.
    SetLocalMtime(r.file("EMPTY.FIL"), 2003, 7, 8, 9, 10, 12);
    EXPECT_EQ(core::CopyFileKeepDate(r.dos(), "EMPTY.FIL", "COPY.FIL"), 0);
    EXPECT_EQ(ReadFileBytes(r.c.file("COPY.FIL")), "");
    EXPECT_EQ(StampOf(r.dos(), "COPY.FIL"), "08/07/03 09:10:12");

    // A read-only source gives a read-only copy, also over an existing file.
    r.file("OLD.FIL", "old");
    r.file("RO.FIL", "read only");
    r.setAttr("RO.FIL", platform::fileattr::ReadOnly);
    EXPECT_EQ(core::CopyFileKeepDate(r.dos(), "RO.FIL", "OLD.FIL"), 0);
    EXPECT_EQ(ReadFileBytes(r.c.file("OLD.FIL")), "read only");
    // Only the lowest bit is compared, since the archive bit depends on what the host file system
    // can keep.
    EXPECT_EQ(core::ReadFileAttributeWord(r.dos(), "OLD.FIL") & 1, 1);

    // A copy onto itself keeps the contents.
    EXPECT_EQ(core::CopyFileKeepDate(r.dos(), "NORVAN.FIL", "norvan.fil"), 0);
    EXPECT_EQ(ReadFileBytes(r.c.file("NORVAN.FIL")), big);
}

TEST(CopyFileKeepDate, FailuresLeaveNoPartialFileAndTheOldDestinationIntact) {
    Rig r;
    r.file("NORVAN.FIL", std::string(5000, 'n'));
    r.file("LOCKED.FIL", "in use");
    r.file("RO.FIL", "kept");
    r.setAttr("RO.FIL", platform::fileattr::ReadOnly);
    WriteFileBytes(r.a.file("OLD.FIL"), "the old back-up");
    // Asserted, because without this lock the LOCKED.FIL case would be an ordinary copy that
    // succeeds.
    ASSERT_EQ(platform::DosTestSeam(r.dos()).holdLockAsOtherUser("LOCKED.FIL"), platform::DOS_OK);
    // The old back-up takes 15 of the 4,015 bytes, leaving 4,000 free for a source of 5,000, so
    // the copy runs out of space partway.
    platform::DosTestSeam(r.dos()).setCapacity('A', 4000 + 15);  // the old back-up and 4,000 bytes more
    // A source and a destination: the copy fails.
    const TestCase<std::tuple<std::string, std::string>, int16_t> cases[] = {
        {{"MISSING.FIL", "NEW.FIL"}, -1},
        {{"", "NEW.FIL"}, -1},
        {{"NORVAN.FIL", ""}, -1},
        {{"LOCKED.FIL", "NEW.FIL"}, -1},      // held by another user
        {{"NORVAN.FIL", "RO.FIL"}, -1},       // read-only destination
        {{"NORVAN.FIL", "A:\\NEW.FIL"}, -1},  // the diskette fills up
        {{"NORVAN.FIL", "A:\\OLD.FIL"}, -1},  // the same over an existing back-up
        {{"NORVAN.FIL", "\\NODIR\\NEW.FIL"}, -1},
    };
    testsupport::ExpectEach(cases, [&](const std::string& source, const std::string& destination) {
        return core::CopyFileKeepDate(r.dos(), source, destination);
    });
    // The failing cases aim at NEW.FIL on both drives, so a leftover on either one would show
    // here.
    EXPECT_FALSE(testsupport::FileExists(r.c.file("NEW.FIL")));
    EXPECT_FALSE(testsupport::FileExists(r.a.file("NEW.FIL")));
    EXPECT_EQ(ReadFileBytes(r.c.file("RO.FIL")), "kept");
    EXPECT_EQ(ReadFileBytes(r.a.file("OLD.FIL")), "the old back-up");
    // A: holds only OLD.FIL, and C: its three starting files NORVAN.FIL, LOCKED.FIL and RO.FIL.
    // Counting entries also catches a temporary file under a name the test does not know.
    EXPECT_EQ(EntriesIn(r.a.path()), 1);  // no work file left behind
    EXPECT_EQ(EntriesIn(r.c.path()), 3);
    // Failed copies must also close whatever they opened; a handle left open on an error path
    // would show up in this count.
    EXPECT_EQ(platform::DosTestSeam(r.dos()).openHandleCount(), 0u);
}

TEST(SplitWord, GivesHighAndLowByte) {
    // A value: its high and low byte, into int and into int16_t alike.
    const TestCase<int, std::tuple<int, int>> cases[] = {
        {0x2A05, {42, 5}}, {0x9F41, {159, 65}}, {-1, {255, 255}}, {0, {0, 0}}, {0x1FF00, {255, 0}}};
    testsupport::ForEachCase(cases, [](int value, const auto& expected) {
        const auto& [expectedHigh, expectedLow] = expected;
        // -9 lies outside the range of a byte, 0 to 255, so an output that was never written is
        // noticed.
        int high = -9, low = -9;
        core::SplitWord(value, high, low);
        EXPECT_EQ(high, expectedHigh);
        EXPECT_EQ(low, expectedLow);
        int16_t h16 = -9, l16 = -9;
        core::SplitWord(value, h16, l16);
        EXPECT_EQ(h16, expectedHigh);
        EXPECT_EQ(l16, expectedLow);
    });
}

TEST(FurtherFileServices, AttributeBitsOwnPathAndHandles) {
    Rig r;
    r.file("X.FIL", "x");
    // The setter returns the resulting attribute word, and the separate read after it proves that
    // the change reached the file and not just the return value.
    EXPECT_EQ(core::SetReadOnlyAttribute(r.dos(), 1, "X.FIL") & 1, 1);
    EXPECT_EQ(core::ReadFileAttributeWord(r.dos(), "X.FIL") & 1, 1);
    EXPECT_EQ(core::SetReadOnlyAttribute(r.dos(), 0, "X.FIL") & 1, 0);
    EXPECT_EQ(core::ReadFileAttributeWord(r.dos(), "X.FIL") & 1, 0);
    EXPECT_EQ(core::SetAttributeBit7(r.dos(), 1, "X.FIL") & 0x80, 0x80);
    EXPECT_EQ(core::SetHiddenAttribute(r.dos(), 1, "MISSING.FIL"), -1);
    EXPECT_EQ(core::GetOwnProgramPath(*r.rig.machine), "/usr/local/bin/norvan");
    EXPECT_EQ(core::CountFileHandles(r.dos()), 20);
}

TEST(FileLibrary, WorkMemoryPathBufferAndControlBlock) {
    core::FileLibrary lib;
    // A refused request does not use up the single reservation: the next call still succeeds.
    EXPECT_EQ(lib.ReserveWorkMemory(1000000), -1);  // more than a DOS program has
    // The amount is rounded up, here from 8,193 to 8,224 bytes, and the refused second request
    // below must leave that figure alone.
    EXPECT_EQ(lib.ReserveWorkMemory(8193), 0);
    EXPECT_EQ(lib.reservedBytes(), 8224u);
    EXPECT_EQ(lib.ReserveWorkMemory(100), -1);  // once per run
    EXPECT_EQ(lib.reservedBytes(), 8224u);
    // A fresh object is needed because lib has made its one reservation. A request for 100 bytes
    // shows the minimum of 8,192.
    core::FileLibrary small;
    EXPECT_EQ(small.ReserveWorkMemory(100), 0);
    EXPECT_EQ(small.reservedBytes(), 8192u);

    EXPECT_EQ(lib.CopyPathToBuffer(""), -1);
    EXPECT_EQ(lib.CopyPathToBuffer(std::string(65, 'P')), -1);
    // The longest path accepted, 64 characters, still needs a zero byte behind it, because the
    // buffer is read back as a C string.
    EXPECT_EQ(lib.CopyPathToBuffer(std::string(64, 'P')), 0);
    EXPECT_EQ(std::string(lib.pathBuffer.data()), std::string(64, 'P'));
    // The short path goes over the 64 letters left from before; its own terminator must cut off
    // the rest of them.
    EXPECT_EQ(lib.CopyPathToBuffer("C:\\X"), 0);
    EXPECT_EQ(std::string(lib.pathBuffer.data()), "C:\\X");

    // This is the layout of an extended DOS file control block: the 0xFF mark first, the search
    // attribute at 6 and the drive at 7, with 0 for the current one. 0x16 adds hidden, system and
    // directory entries to the search.
    lib.PrepareWildcardControlBlock(0x16);
    EXPECT_EQ(lib.wildcardControlBlock[0], 0xFF);
    EXPECT_EQ(lib.wildcardControlBlock[6], 0x16);
    EXPECT_EQ(lib.wildcardControlBlock[7], 0);
    const auto& block = lib.wildcardControlBlock;
    // Bytes 8 to 18 hold the name and extension without a dot, 8 plus 3 characters; question marks
    // in all 11 match every name.
    EXPECT_EQ(std::string(block.begin() + 8, block.begin() + 19), std::string(11, '?'));
    EXPECT_EQ(lib.wildcardControlBlock[19], 0);
}

}  // namespace
