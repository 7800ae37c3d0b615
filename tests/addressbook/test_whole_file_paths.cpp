// The commands that go through the whole address file (search, index list,
// sort, exports and merge files) against the plain way of doing the same:
// every record read as its fourteen texts, keys and lines built as texts
// and compared as texts. Over a generated file with awkward data (blank and
// full-width fields, code-page bytes above 127, letters of both cases, many
// equal keys, memo links, a trailing fragment) both must give the same
// hits in the same order, the same sorted file, the same file after a
// removal, the same bytes of every export and the same index screens.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "addressbook/address_browser.h"
#include "addressbook/address_search.h"
#include "addressbook/address_sort.h"
#include "addressbook/export_files.h"
#include "core/sort.h"
#include "platform/clock.h"
#include "tests/addressbook/address_rig.h"

namespace {

using namespace addressbook;

// ---- The plain way ----

namespace plain {

// Record r (from 1) of the file's bytes as the file reads it.
AddressRecord Record(const std::string& bytes, int32_t r) {
    const size_t at = static_cast<size_t>(r - 1) * ADDRESS_RECORD_LENGTH;
    if (at >= bytes.size()) return AddressRecord{};
    return AddressRecord::FromBytes(std::string_view(bytes).substr(at, ADDRESS_RECORD_LENGTH));
}

std::vector<AddressRecord> Records(const std::string& bytes) {
    std::vector<AddressRecord> out;
    const int32_t n = AddressEntryCount(static_cast<int64_t>(bytes.size()));
    for (int32_t r = 1; r <= n; ++r) out.push_back(Record(bytes, r));
    return out;
}

bool ContainsFolded(const std::string& field, const std::string& condition) {
    return UpperCase(field).find(UpperCase(condition)) != std::string::npos;
}

bool Meets(std::string_view kind, const AddressRecord& record, const SearchConditionList& c) {
    const bool sound = kind == kSoundSearch;
    if (!sound && kind != kStringSearch) return false;
    bool found = false;
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) {
        const std::string& condition = c[static_cast<size_t>(k - 1)];
        if (IsBlankCondition(condition)) continue;
        const std::string& text = record.Text(k);
        const bool textRule = !sound || k == MailZipCode || k == HomeZipCode || k >= Phone1;
        if (textRule) {
            if (!ContainsFolded(text, condition)) return false;
        } else {
            const std::string t = UpperCase(text), u = UpperCase(condition);
            const bool numbers = ComputeSoundNumber(t) == ComputeSoundNumber(u);
            if (k == FirstName) {
                if (!numbers) return false;
            } else if (numbers) {
                return true;
            } else if (ComputeSoundDigits(t) != ComputeSoundDigits(u)) {
                return false;
            }
        }
        found = true;
    }
    return found;
}

std::string Key(const AddressRecord& r, const core::FieldOrderList& order, int16_t count) {
    std::string key;
    for (int16_t rank = 1; rank <= count; ++rank)
        for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k)
            if (order[static_cast<size_t>(k - 1)] == rank) key += toolkit::Trimmed(r.Text(k));
    return UpperCase(key);
}

std::string Sorted(std::vector<AddressRecord> records, const core::FieldOrderList& order,
                   int16_t count) {
    core::CombSort(
        static_cast<int>(records.size()),
        [&](int i, int j) {
            return Key(records[static_cast<size_t>(i)], order, count) >
                   Key(records[static_cast<size_t>(j)], order, count);
        },
        [&](int i, int j) { std::swap(records[static_cast<size_t>(i)], records[static_cast<size_t>(j)]); });
    return addresstest::Bytes(records);
}

std::string IndexLine(int32_t i, const AddressRecord& r) {
    std::string line = " ";
    line.append(std::to_string(i)).append(" ").append(toolkit::Trimmed(r.Text(FirstName)));
    line.append(" ").append(toolkit::Trimmed(r.Text(Name)));
    line.append(" ").append(toolkit::Trimmed(r.Text(MailCity)));
    return FitText(line, INDEX_LINE_LENGTH);
}

std::string Texts(const AddressRecord& r) {
    std::string all;
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) all += FitText(r.Text(k), FieldWidth(k));
    return all;
}

std::string Dbase(const std::vector<AddressRecord>& records, const platform::DosDate& date) {
    std::string out = DbaseHeader(static_cast<uint32_t>(records.size()), date);
    for (const AddressRecord& r : records) out.append(" ").append(Texts(r));
    out += '\x1A';
    return out;
}

std::string Cell(int column, int row, const std::string& text, bool last) {
    std::string out;
    out += static_cast<char>(column), out += '\0', out += static_cast<char>(row & 0xFF);
    out += static_cast<char>(row >> 8);
    out += '\'';
    out.append(FitText(text, 35));
    out += '\0';
    out += last ? std::string("\x01\x00\x00\x00\x00", 5) : std::string("\x0F\x00\x2A\x00\xFF", 5);
    return out;
}

std::string Lotus(const std::vector<AddressRecord>& records) {
    std::string out = LotusStart();
    const int n = static_cast<int>(records.size());
    for (int k = 1; k <= 14; ++k) out += Cell(k - 1, 0, LotusTitleText(k), n == 0 && k == 14);
    for (int r = 1; r <= n; ++r)
        for (int k = 1; k <= 14; ++k)
            out += Cell(k - 1, r, records[static_cast<size_t>(r - 1)].Text(k), r == n && k == 14);
    return out;
}

std::string Lines(const std::vector<AddressRecord>& records, const LineExport& how) {
    std::string out;
    const std::string wanted = UpperCase(FitText(how.filter, 20));
    for (const AddressRecord& r : records) {
        if (!how.ascii && wanted != std::string(20, ' ') &&
            UpperCase(r.Text(MailList)).find(toolkit::Trimmed(wanted)) == std::string::npos)
            continue;
        std::string line = how.ascii ? "" : how.separators.recordBegin;
        for (int rank = 1; rank <= how.count; ++rank)
            for (int k = 1; k <= 14; ++k) {
                if (how.order[static_cast<size_t>(k - 1)] != rank) continue;
                if (how.ascii)
                    line += FitText(r.Text(k), FieldWidth(k));
                else
                    line += how.separators.fieldBegin + toolkit::Trimmed(r.Text(k)) +
                            how.separators.fieldEnd;
            }
        if (!how.ascii) line += how.separators.recordEnd;
        out += line + "\r\n";
    }
    return out;
}

}  // namespace plain

// ---- The file ----

constexpr int32_t kWholeRecords = 8300;  // past one gathering pass of the sort

// Entries from a small stock of awkward texts, so that many keys are equal,
// and a trailing fragment of 200 bytes that counts as one more entry.
std::string AwkwardFile() {
    const std::vector<std::string> stock = {
        "",        "   ",    "smith",  "SMITH",         "Smyth",   "\x81" "ber", "caf\x82",
        "Carl",    "karl",   " jones", "New York",      "york",    "\xE1\xFF\xA5", "a b c",
        "O'Neil",  "S",      "club",   "Golf Club 12",  "1234 AB", "@lpha",   "`grave",
        std::string(35, 'Z'), std::string(35, 'z') + "tail", "Zebra", "apple"};
    std::mt19937 rng(19);
    std::uniform_int_distribution<size_t> pick(0, stock.size() - 1);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string bytes;
    for (int32_t i = 1; i <= kWholeRecords; ++i) {
        AddressRecord r;
        for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k)
            if (percent(rng) < 60) r.SetText(k, stock[pick(rng)]);
        if (percent(rng) < 10) r.MemoPresent = -1, r.MemoPointer = i;
        bytes += r.ToBytes();
    }
    AddressRecord last;
    last.SetText(FirstName, "fragment");
    last.SetText(Name, "Smith");
    return bytes + last.ToBytes().substr(0, 200);
}

struct WholeFile : addresstest::Rig {
    WholeFile() : bytes(AwkwardFile()), records(plain::Records(bytes)) {
        write("NRVADRES.FIL", bytes);
        backend->setPollBudget(1L << 30);
    }
    int32_t count() const { return static_cast<int32_t>(records.size()); }
    const std::string bytes;
    const std::vector<AddressRecord> records;
};

// A fragment of fewer bytes than the memo link, one that holds the link,
// and records past the end: the bytes read in blocks make the records that
// one read each makes.
TEST(WholeFilePaths, RecordBytesReadAsRecordsAre) {
    for (size_t fragment : {0u, 3u, 6u, 200u, 334u}) {
        addresstest::Rig rig;
        rig.writeEntries({addresstest::Person("Ann", "Lee"), addresstest::Entry({{Name, "X"}}, -1, 4)});
        rig.write("NRVADRES.FIL", rig.read() + addresstest::Bytes({addresstest::Person("Bo", "Ek")})
                                                  .substr(0, fragment));
        AddressFile file = AddressFile::Open(rig.dos(), "NRVADRES.FIL");
        std::string block;
        file.ReadRecordBytes(1, 5, block);
        ASSERT_EQ(block.size(), 5 * ADDRESS_RECORD_LENGTH);
        for (int32_t r = 1; r <= 5; ++r)
            EXPECT_EQ(AddressRecord::FromBytes(std::string_view(block).substr(
                          static_cast<size_t>(r - 1) * ADDRESS_RECORD_LENGTH, ADDRESS_RECORD_LENGTH)),
                      file.Read(r))
                << "fragment " << fragment << ", record " << r;
    }
}

// Every hit of a search and its Refinds, in order, and what the current
// record buffer holds after the last Refind found nothing.
TEST(WholeFilePaths, SearchHitsInTheirOrder) {
    WholeFile f;
    struct Case {
        std::string_view kind;
        std::vector<std::pair<int, std::string>> conditions;
    } cases[] = {
        {kStringSearch, {{Name, "mit"}}},
        {kStringSearch, {{Name, "SMITH"}, {MailCity, "york"}}},
        {kStringSearch, {{FirstName, "\x81"}}},
        {kStringSearch, {{HomeAddress, "Z"}, {Telex, "b c"}}},
        {kStringSearch, {{HomeZipCode, std::string(30, 'Z')}}},
        {kStringSearch, {{MailList, "club "}}},
        {kSoundSearch, {{Name, "SMYTH"}}},
        {kSoundSearch, {{FirstName, "carl"}}},
        {kSoundSearch, {{Name, "S"}, {MailCity, "paris"}}},
        {kSoundSearch, {{AttentionOf, "\xE1"}, {Phone1, "12"}}},
        {kSoundSearch, {{HomeCity, "jones"}, {MailZipCode, "ab"}}},
        {kSoundSearch, {{MailAddress, "@lpha"}, {Fax, "z"}}},
        {"", {{Name, "SMITH"}}},
        {kStringSearch, {{Name, "   "}}},
    };
    for (const Case& c : cases) {
        SearchConditionList conditions;
        for (const auto& [field, text] : c.conditions) conditions[static_cast<size_t>(field - 1)] = text;
        std::vector<int32_t> expected;
        for (int32_t r = 1; r <= f.count(); ++r)
            if (plain::Meets(c.kind, f.records[static_cast<size_t>(r - 1)], conditions))
                expected.push_back(r);
        std::vector<int32_t> hits;
        int32_t current = 0;
        bool found = false, refind = false;
        for (;;) {
            FindAddress(*f.book, c.kind, "NRVADRES.FIL", conditions, f.count(), current, found, refind);
            if (!found) break;
            hits.push_back(current);
            EXPECT_EQ(f.book->data.CurrentRecord, f.records[static_cast<size_t>(current - 1)]);
            refind = true;
        }
        EXPECT_EQ(hits, expected) << c.kind << " " << c.conditions.front().second;
        if (current < f.count()) {
            EXPECT_EQ(f.book->data.CurrentRecord, f.records.back());
        }
    }
}

// The sorted file, byte for byte, on one field, on two, and on three with
// a field of digits and blanks.
TEST(WholeFilePaths, SortedFile) {
    const std::vector<std::vector<int>> orders = {{Name}, {Name, FirstName}, {MailCity, Phone1, Name}};
    for (const std::vector<int>& fields : orders) {
        WholeFile f;
        core::FieldOrderList order{};
        for (size_t i = 0; i < fields.size(); ++i)
            order[static_cast<size_t>(fields[i] - 1)] = static_cast<int16_t>(i + 1);
        const auto count = static_cast<int16_t>(fields.size());
        int16_t status = 7;
        SortAddressFile(*f.book, "NRVADRES.FIL", order, count, 0, status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(f.read() == plain::Sorted(f.records, order, count))
            << "sorted on " << fields.size() << " fields";
    }
}

// The file after a removal: every other record in its order, the trailing
// fragment made whole.
TEST(WholeFilePaths, FileAfterARemoval) {
    for (int32_t removed : {1, 1025, kWholeRecords + 1}) {
        WholeFile f;
        std::vector<AddressRecord> rest = f.records;
        rest.erase(rest.begin() + (removed - 1));
        f.book->data.CurrentRecord = f.records[static_cast<size_t>(removed - 1)];
        int32_t count = f.count(), current = removed;
        bool status = true, freed = false;
        f.Play({{"Enter", nullptr}});
        RemoveAddress(*f.book, "NRVMEMO.FIL", "NRVADRES.FIL", count, current, status, freed);
        EXPECT_FALSE(status);
        EXPECT_TRUE(f.read() == addresstest::Bytes(rest)) << "record " << removed << " removed";
    }
}

// Every export and merge file, byte for byte.
TEST(WholeFilePaths, ExportAndMergeFiles) {
    WholeFile f;
    AddressFile file = AddressFile::Open(f.dos(), "NRVADRES.FIL");
    AddressRecordReader reader(file, file.Count());
    const EntrySource entries{reader.Count(), [&reader](int32_t r) { return reader.Record(r); }};
    const platform::DosDate date{2026, 12, 27, 0};
    WriteDbaseFile(f.dos(), "MAILMERG.DBF", entries, date);
    EXPECT_TRUE(f.read("MAILMERG.DBF") == plain::Dbase(f.records, date));
    WriteLotusFile(f.dos(), "MAILMERG.WK1", entries);
    EXPECT_TRUE(f.read("MAILMERG.WK1") == plain::Lotus(f.records));

    LineExport how;
    how.order[Phone1 - 1] = 1, how.order[FirstName - 1] = 2, how.order[MailList - 1] = 3;
    how.count = 3;
    for (const char* filter : {"", "club", "  CLUB", "\xE1"}) {
        how.filter = FitText(filter, 20);
        how.separators = {"[", "]", "{", "}"};
        WriteLineFile(f.dos(), "MERGE.WP", entries, how);
        EXPECT_TRUE(f.read("MERGE.WP") == plain::Lines(f.records, how)) << "filter " << filter;
    }
    how.separators = {"", "", "", ""};
    WriteLineFile(f.dos(), "MERGE.WP", entries, how);
    EXPECT_TRUE(f.read("MERGE.WP") == plain::Lines(f.records, how)) << "no separators";
    how.ascii = true;
    how.filter = std::string(20, ' ');
    WriteLineFile(f.dos(), "MAILMERG.ASC", entries, how);
    EXPECT_TRUE(f.read("MAILMERG.ASC") == plain::Lines(f.records, how));
}

// The index list's screens at its first page, further down and at the end,
// against the same list box over lines made the plain way; the line picked
// is the record number.
TEST(WholeFilePaths, IndexScreens) {
    const std::vector<std::string> keys = {"", "PgDn PgDn Down", "End", "End Up Up PgUp"};
    std::vector<std::string> seen, expected;
    for (const std::string& key : keys) {
        for (bool plainWay : {false, true}) {
            WholeFile f;
            std::vector<std::string> lines;
            for (int32_t i = 1; i <= f.count(); ++i)
                lines.push_back(plain::IndexLine(i, f.records[static_cast<size_t>(i - 1)]));
            std::string screen;
            f.Play({{key, [&] { screen = f.Dump(); }}, {"Enter", nullptr}});
            const int picked = plainWay ? f.tk->boxes.PickFromList(lines, f.count(), 45, 1)
                                        : PickFromAddressIndex(*f.book, "NRVADRES.FIL", f.count());
            EXPECT_TRUE(f.Played());
            (plainWay ? expected : seen).push_back(screen + "picked " + std::to_string(picked));
            if (!plainWay) {
                EXPECT_EQ(f.book->data.CurrentRecord, f.records.back());
            }
        }
    }
    EXPECT_EQ(seen, expected);
}

}  // namespace
