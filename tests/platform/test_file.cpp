// The ordinary file handling: records, text lines and appending.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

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

// GoogleTest builds a new fixture object for each test, so no file or open handle carries over
// from one to the next. dir must stay declared before dos: members are initialised in that order,
// and dos is built from dir.path().
class FileTest : public ::testing::Test {
protected:
    TempDir dir;
    Dos dos{dir.path(), {}};
};

}  // namespace

TEST_F(FileTest, RecordCountIsTheLengthOverTheRecordLengthRoundedHalvesToEven) {
    // The file's length and the record length: the records counted.
    const TestCase<std::tuple<size_t, size_t>, int64_t> cases[] = {
        {{0, 10}, 0},  {{4, 10}, 0},  {{5, 10}, 0},  {{6, 10}, 1},   {{15, 10}, 2},
        {{25, 10}, 2}, {{26, 10}, 3}, {{35, 10}, 4}, {{31, 63}, 0},  {{32, 63}, 1},
        {{126, 63}, 2}, {{157, 63}, 2}, {{158, 63}, 3},
    };
    // Exact halves go to the even neighbour: 25 / 10 is 2.5 and counts 2, while 35 / 10 is 3.5 and
    // counts 4. An odd record length such as 63 has no exact half, so 157 bytes (2.49) count 2 and
    // 158 (2.51) count 3.
    testsupport::ExpectEach(cases, [&](size_t length, size_t recordLength) {
        WriteFileBytes(dir.file("R.FIL"), std::string(length, 'r'));
        File f = File::Open(dos, "R.FIL", Access::Read, Share::Compat);
        return f.recordCount(recordLength);
    });
}

TEST_F(FileTest, RecordsAreNumberedFromOneAndZeroPaddedPastTheEnd) {
    File f = File::OpenOrCreate(dos, "ADDRESS.FIL", Share::DenyWrite);
    // Record 2 goes in first, at offset 4 of an empty file, so writing has to cope with a gap that
    // record 1 then fills.
    f.writeRecord(2, "BBBB");
    f.writeRecord(1, "AAAA");
    EXPECT_EQ(ReadFileBytes(dir.file("ADDRESS.FIL")), "AAAABBBB");
    // seek counts bytes from zero, records count from one: offset 8 is where record 3 of length 4
    // starts, (3 - 1) * 4.
    f.seek(8);
    f.write("CC");  // a short last record
    EXPECT_EQ(f.readRecord(2, 4), "BBBB");
    // The explicit length keeps the two zero bytes; without it the string would end after "CC".
    EXPECT_EQ(f.readRecord(3, 4), std::string("CC\0\0", 4));
    EXPECT_EQ(f.readRecord(9, 4), std::string(4, '\0'));
    try {
        f.readRecord(0, 4);
        ADD_FAILURE() << "record 0 was read";
    } catch (const RuntimeFailure& e) {
        EXPECT_EQ(e.code(), FAIL_BAD_RECORD_NUMBER);
    }
}

// A record the disk cannot hold leaves the file no longer than it was,
// whether it was appended, filled out a short last record or lay past the
// end; a record rewritten in place takes no room and is written whole.
TEST_F(FileTest, ARecordTheDiskCannotHoldLeavesNoPieceBeyondTheOldEnd) {
    struct Case {
        const char* what;
        std::string before;
        int64_t number;
        // Counted on top of the bytes in before. Record 4 of length 4 ends at byte 16, so an
        // 8-byte file needs 8 more; 5 would cover the gap and one byte of the record, yet the file
        // must stay at 8.
        uint64_t room;  // free bytes on the drive
        int code;
        std::string after;
    } cases[] = {
        {"appended", "aaaaaaaa", 3, 3, FAIL_DISK_FULL, "aaaaaaaa"},
        {"over a short last record", "aaaaaaaabb", 3, 1, FAIL_DISK_FULL, "aaaaaaaaRR"},
        {"past the end", "aaaaaaaa", 4, 5, FAIL_DISK_FULL, "aaaaaaaa"},
        {"in place on a full disk", "aaaaaaaa", 2, 0, 0, "aaaaRRRR"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFileBytes(dir.file("R.FIL"), c.before);
        // A Dos for each case keeps its capacity limit away from the other cases.
        Dos full{dir.path(), {}};
        DosTestSeam(full).setCapacity('C', c.before.size() + c.room);
        File f = File::OpenOrCreate(full, "R.FIL", Share::DenyWrite);
        int code = 0;
        try {
            f.writeRecord(c.number, "RRRR");
        } catch (const RuntimeFailure& e) {
            code = e.code();
        }
        f.close();
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(ReadFileBytes(dir.file("R.FIL")), c.after);
    }
}

TEST_F(FileTest, TextLinesSplitAtLfOrCrLfAndStopAtCtrlZ) {
    // The bytes of a text file and its lines.
    const TestCase<std::string, std::vector<std::string>> cases[] = {
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\ntwo", {"one", "two"}},
        {"one\r\n\r\nthree\n", {"one", "", "three"}},
        {"a\rb\n", {"a\rb"}},
        {"kept\r\n\x1Alost\r\n", {"kept"}},
        {"", {}},
    };
    testsupport::ExpectEach(cases, [&](const std::string& bytes) {
        WriteFileBytes(dir.file("T.TXT"), bytes);
        // The lower-case name must find T.TXT.
        return ReadTextLines(dos, "t.txt");
    });
}

TEST_F(FileTest, AppendWritesCrLfLinesOverAClosingCtrlZ) {
    {
        File f = File::Append(dos, "LOG.TXT", Share::DenyWrite);
        WriteTextLine(f, "first");
    }
    EXPECT_EQ(ReadFileBytes(dir.file("LOG.TXT")), "first\r\n");
    // The mark sits at offset 7, where the next line must start; left in place, it would make
    // ReadTextLines stop after "first".
    WriteFileBytes(dir.file("LOG.TXT"), "first\r\n\x1A");
    {
        File f = File::Append(dos, "LOG.TXT", Share::DenyWrite);
        WriteTextLine(f, "second");
    }
    EXPECT_EQ(ReadFileBytes(dir.file("LOG.TXT")), "first\r\nsecond\r\n");
    EXPECT_EQ(ReadTextLines(dos, "LOG.TXT"), (std::vector<std::string>{"first", "second"}));
}

TEST_F(FileTest, RemoveIfPresentPassesOverAMissingFileButNoOtherRefusal) {
    WriteFileBytes(dir.file("WORK.TMP"), "x");
    RemoveIfPresent(dos, "WORK.TMP");
    // The refusal proves that the call before it really deleted the file.
    EXPECT_EQ(dos.remove("WORK.TMP"), DOS_FILE_NOT_FOUND);
    RemoveIfPresent(dos, "WORK.TMP");  // gone already

    WriteFileBytes(dir.file("KEEP.FIL"), "x");
    ASSERT_EQ(dos.setAttributes("KEEP.FIL", fileattr::ReadOnly), DOS_OK);
    try {
        RemoveIfPresent(dos, "KEEP.FIL");
        ADD_FAILURE() << "a read-only file was removed";
    } catch (const RuntimeFailure& e) {
        EXPECT_EQ(e.code(), FailureForDosError(DOS_ACCESS_DENIED));
    }
    EXPECT_EQ(ReadFileBytes(dir.file("KEEP.FIL")), "x");
}

TEST_F(FileTest, FilesCloseWhenTheyGoOutOfScopeOrAreMoved) {
    {
        File a = File::Create(dos, "A.TXT", Share::DenyWrite);
        File b = std::move(a);
        EXPECT_FALSE(a.isOpen());
        EXPECT_EQ(DosTestSeam(dos).openHandleCount(), 1u);
        // Assigning over an open File must close the one it held, A.TXT, or two handles would be
        // counted.
        b = File::Create(dos, "B.TXT", Share::DenyWrite);
        EXPECT_EQ(DosTestSeam(dos).openHandleCount(), 1u);
    }
    EXPECT_EQ(DosTestSeam(dos).openHandleCount(), 0u);
}
