// The export files of a two-entry address book byte for byte at the places
// other programs read, and read back by readers that know nothing of this
// program: dbfread for the dBASE table, SheetJS for the worksheet. Then the
// merge file's separators and filter, and the text export's fixed lines.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "addressbook/export_files.h"
#include "platform/clock.h"
#include "platform/dos.h"
#include "platform/runtime_failure.h"
#include "tests/support/test_support.h"

namespace {

using addressbook::EntrySource;

// An entry's record bytes from its fourteen texts.
std::string Entry(std::vector<std::string> texts) {
    addressbook::AddressRecord r;
    texts.resize(14);
    for (int k = 1; k <= 14; ++k) r.SetText(k, texts[static_cast<size_t>(k - 1)]);
    return r.ToBytes();
}

// Anna Berg, and a name with u-umlaut (code 129) on a mailing list.
const std::vector<std::string> kTwo = {
    Entry({"Anna", "Berg", "", "Main Street 1", "1234 AB", "Oslo", "Golf club", "", "", "",
           "555-0101", "", "555-0199", ""}),
    Entry({"Karl", "M\x81ller", "Sales", "Post Box 9", "80331", "Munich", "", "Home 2", "80333",
           "Munich", "089-1", "089-2", "089-3", "TX-4"}),
};

EntrySource Source(const std::vector<std::string>& entries) {
    return {static_cast<int32_t>(entries.size()),
            [&entries](int32_t r) { return std::string_view(entries[static_cast<size_t>(r - 1)]); }};
}

std::string RunReader(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(command.c_str(), "r"), ::pclose);
    if (!p) return out;
    char buf[4096];
    size_t n = 0;
    while ((n = fread(buf, 1, sizeof buf, p.get())) > 0) out.append(buf, n);
    return out;
}

std::string Readers() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "readers").string();
}

uint32_t Word(const std::string& b, size_t at) {
    return uint8_t(b[at]) | uint32_t(uint8_t(b[at + 1])) << 8;
}

class ExportFiles : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    platform::Dos dos{dir.path(), {}};
    std::string Read(const std::string& name) { return testsupport::ReadFileBytes(dir.file(name)); }
};

TEST_F(ExportFiles, DbaseTableOfTwoEntries) {
    addressbook::WriteDbaseFile(dos, "MAILMERG.DBF", Source(kTwo), {2026, 3, 5, 4});
    const std::string b = Read("MAILMERG.DBF");
    ASSERT_EQ(b.size(), 1142u);  // 481 + 2 x 330 + 1
    EXPECT_EQ(b.substr(0, 8), std::string("\x03\x7E\x03\x05\x02\x00\x00\x00", 8));
    EXPECT_EQ(Word(b, 8), 481u);
    EXPECT_EQ(Word(b, 10), 330u);
    EXPECT_EQ(b.substr(12, 20), std::string(20, '\0'));
    // The fifth descriptor: MZIP, type C, width 7, no decimals.
    EXPECT_EQ(b.substr(32 + 4 * 32, 32),
              std::string("MZIP\0\0\0\0\0\0\0C\0\0\0\0\x07\0", 18) + std::string(14, '\0'));
    EXPECT_EQ(b[480], '\x0D');
    EXPECT_EQ(b.substr(481, 1 + 35 + 4), " Anna" + std::string(31, ' ') + "Berg");
    // The fourteen texts as stored: the record without its memo link.
    EXPECT_EQ(b.substr(481 + 330, 330), " " + kTwo[1].substr(6));
    EXPECT_EQ(b.back(), '\x1A');
}

TEST_F(ExportFiles, DbaseTableReadByAnotherProgram) {
    addressbook::WriteDbaseFile(dos, "MAILMERG.DBF", Source(kTwo), {2026, 3, 5, 4});
    const std::string out = RunReader("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + Readers() +
                                "/read_dbf.py " + dir.file("MAILMERG.DBF") + " 2>&1");
    EXPECT_EQ(out,
              "FIRSTNAME\tNAME\tATT\tMADDRS\tMZIP\tMCITY\tMLIST\tHADDRS\tHZIP\tHCITY\tTEL1\tTEL2\t"
              "FAX\tTELEX\n"
              "C35\tC35\tC35\tC35\tC7\tC20\tC20\tC35\tC7\tC20\tC20\tC20\tC20\tC20\n"
              "Anna\tBerg\t\tMain Street 1\t1234 AB\tOslo\tGolf club\t\t\t\t555-0101\t\t555-0199\t\n"
              "Karl\tM\u00fcller\tSales\tPost Box 9\t80331\tMunich\t\tHome 2\t80333\tMunich\t089-1\t"
              "089-2\t089-3\tTX-4\n")
        << "dbfread is installed by scripts/deps.sh";
}

TEST_F(ExportFiles, EmptyDbaseTableIsValid) {
    addressbook::WriteDbaseFile(dos, "MAILMERG.DBF", Source({}), {2026, 3, 5, 4});
    const std::string b = Read("MAILMERG.DBF");
    ASSERT_EQ(b.size(), 482u);
    EXPECT_EQ(b.substr(4, 4), std::string(4, '\0'));
    EXPECT_EQ(b.substr(480), "\x0D\x1A");
}

TEST_F(ExportFiles, LotusSheetOfTwoEntries) {
    addressbook::WriteLotusFile(dos, "MAILMERG.WK1", Source(kTwo));
    const std::string b = Read("MAILMERG.WK1");
    ASSERT_EQ(b.size(), 1955u);  // 23 + 644 x 3
    EXPECT_EQ(b.substr(0, 23), std::string("\x00\x00\x02\x00\x06\x04"
                                           "\x06\x00\x08\x00\x00\x00\x00\x00\x0E\x00\x31\x00"
                                           "\x0F\x00\x2A\x00\xFF",
                                           23));
    auto cell = [&](int column, int row) { return b.substr(23 + 46 * (14 * row + column), 46); };
    // Row 0, column 4: the title MZIP, zero bytes to the width 7, blanks to 35.
    EXPECT_EQ(cell(4, 0), std::string("\x04\x00\x00\x00'MZIP\0\0\0", 12) + std::string(28, ' ') +
                              std::string("\0\x0F\x00\x2A\x00\xFF", 6));
    EXPECT_EQ(cell(0, 0).substr(4, 36), "'FIRSTNAME" + std::string(26, '\0'));
    // Row 1, column 4: the first entry's MZIP as stored, then blanks.
    EXPECT_EQ(cell(4, 1).substr(0, 40), std::string("\x04\x00\x01\x00'1234 AB", 12) +
                                             std::string(28, ' '));
    EXPECT_EQ(b.substr(b.size() - 6), std::string("\x00\x01\x00\x00\x00\x00", 6));
}

TEST_F(ExportFiles, LotusSheetReadByAnotherProgram) {
    addressbook::WriteLotusFile(dos, "MAILMERG.WK1", Source(kTwo));
    const std::string out =
        RunReader("node " + Readers() + "/read_wk1.js " + dir.file("MAILMERG.WK1") + " 2>&1");
    const size_t first = out.find('\n');
    ASSERT_NE(first, std::string::npos) << out << "\nSheetJS is installed by scripts/deps.sh";
    std::vector<std::string> rows;
    for (size_t at = first + 1; at < out.size();) {
        const size_t end = out.find('\n', at);
        rows.push_back(out.substr(at, end - at));
        at = end + 1;
    }
    ASSERT_GE(rows.size(), 3u) << out;
    EXPECT_EQ(rows[0].substr(0, rows[0].find("\tTELEX") + 6),
              "FIRSTNAME\tNAME\tATT\tMADDRS\tMZIP\tMCITY\tMLIST\tHADDRS\tHZIP\tHCITY\tTEL1\tTEL2\t"
              "FAX\tTELEX");
    auto cellOf = [&rows](size_t row, int column) {
        std::string line = rows[row];
        for (int c = 0; c < column; ++c) line = line.substr(line.find('\t') + 1);
        return line.substr(0, line.find('\t'));
    };
    EXPECT_EQ(cellOf(1, 1), "Berg" + std::string(31, ' '));
    EXPECT_EQ(cellOf(1, 4), "1234 AB" + std::string(28, ' '));
    // A worksheet names no code page: the reader takes each byte as the
    // character of that number, so the stored byte 129 comes back as U+0081.
    EXPECT_EQ(cellOf(2, 1), "M\u0081ller" + std::string(29, ' '));
    EXPECT_EQ(cellOf(2, 13), "TX-4" + std::string(31, ' '));
}

// A merge or text export over the two entries and a third on no list.
class LineFiles : public ExportFiles {
protected:
    std::vector<std::string> three = {kTwo[0], kTwo[1],
                                     Entry({"Ann", "Lee", "", "", "", "", "CLUBS"})};
    // FirstName rank 1, Name rank 2.
    addressbook::LineExport Merge(std::string filter = "") {
        addressbook::LineExport how;
        how.order[0] = 1, how.order[1] = 2, how.count = 2;
        filter.resize(20, ' ');
        how.filter = filter;
        return how;
    }
};

TEST_F(LineFiles, MergeLinesWithSeparatorsAndFilter) {
    struct Case {
        std::string filter;
        addressbook::MergeSeparators separators;
        std::string file;
    };
    const std::vector<Case> cases = {
        {"", {}, "{[Anna][Berg]}\r\n{[Karl][M\x81ller]}\r\n{[Ann][Lee]}\r\n"},
        {"   ", {"", "", "", ""}, "AnnaBerg\r\nKarlM\x81ller\r\nAnnLee\r\n"},
        {"club", {"<", ">", "", ";"}, "<Anna><Berg>;\r\n<Ann><Lee>;\r\n"},
        {"GOLF CLUB", {}, "{[Anna][Berg]}\r\n"},
    };
    for (const Case& c : cases) {
        addressbook::LineExport how = Merge(c.filter);
        how.separators = c.separators;
        const int32_t n = addressbook::WriteLineFile(dos, "MERGE.WP", Source(three), how);
        EXPECT_EQ(Read("MERGE.WP"), c.file) << "filter " << c.filter;
        EXPECT_EQ(n, std::count(c.file.begin(), c.file.end(), '\n'));
    }
}

TEST_F(LineFiles, MergeWithoutAPassingEntryLeavesNoFile) {
    testsupport::WriteFileBytes(dir.file("MERGE.WP"), "an old merge file\r\n");
    EXPECT_EQ(addressbook::WriteLineFile(dos, "MERGE.WP", Source(three), Merge("chess")), 0);
    EXPECT_FALSE(testsupport::FileExists(dir.file("MERGE.WP")));
}

TEST_F(LineFiles, TextExportKeepsFullWidthsInRankOrder) {
    addressbook::LineExport how;
    how.ascii = true;
    how.order[10] = 1, how.order[0] = 2, how.count = 2;  // Phone1, then FirstName
    EXPECT_EQ(addressbook::WriteLineFile(dos, "MAILMERG.ASC", Source(three), how), 3);
    const std::string b = Read("MAILMERG.ASC");
    ASSERT_EQ(b.size(), 3u * 57);  // 20 + 35 characters and CR LF
    EXPECT_EQ(b.substr(0, 57), "555-0101" + std::string(12, ' ') + "Anna" + std::string(31, ' ') +
                                   "\r\n");
    EXPECT_EQ(b.substr(2 * 57, 57), std::string(20, ' ') + "Ann" + std::string(32, ' ') + "\r\n");
}

// A symbolic link planted at an export's name, to a file elsewhere or to
// nothing: the export replaces the link with a file of its own, and what
// the link named is neither written nor made. A merge that exports no entry
// removes the link and leaves its target.
TEST_F(LineFiles, NoExportIsWrittenThroughALinkAtItsName) {
    struct Writer {
        const char* name;
        std::function<int32_t()> write;  // the lines written, or -1
    };
    addressbook::LineExport ascii;
    ascii.ascii = true;
    ascii.order[0] = 1, ascii.count = 1;
    const std::vector<Writer> writers = {
        {"MAILMERG.DBF",
         [&] {
             addressbook::WriteDbaseFile(dos, "MAILMERG.DBF", Source(kTwo), {2026, 3, 5, 4});
             return -1;
         }},
        {"MAILMERG.WK1",
         [&] {
             addressbook::WriteLotusFile(dos, "MAILMERG.WK1", Source(kTwo));
             return -1;
         }},
        {"MERGE.WP",
         [&] { return addressbook::WriteLineFile(dos, "MERGE.WP", Source(three), Merge()); }},
        {"MAILMERG.ASC",
         [&] { return addressbook::WriteLineFile(dos, "MAILMERG.ASC", Source(three), ascii); }},
        {"MERGE.WP",  // no entry passes
         [&] {
             return addressbook::WriteLineFile(dos, "MERGE.WP", Source(three), Merge("chess"));
         }},
    };
    for (const Writer& w : writers) {
        for (bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(w.name) +
                         (dangling ? ", link to nothing" : ", link to a file"));
            testsupport::TempDir elsewhere;
            const std::string victim = elsewhere.file("victim");
            if (!dangling) testsupport::WriteFileBytes(victim, "precious");
            std::filesystem::remove(dir.file(w.name));
            std::filesystem::create_symlink(victim, dir.file(w.name));
            const int32_t lines = w.write();
            const auto st = std::filesystem::symlink_status(dir.file(w.name));
            if (lines == 0) {
                EXPECT_FALSE(std::filesystem::exists(st));
            } else {
                EXPECT_TRUE(std::filesystem::is_regular_file(st));
                EXPECT_GE(Read(w.name).size(), 48u);  // the merge file's three lines at least
            }
            if (dangling)
                EXPECT_FALSE(testsupport::FileExists(victim));
            else
                EXPECT_EQ(testsupport::ReadFileBytes(victim), "precious");
            // No work file was made beside the target.
            const auto there = std::filesystem::directory_iterator(elsewhere.path());
            EXPECT_EQ(std::distance(begin(there), end(there)), dangling ? 0 : 1);
        }
    }
}

// A file that is there is replaced only by a complete new one; a name that
// cannot be written is a run-time failure and leaves the old file.
TEST_F(ExportFiles, FailedWriteKeepsTheOldFile) {
    testsupport::WriteFileBytes(dir.file("MAILMERG.DBF"), "old");
    EntrySource failing = Source(kTwo);
    failing.read = [](int32_t r) -> std::string_view {
        if (r == 2) throw platform::RuntimeFailure(platform::FAIL_PERMISSION_DENIED);
        return kTwo[0];
    };
    EXPECT_THROW(addressbook::WriteDbaseFile(dos, "MAILMERG.DBF", failing, {2026, 3, 5, 4}),
                 platform::RuntimeFailure);
    EXPECT_EQ(Read("MAILMERG.DBF"), "old");
    std::filesystem::create_directory(dir.file("OUT"));
    try {
        addressbook::WriteLotusFile(dos, "OUT", Source(kTwo));
        ADD_FAILURE() << "a directory was written";
    } catch (const platform::RuntimeFailure& e) {
        EXPECT_EQ(e.code(), platform::FAIL_PATH_ACCESS);
    }
    EXPECT_EQ(std::filesystem::directory_iterator(dir.file("OUT")) ==
                  std::filesystem::directory_iterator(),
              true);
}

// A work file an export killed part-way left beside the export file goes
// with the next export there; one another running program is still
// writing stays.
TEST_F(ExportFiles, AWorkFileAKilledExportLeftGoes) {
    std::filesystem::create_directory(dir.file("OUT"));
    const std::string stale = dir.file("OUT/~NV1A2B3.$$$"), live = dir.file("OUT/~NVZZZZZ.$$$");
    testsupport::WriteFileBytes(stale, "half");
    testsupport::WriteFileBytes(live, "half");
    const int held = ::open(live.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    addressbook::WriteDbaseFile(dos, "OUT\\X.DBF", Source(kTwo), {2026, 3, 5, 4});
    ::close(held);
    EXPECT_FALSE(testsupport::FileExists(stale));
    EXPECT_EQ(testsupport::ReadFileBytes(live), "half");
    EXPECT_EQ(Word(Read("OUT/X.DBF"), 4), 2u);  // the table and its two entries
}

}  // namespace
