// REFILER on small address files: the converted bytes, the saved old file,
// the console lines and exit codes, the files it finds nothing to do with,
// -D, a stale work file, a trailing part, links at its files, the failures
// that stop it, and the program with no console left to write to.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "addressbook/address_file.h"
#include "platform/headless.h"
#include "refiler/address_converter.h"
#include "tests/support/test_support.h"

namespace {

using testsupport::FileExists;
using testsupport::ReadFileBytes;
using testsupport::WriteFileBytes;

// An old record: each of the fourteen texts blank-padded to its width.
std::string OldRecord(const std::vector<std::string>& texts) {
    static const int widths[14] = {35, 35, 35, 35, 7, 20, 20, 35, 7, 20, 20, 20, 20, 20};
    std::string out;
    for (size_t i = 0; i < 14; ++i) {
        std::string t = i < texts.size() ? texts[i] : "";
        t.resize(static_cast<size_t>(widths[i]), ' ');
        out += t;
    }
    return out;
}

const std::string kAda = OldRecord({"Ada", "Lovelace", "", "12 St James's Square", "SW1Y",
                                    "London", "X", "", "", "", "020 7946 0000"});
const std::string kBen = OldRecord({"Ben", "Okafor", "Accounts", "Hoofdstraat 1", "1011AB",
                                    "Amsterdam", "", "Kade 4", "1012", "Utrecht", "", "", "0301",
                                    "12345"});
const std::string kCleo = OldRecord({"Cleo", "M\x81ller", "", "", "", "", "", "", "", "", "",
                                     "", "", "telex \xE1"});
const std::string kThree = kAda + kBen + kCleo;

std::string Converted(const std::string& old) {
    std::string out;
    for (size_t i = 0; i + 329 <= old.size(); i += 329) out += std::string(6, '\0') + old.substr(i, 329);
    return out;
}

const std::vector<std::string> kConvertedLines = {
    "DOS INFO:",
    std::string(37, '*'),
    "        1 file(s) copied: NRVADRES.FIL to NRVADRES.OLD",
    "        1 file(s) copied: ADRES40.FIL to NRVADRES.FIL",
    std::string(37, '*'),
    "",
    "NRVADRES.FIL is now ready for use with Norvane 4.x",
    "The old file has been renamed to NRVADRES.OLD",
};

// REFILER started in a fresh directory (drive C:) with these arguments.
struct RefilerRig {
    testsupport::TempDir dir;
    std::vector<std::string> lines;

    std::string at(const std::string& name) const { return dir.file(name); }
    int Run(std::vector<std::string> args = {}, std::map<std::string, std::string> env = {}) {
        platform::HeadlessRig rig = platform::MakeHeadlessMachine(dir.path(), env, args);
        const int code = refiler::ConvertAddressFile(*rig.machine);
        lines = rig.machine->consoleLog();
        return code;
    }
};

TEST(RefilerTest, ConvertsThreeOldRecords) {
    RefilerRig r;
    ASSERT_EQ(kThree.size(), 987u);
    WriteFileBytes(r.at("NRVADRES.FIL"), kThree);
    EXPECT_EQ(r.Run(), 0);
    EXPECT_EQ(r.lines, kConvertedLines);
    const std::string now = ReadFileBytes(r.at("NRVADRES.FIL"));
    ASSERT_EQ(now.size(), 1005u);
    EXPECT_EQ(now, Converted(kThree));
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(now.substr(i * 335, 6), std::string(6, '\0')) << i;
    EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.OLD")), kThree);
    EXPECT_FALSE(FileExists(r.at("ADRES40.FIL")));

    // A second run finds the current layout and leaves everything alone.
    EXPECT_EQ(r.Run(), 0);
    EXPECT_EQ(r.lines, std::vector<std::string>{"Record-layout is already correct.."});
    EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.FIL")), now);
    EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.OLD")), kThree);
}

// The converted file reads back through the address book's own record and
// passes its layout check.
TEST(RefilerTest, TheAddressBookReadsTheConvertedFile) {
    RefilerRig r;
    WriteFileBytes(r.at("NRVADRES.FIL"), kThree);
    ASSERT_EQ(r.Run(), 0);
    platform::HeadlessRig rig = platform::MakeHeadlessMachine(r.dir.path());
    platform::Dos& dos = rig.machine->dos();
    int16_t status = -7;
    addressbook::CheckAddressFileLayout(dos, "NRVADRES.FIL", status);
    EXPECT_EQ(status, 0);
    addressbook::AddressFile file = addressbook::AddressFile::Open(dos, "NRVADRES.FIL");
    ASSERT_EQ(file.Count(), 3);
    const addressbook::AddressRecord ben = file.Read(2);
    EXPECT_EQ(ben.MemoPresent, 0);
    EXPECT_EQ(ben.MemoPointer, 0);
    EXPECT_EQ(ben.Text(addressbook::FirstName), std::string("Ben") + std::string(32, ' '));
    EXPECT_EQ(ben.Text(addressbook::HomeCity), std::string("Utrecht") + std::string(13, ' '));
    EXPECT_EQ(ben.Text(addressbook::Telex), std::string("12345") + std::string(15, ' '));
    EXPECT_EQ(file.Read(3).Text(addressbook::Name).substr(0, 6), "M\x81ller");
    EXPECT_EQ(ben.ToBytes(), ReadFileBytes(r.at("NRVADRES.FIL")).substr(335, 335));
}

TEST(RefilerTest, NothingToDo) {
    struct Case {
        const char* name;
        bool present;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"missing", false, "", "NRVADRES.FIL not found "},
        {"empty", true, "", "File is empty, nothing to do!"},
        {"164 bytes round to no record", true, std::string(164, 'A'),
         "File is empty, nothing to do!"},
        {"current layout, no memo", true, std::string(6, '\0') + kAda,
         "Record-layout is already correct.."},
        {"current layout, a memo", true, std::string("\xFF\xFF\x01\0\0\0", 6) + kAda,
         "Record-layout is already correct.."},
    };
    for (const Case& k : cases) {
        RefilerRig r;
        if (k.present) WriteFileBytes(r.at("NRVADRES.FIL"), k.bytes);
        EXPECT_EQ(r.Run(), 0) << k.name;
        EXPECT_EQ(r.lines, std::vector<std::string>{k.line}) << k.name;
        EXPECT_EQ(FileExists(r.at("NRVADRES.FIL")), k.present) << k.name;
        if (k.present) {
            EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.FIL")), k.bytes) << k.name;
        }
        EXPECT_FALSE(FileExists(r.at("NRVADRES.OLD"))) << k.name;
        EXPECT_FALSE(FileExists(r.at("ADRES40.FIL"))) << k.name;
    }
}

// -D names the directory of the address file (read case-blind, like the
// whole command line); the work file and the saved old file are made in
// the current directory. Options REFILER does not know change nothing.
TEST(RefilerTest, FindsTheAddressFileAsNorvanDoes) {
    RefilerRig r;
    const std::string data = r.at("MyData");
    std::filesystem::create_directory(data);
    WriteFileBytes(data + "/NRVADRES.FIL", kThree);
    EXPECT_EQ(r.Run({"-X", "-D" + data, "/?"}), 0);
    EXPECT_EQ(ReadFileBytes(data + "/NRVADRES.FIL"), Converted(kThree));
    EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.OLD")), kThree);
    EXPECT_FALSE(FileExists(data + "/NRVADRES.OLD"));
    EXPECT_FALSE(FileExists(r.at("ADRES40.FIL")));
    ASSERT_EQ(r.lines.size(), kConvertedLines.size());
    EXPECT_EQ(r.lines[4 - 1].substr(0, 38), "        1 file(s) copied: ADRES40.FIL ");

    // The NORVAN variable places it too; without it and without a diary
    // anywhere, the address file is the one in the current directory.
    RefilerRig env;
    const std::string home = env.at("Home");
    std::filesystem::create_directory(home);
    WriteFileBytes(home + "/NRVADRES.FIL", kAda);
    WriteFileBytes(env.at("NRVADRES.FIL"), kBen);
    EXPECT_EQ(env.Run({}, {{"NORVAN", home}}), 0);
    EXPECT_EQ(ReadFileBytes(home + "/NRVADRES.FIL"), Converted(kAda));
    EXPECT_EQ(ReadFileBytes(env.at("NRVADRES.FIL")), kBen);
    EXPECT_EQ(env.Run(), 0);
    EXPECT_EQ(ReadFileBytes(env.at("NRVADRES.FIL")), Converted(kBen));
}

// An ADRES40.FIL left from an earlier run holds more records than the file
// now converted; none of them may come back.
TEST(RefilerTest, AStaleWorkFileIsEmptiedFirst) {
    RefilerRig r;
    WriteFileBytes(r.at("ADRES40.FIL"), Converted(kCleo + kCleo + kCleo + kCleo + kCleo));
    WriteFileBytes(r.at("NRVADRES.FIL"), kAda);
    EXPECT_EQ(r.Run(), 0);
    EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.FIL")), Converted(kAda));
    EXPECT_FALSE(FileExists(r.at("ADRES40.FIL")));
}

// A trailing part of more than half a record, which the rounded record
// count includes, becomes the last converted record: its bytes in their
// old places and blanks for the rest. Half a record or less is left out,
// and REFILER says so. The saved old file keeps every byte either way.
TEST(RefilerTest, ATrailingPartCountsWhenItIsMoreThanHalfARecord) {
    const std::string tail200(200, '\xB0');
    struct Case {
        const char* name;
        std::string old;
        std::string converted;
        std::vector<std::string> lines;
    } cases[] = {
        {"165 bytes, the one counted record", kAda.substr(0, 165),
         Converted(kAda.substr(0, 165) + std::string(164, ' ')), kConvertedLines},
        {"two records and 200 bytes", kAda + kBen + tail200,
         Converted(kAda + kBen + tail200 + std::string(129, ' ')), kConvertedLines},
        {"two records and 164 bytes", kAda + kBen + std::string(164, '\xB0'),
         Converted(kAda + kBen),
         [] {
             std::vector<std::string> lines = {
                 "The last 164 bytes of NRVADRES.FIL are no whole record and were left out."};
             lines.insert(lines.end(), kConvertedLines.begin(), kConvertedLines.end());
             return lines;
         }()},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        RefilerRig r;
        WriteFileBytes(r.at("NRVADRES.FIL"), k.old);
        EXPECT_EQ(r.Run(), 0);
        EXPECT_EQ(r.lines, k.lines);
        EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.FIL")), k.converted);
        EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.OLD")), k.old);
        EXPECT_FALSE(FileExists(r.at("ADRES40.FIL")));
    }
}

// Symbolic links at the names of the two files REFILER writes in the
// current directory, to a file elsewhere or to nothing: each is replaced by
// a file of its own, and what it named is neither written nor made. A link
// at the address file itself is followed: the file it names is converted.
TEST(RefilerTest, ItsOwnFilesReplaceALinkTheAddressFileFollowsIt) {
    for (const char* name : {"NRVADRES.OLD", "ADRES40.FIL"}) {
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(name) +
                         (dangling ? ", link to nothing" : ", link to a file"));
            RefilerRig r;
            testsupport::TempDir elsewhere;
            const std::string victim = elsewhere.file("victim");
            if (!dangling) WriteFileBytes(victim, "precious");
            std::filesystem::create_symlink(victim, r.at(name));
            WriteFileBytes(r.at("NRVADRES.FIL"), kThree);
            EXPECT_EQ(r.Run(), 0);
            EXPECT_EQ(r.lines, kConvertedLines);
            EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.FIL")), Converted(kThree));
            EXPECT_TRUE(std::filesystem::is_regular_file(
                std::filesystem::symlink_status(r.at("NRVADRES.OLD"))));
            EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.OLD")), kThree);
            EXPECT_FALSE(
                std::filesystem::exists(std::filesystem::symlink_status(r.at("ADRES40.FIL"))));
            if (dangling)
                EXPECT_FALSE(FileExists(victim));
            else
                EXPECT_EQ(ReadFileBytes(victim), "precious");
        }
    }
    RefilerRig r;
    testsupport::TempDir data;
    WriteFileBytes(data.file("NRVADRES.FIL"), kThree);
    std::filesystem::create_symlink(data.file("NRVADRES.FIL"), r.at("NRVADRES.FIL"));
    EXPECT_EQ(r.Run(), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(r.at("NRVADRES.FIL")));
    EXPECT_EQ(ReadFileBytes(data.file("NRVADRES.FIL")), Converted(kThree));
}

// REFILER whose console goes away (its output piped into a reader that has
// ended, as `refiler | head -n 2` leaves it): the lines it cannot write are
// dropped, the conversion runs to its end, and the exit code is 0.
TEST(RefilerProgram, ConvertsToTheEndWhenItsConsoleIsGone) {
    const std::string program = std::string(NORVAN_BINARY_DIR) + "/refiler";
    ASSERT_EQ(::access(program.c_str(), X_OK), 0) << program;
    testsupport::TempDir dir;
    WriteFileBytes(dir.file("NRVADRES.FIL"), kThree);
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    ::close(out[0]);  // nobody reads
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(out[1], 1);
        if (::chdir(dir.path().c_str()) != 0) ::_exit(99);
        char* const argv[] = {const_cast<char*>(program.c_str()), nullptr};
        char* const env[] = {const_cast<char*>("PATH=/nonexistent"), nullptr};
        ::execve(program.c_str(), argv, env);
        ::_exit(98);
    }
    ::close(out[1]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadFileBytes(dir.file("NRVADRES.FIL")), Converted(kThree));
    EXPECT_EQ(ReadFileBytes(dir.file("NRVADRES.OLD")), kThree);
    EXPECT_FALSE(FileExists(dir.file("ADRES40.FIL")));
}

// A file failure stops REFILER at once with one line and exit code 255;
// the address file is never replaced by a partial one.
TEST(RefilerTest, AFailureStopsIt) {
    {
        RefilerRig r;  // ADRES40.FIL cannot be made: a directory has its name
        WriteFileBytes(r.at("NRVADRES.FIL"), kThree);
        std::filesystem::create_directory(r.at("ADRES40.FIL"));
        EXPECT_EQ(r.Run(), 255);
        ASSERT_EQ(r.lines.size(), 1u);
        EXPECT_EQ(r.lines[0].substr(0, 36), "REFILER stopped writing ADRES40.FIL:");
        EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.FIL")), kThree);
        EXPECT_FALSE(FileExists(r.at("NRVADRES.OLD")));
    }
    {
        RefilerRig r;  // NRVADRES.OLD cannot be replaced: read-only
        WriteFileBytes(r.at("NRVADRES.FIL"), kThree);
        WriteFileBytes(r.at("NRVADRES.OLD"), "older");
        std::filesystem::permissions(r.at("NRVADRES.OLD"), std::filesystem::perms::owner_read);
        EXPECT_EQ(r.Run(), 255);
        EXPECT_EQ(r.lines.back(), "REFILER stopped saving NRVADRES.OLD: Path/File acces error");
        EXPECT_EQ(ReadFileBytes(r.at("NRVADRES.FIL")), kThree);
        EXPECT_EQ(ReadFileBytes(r.at("ADRES40.FIL")), Converted(kThree));  // left for the user
    }
}

}  // namespace
