// The export files opened in other programs with the settings the README
// gives under "Opening the exports": dbfread and SheetJS read back every
// field of a table and of a worksheet with more entries than the
// worksheet's 50 rows, accented letters, box-drawing characters and Greek
// letters of code page 437 included.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addressbook/export_files.h"
#include "platform/clock.h"
#include "platform/cp437.h"
#include "platform/dos.h"
#include "tests/support/test_support.h"

namespace {

using addressbook::EntrySource;
// The fourteen texts of an entry at their widths.
using FieldTexts = std::array<std::string, 14>;

const int kWidths[14] = {35, 35, 35, 35, 7, 20, 20, 35, 7, 20, 20, 20, 20, 20};
const char* const kTitles =
    "FIRSTNAME\tNAME\tATT\tMADDRS\tMZIP\tMCITY\tMLIST\tHADDRS\tHZIP\tHCITY\tTEL1\tTEL2\tFAX\tTELEX";

// Entry i: letters that code page 437 and its neighbours place alike
// (u-umlaut 81h, e-acute 82h, sharp s E1h) and ones they do not (the frame
// C9h CDh BBh, alpha E0h, Gamma E2h, the pound 9Ch, one half ABh).
std::vector<FieldTexts> Entries(int count) {
    std::vector<FieldTexts> entries;
    for (int i = 1; i <= count; ++i) {
        const std::string n = std::to_string(i);
        std::vector<std::string> texts = {"Anna " + n, "M\x81ller", "\xC9\xCD\xBB Sales",
                                          "Stra\xE1" "e " + n, "1234 AB", "K\x94ln",
                                          "\xE0\xE1\xE2 club", "Caf\x82 " + n, "",
                                          "", "\x9C 12 \xAB", "", "555-" + n, "TX-" + n};
        FieldTexts f;
        for (size_t k = 0; k < 14; ++k) {
            f[k] = texts[k];
            f[k].resize(static_cast<size_t>(kWidths[k]), ' ');
        }
        entries.push_back(f);
    }
    return entries;
}

// The lines a reader prints for the entries: their fields without the
// blanks that pad them, in UTF-8, separated by tabs.
std::vector<std::string> ExpectedLines(const std::vector<FieldTexts>& entries) {
    std::vector<std::string> lines;
    for (const FieldTexts& f : entries) {
        std::string line;
        for (size_t k = 0; k < 14; ++k) {
            if (k) line += '\t';
            const std::string text = f[k].substr(0, f[k].find_last_not_of(' ') + 1);
            for (unsigned char c : text) line += platform::Cp437ToUtf8(c);
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> OutputLines(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> p(::popen(command.c_str(), "r"), ::pclose);
    if (!p) return {};
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p.get())) > 0;) out.append(buf, n);
    std::vector<std::string> lines;
    for (size_t at = 0; at < out.size();) {
        const size_t end = out.find('\n', at);
        lines.push_back(out.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? out.size() : end + 1;
    }
    return lines;
}

std::string Readers() {
    return (std::filesystem::path(__FILE__).parent_path().parent_path() / "readers").string();
}

class ExportReaders : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    platform::Dos dos{dir.path(), {}};
    const std::vector<FieldTexts> entries = Entries(60);
    const std::vector<std::string> expected = ExpectedLines(entries);
    // The entries as the address file holds them: no memo link, the texts.
    const std::vector<std::string> records = [this] {
        std::vector<std::string> out;
        for (const FieldTexts& f : entries) {
            std::string r(6, '\0');
            for (const std::string& t : f) r += t;
            out.push_back(r);
        }
        return out;
    }();

    EntrySource Source() const {
        return {static_cast<int32_t>(records.size()),
                [this](int32_t r) { return std::string_view(records[static_cast<size_t>(r - 1)]); }};
    }

    // The reader's lines after the headings it prints, against the entries.
    void ExpectEntries(const std::vector<std::string>& lines, size_t headings) {
        ASSERT_GE(lines.size(), headings) << "the readers are installed by scripts/deps.sh";
        EXPECT_EQ(lines[0], kTitles);
        const std::vector<std::string> read(lines.begin() + static_cast<std::ptrdiff_t>(headings),
                                            lines.end());
        ASSERT_EQ(read.size(), expected.size());
        for (size_t i = 0; i < read.size(); ++i) EXPECT_EQ(read[i], expected[i]) << "entry " << i + 1;
    }
};

TEST_F(ExportReaders, DbfreadReadsTheTableAsCodePage437) {
    addressbook::WriteDbaseFile(dos, "MAILMERG.DBF", Source(), {2027, 1, 3, 0});
    // read_dbf.py opens the table with encoding='cp437'; it prints the field
    // names and their types before the records.
    ExpectEntries(OutputLines("PYTHONIOENCODING=utf-8 /usr/bin/python3 " + Readers() +
                              "/read_dbf.py " + dir.file("MAILMERG.DBF") + " 2>&1"),
                  2);
}

TEST_F(ExportReaders, SheetJsReadsTheTableWithCodepage437) {
    addressbook::WriteDbaseFile(dos, "MAILMERG.DBF", Source(), {2027, 1, 3, 0});
    ExpectEntries(
        OutputLines("node " + Readers() + "/open_dbf.js " + dir.file("MAILMERG.DBF") + " 2>&1"), 1);
}

TEST_F(ExportReaders, SheetJsReadsEveryRowOfTheWorksheetWithItsRangeRecomputed) {
    addressbook::WriteLotusFile(dos, "MAILMERG.WK1", Source());
    ExpectEntries(
        OutputLines("node " + Readers() + "/open_wk1.js " + dir.file("MAILMERG.WK1") + " 2>&1"), 1);
}

}  // namespace
