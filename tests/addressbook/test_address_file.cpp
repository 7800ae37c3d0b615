// The address record byte for byte, the count rule with its trailing
// fragment, whole-record reads and writes, and the layout check.

#include <gtest/gtest.h>

#include "addressbook/address_file.h"
#include "platform/dos_test_seam.h"
#include "platform/runtime_failure.h"
#include "tests/addressbook/address_rig.h"
#include "tests/support/table_cases.h"

namespace {

using namespace addressbook;
using addresstest::Entry;
using addresstest::Rig;
using testsupport::TestCase;

TEST(AddressRecordTest, FieldsLieAtTheirOffsetsInTheirWidths) {
    AddressRecord r;
    // Field numbers start at 1, and each field gets its own letter: field 1 is all 'a', field 2
    // all 'b'. Since 40 characters exceed the widest field of 35, a text that spilled into its
    // neighbour, or a field stored out of order, would show up as the wrong letter.
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k)
        r.SetText(k, std::string(40, static_cast<char>('a' + k - 1)));  // longer than any field
    r.MemoPresent = -1;
    r.MemoPointer = 0x01020304;
    const std::string bytes = r.ToBytes();
    ASSERT_EQ(bytes.size(), ADDRESS_RECORD_LENGTH);
    // The memo link takes the first six bytes, low byte first: the 16-bit flag -1 gives FF FF, and
    // the 32-bit pointer 0x01020304 gives 04 03 02 01.
    EXPECT_EQ(bytes.substr(0, 6), std::string("\xFF\xFF\x04\x03\x02\x01", 6));

    struct Field {
        int number, offset, width;
    } fields[] = {{FirstName, 6, 35},    {Name, 41, 35},        {AttentionOf, 76, 35},
                  {MailAddress, 111, 35}, {MailZipCode, 146, 7}, {MailCity, 153, 20},
                  {MailList, 173, 20},   {HomeAddress, 193, 35}, {HomeZipCode, 228, 7},
                  {HomeCity, 235, 20},   {Phone1, 255, 20},     {Phone2, 275, 20},
                  {Fax, 295, 20},        {Telex, 315, 20}};
    // The running end starts behind the six link bytes. Each row must begin where the one before
    // it stopped, for example 6 + 35 = 41, the offset of Name, so changing one width shifts all
    // the offsets after it.
    int end = 6;
    for (const Field& f : fields) {
        EXPECT_EQ(f.offset, end) << f.number;  // no gaps between the fields
        EXPECT_EQ(bytes.substr(static_cast<size_t>(f.offset), static_cast<size_t>(f.width)),
                  std::string(static_cast<size_t>(f.width), static_cast<char>('a' + f.number - 1)))
            << f.number;
        end = f.offset + f.width;
    }
    // The texts add up to 329 bytes, which with the link makes the record length of 335.
    EXPECT_EQ(end, 335);
}

TEST(AddressRecordTest, TextsArePaddedOrCut) {
    AddressRecord r;
    r.SetText(Name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");  // 40 characters
    // The cut keeps the first 35 characters: 26 letters and the digits 0 to 8.
    EXPECT_EQ(r.Text(Name), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345678");
    r.SetText(Name, "Lee");
    // Setting a shorter text must blank the rest of the field, or the tail of the longer one would
    // still follow "Lee".
    EXPECT_EQ(r.Text(Name), "Lee" + std::string(32, ' '));
    // A new entry owns no memo and is blank.
    EXPECT_EQ(AddressRecord{}.ToBytes(), std::string(6, '\0') + std::string(329, ' '));
}

TEST(AddressRecordTest, AnyBytesComeBackUnchanged) {
    std::string bytes;
    // Because 7 and 256 share no factor, the 335 bytes run through all 256 values, zero and
    // control bytes included. Reading must therefore not trim, translate or stop at a byte.
    for (size_t i = 0; i < ADDRESS_RECORD_LENGTH; ++i) bytes += static_cast<char>(i * 7 % 256);
    const AddressRecord r = AddressRecord::FromBytes(bytes);
    EXPECT_EQ(r.ToBytes(), bytes);
}

TEST(AddressRecordTest, AFragmentReadsAsItsBytesPaddedWithBlanks) {
    const std::string whole = Entry({{FirstName, "Ann"}, {Name, "Leeward"}}, -1, 7).ToBytes();
    // 45 bytes hold the link (6), the whole first name (35) and four characters of Name, hence
    // "Leew" below.
    const AddressRecord part = AddressRecord::FromBytes(std::string_view(whole).substr(0, 45));
    EXPECT_EQ(part.MemoPresent, -1);
    EXPECT_EQ(part.MemoPointer, 7);
    EXPECT_EQ(part.Text(FirstName), "Ann" + std::string(32, ' '));
    EXPECT_EQ(part.Text(Name), "Leew" + std::string(31, ' '));
    EXPECT_EQ(part.ToBytes(), whole.substr(0, 45) + std::string(290, ' '));
    // A link that is not whole reads as no memo.
    const AddressRecord stub = AddressRecord::FromBytes(std::string_view(whole).substr(0, 4));
    // Four bytes contain the complete flag of -1 but just half of the pointer. The flag is dropped
    // too, so that an entry never claims a memo whose number is unknown.
    EXPECT_EQ(stub.MemoPresent, 0);
    EXPECT_EQ(stub.MemoPointer, 0);
    EXPECT_EQ(stub.ToBytes(), AddressRecord{}.ToBytes());
}

TEST(AddressRecordTest, EntryNameKeyTrimsOnlyTheFirstName) {
    // The key is the trimmed first name, one blank and Name at its full 35 characters, here 3 + 1
    // + 35 = 39. With a blank first name the separating blank remains, which gives the 36 blanks
    // below.
    EXPECT_EQ(EntryNameKey(Entry({{FirstName, "Ann"}, {Name, "Lee"}})),
              "Ann Lee" + std::string(32, ' '));
    EXPECT_EQ(EntryNameKey(AddressRecord{}), std::string(36, ' '));
}

// The length is divided by 335 and rounded to the nearest whole number, so a tail counts as an
// entry from 168 bytes on: 502 is 335 + 167 and gives 1, while 503 gives 2.
TEST(AddressFileTest, EntriesCountedByTheRoundedLength) {
    // A file length and the entries counted.
    const TestCase<int64_t, int32_t> cases[] = {
        {0, 0},   {167, 0},           {168, 1},           {335, 1},
        {502, 1}, {503, 2},           {2 * 335 + 200, 3}, {2 * 335 + 167, 2},
        {32767LL * 335, 32767},
    };
    testsupport::ExpectEach(cases, AddressEntryCount);
}

TEST(AddressFileTest, ReadsAndWritesWholeRecordsByNumber) {
    Rig rig;
    const AddressRecord a = Entry({{Name, "Able"}}), b = Entry({{Name, "Baker"}}, -1, 3);
    rig.writeEntries({a, b});
    AddressFile f = AddressFile::Open(rig.dos(), "NRVADRES.FIL");
    EXPECT_EQ(f.Count(), 2);
    EXPECT_EQ(f.Read(2), b);
    EXPECT_EQ(f.Read(3), AddressRecord{});  // past the end: blank
    // Writing to an existing number replaces that record in place, and writing to the count plus
    // one appends. The file goes from a, b to b, b and then to b, b, a.
    f.Write(1, b);
    f.Write(3, a);
    f.Close();
    EXPECT_EQ(rig.read(), addresstest::Bytes({b, b, a}));
}

TEST(AddressFileTest, AFragmentIsWrittenOutWholeBeforeAnEntryAfterIt) {
    Rig rig;
    const AddressRecord a = Entry({{Name, "Able"}}), b = Entry({{Name, "Baker"}});
    const std::string c = Entry({{FirstName, "Carl"}, {Name, "Charlie"}}).ToBytes();
    // A tail of 200 bytes is past the 168 needed to count, so it is record 3 and the next free
    // number is 4.
    rig.write("NRVADRES.FIL", addresstest::Bytes({a, b}) + c.substr(0, 200));
    AddressFile f = AddressFile::Open(rig.dos(), "NRVADRES.FIL");
    ASSERT_EQ(f.Count(), 3);
    EXPECT_EQ(f.Read(3).ToBytes(), c.substr(0, 200) + std::string(135, ' '));
    // Record 4 starts at byte 1005, but the file ends at 870. The 135 bytes between must be
    // written as blanks first, since DOS leaves the contents of a skipped stretch undefined.
    f.Write(4, a);
    f.Close();
    // No byte of the file was left unwritten: record 3 is the fragment and blanks.
    EXPECT_EQ(rig.read(), addresstest::Bytes({a, b}) + c.substr(0, 200) + std::string(135, ' ') +
                              a.ToBytes());
}

// A new entry the disk cannot hold: the part written goes again, so that no
// piece of it stays behind as an entry of its own (with or without a
// fragment at the end before).
TEST(AddressFileTest, AnAppendTheDiskCannotHoldLeavesTheFile) {
    const AddressRecord a = Entry({{Name, "Able"}}), b = Entry({{Name, "Baker"}});
    for (const std::string& tail : {std::string(), std::string(200, 'x')}) {
        SCOPED_TRACE(tail.size());
        Rig rig;
        rig.write("NRVADRES.FIL", addresstest::Bytes({a, b}) + tail);
        const std::string before = rig.read();
        // Room for 300 more bytes is too little for a record of 335. With the 200-byte tail, the
        // 135 blanks that complete it would fit, but just 165 bytes of the new entry after them,
        // so those blanks must be taken back as well. Without the tail, 300 bytes left behind
        // would round up to an extra entry.
        platform::DosTestSeam(rig.dos()).setCapacity('C', before.size() + 300);
        AddressFile f = AddressFile::Open(rig.dos(), "NRVADRES.FIL");
        const int32_t next = f.Count() + 1;
        try {
            f.Write(next, a);
            FAIL() << "the write was reported as done";
        } catch (const platform::RuntimeFailure& e) {
            EXPECT_EQ(e.code(), platform::FAIL_DISK_FULL);
        }
        f.Close();
        EXPECT_EQ(rig.read(), before);
    }
}

TEST(AddressFileTest, LayoutCheck) {
    const std::string current = Entry({{FirstName, "JOHN"}}).ToBytes();
    const std::string withMemo = Entry({{FirstName, "JOHN"}}, -1, 1).ToBytes();
    // The previous layout: the fourteen texts without the link.
    const std::string old = current.substr(6);
    // An old file begins with the letters "JO" where a current one has its flag, 0 or -1; both
    // flag values are tried. The last row has a length that is no multiple of 335 and must still
    // pass.
    struct Case {
        const char* what;
        bool present;
        std::string bytes;
        int16_t status;
    } cases[] = {
        {"missing", false, "", 0},
        {"empty", true, "", 0},
        {"current, no memo", true, current + current, 0},
        {"current, memo first", true, withMemo, 0},
        {"old layout", true, old + old, core::STATUS_OLD_ADDRESS_LAYOUT},
        {"two entries and 200 bytes", true, current + current + current.substr(0, 200), 0},
    };
    for (const Case& c : cases) {
        Rig rig;
        if (c.present) rig.write("NRVADRES.FIL", c.bytes);
        // The starting value 99 shows that the check sets the status itself, also when the result
        // is 0.
        int16_t status = 99;
        CheckAddressFileLayout(rig.dos(), "NRVADRES.FIL", status);
        EXPECT_EQ(status, c.status) << c.what;
        // This holds for the missing file too: the check creates it, and its expected contents are
        // empty.
        ASSERT_TRUE(rig.exists("NRVADRES.FIL")) << c.what;
        EXPECT_EQ(rig.read(), c.bytes) << c.what;  // the check never writes
    }
}

TEST(AddressFileTest, ADirectoryOrALockedFileIsARunTimeFailure) {
    Rig rig;
    ASSERT_EQ(platform::DosTestSeam(rig.dos()).makeDirectory("NRVADRES.FIL"), 0);
    // The status reports just the layout; trouble in reaching the file arrives as an exception
    // with its own code.
    int16_t status = 0;
    try {
        CheckAddressFileLayout(rig.dos(), "NRVADRES.FIL", status);
        FAIL() << "a directory passed the layout check";
    } catch (const platform::RuntimeFailure& f) {
        EXPECT_EQ(f.code(), platform::FAIL_PATH_ACCESS);
    }

    Rig other;
    other.writeEntries({Entry({{Name, "Able"}})});
    ASSERT_EQ(platform::DosTestSeam(other.dos()).holdLockAsOtherUser("NRVADRES.FIL"), 0);
    try {
        // The open itself must throw, before any record is read or written.
        AddressFile::Open(other.dos(), "NRVADRES.FIL");
        FAIL() << "opened a file another user holds";
    } catch (const platform::RuntimeFailure& f) {
        EXPECT_EQ(f.code(), platform::FAIL_PERMISSION_DENIED);
    }
    platform::DosTestSeam(other.dos()).releaseOtherUserLocks();
}

}  // namespace
