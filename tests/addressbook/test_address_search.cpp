// The sound codes, the String and Sound tests over a small address file,
// Refind, and the search dialog.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "addressbook/address_search.h"
#include "tests/addressbook/address_rig.h"
#include "tests/support/table_cases.h"

namespace {

using namespace addressbook;
using addresstest::Entry;
using addresstest::Person;
using testsupport::TestCase;

TEST(SoundCodeTest, NumbersAndDigits) {
    // A text: its sound number and its sound digits.
    const TestCase<std::string, std::tuple<int32_t, std::string>> cases[] = {
        {"SMITH", {503019, "253"}},   {"SMYTH", {503019, "253"}},  {"ROBERT", {106318, "6163"}},
        {"RUPERT", {106318, "6163"}}, {"ADAMS", {305201, "0352"}}, {"JOHN SMITH", {510, "2525"}},
        {"S", {19, "2"}},             {"CARL", {6403, "264"}},     {"KARL", {6411, "264"}},
        {"", {0, ""}},                {" SMITH", {0, "253"}},      {"1AB", {0, "01"}},
        {"@B", {100, "1"}},           {"\x81" "BER", {0, "16"}},   {"AAAA", {1, "0"}},
    };
    testsupport::ExpectEach(cases, [](const std::string& text) {
        return std::tuple{ComputeSoundNumber(text), ComputeSoundDigits(text)};
    });
    // A long word wraps in 32 bits instead of overflowing.
    EXPECT_EQ(ComputeSoundNumber("ABDLMRBDLMRBDLMR"),
              static_cast<int32_t>(static_cast<uint32_t>(134561345613456ULL * 100 + 1)));
}

struct SearchRig : addresstest::Rig {
    SearchRig() {
        writeEntries({
            Person("JOHN", "SMITH", "LONDON"),                        // 1
            Person("CARL", "JONES", "YORK"),                          // 2
            Person("ANN", "SMITH", "NEW YORK"),                       // 3
            Entry({{Name, "ZIP"}, {MailZipCode, "A1234"}}),           // 4
            Person("", "S"),                                          // 5
            Person("", "CARL"),                                       // 6
        });
    }
    // The record found from the start, 0 for none.
    int32_t Find(std::string_view kind, std::initializer_list<std::pair<int, std::string>> set) {
        SearchConditionList conditions;
        for (const auto& c : set) conditions[static_cast<size_t>(c.first - 1)] = c.second;
        int32_t current = 0;
        bool found = true, refind = false;
        FindAddress(*book, kind, "NRVADRES.FIL", conditions, 6, current, found, refind);
        if (!found) return 0;
        EXPECT_EQ(book->data.CurrentRecord, entries()[static_cast<size_t>(current - 1)]);
        return current;
    }
};

TEST(AddressSearchTest, StringAndSoundCases) {
    SearchRig rig;
    EXPECT_EQ(rig.Find(kStringSearch, {{Name, "mit"}}), 1);
    EXPECT_EQ(rig.Find(kStringSearch, {{Name, "smith"}, {MailCity, "york"}}), 3);
    EXPECT_EQ(rig.Find(kSoundSearch, {{Name, "SMYTH"}}), 1);
    // Equal sound numbers of the name accept the entry before the city is tested.
    EXPECT_EQ(rig.Find(kSoundSearch, {{Name, "SMYTH"}, {MailCity, "PARIS"}}), 1);
    // A condition on an earlier field is tested before the name.
    EXPECT_EQ(rig.Find(kSoundSearch, {{FirstName, "ZED"}, {Name, "SMYTH"}}), 0);
    EXPECT_EQ(rig.Find(kSoundSearch, {{FirstName, "ANN"}, {Name, "SMYTH"}}), 3);
    // The first name needs equal sound numbers; other names pass on the digits.
    EXPECT_EQ(rig.Find(kSoundSearch, {{FirstName, "KARL"}}), 0);
    EXPECT_EQ(rig.Find(kSoundSearch, {{Name, "KARL"}}), 6);
    EXPECT_EQ(rig.Find(kSoundSearch, {{FirstName, "carl"}}), 2);
    // Zip codes and numbers keep the text rule in a Sound search.
    EXPECT_EQ(rig.Find(kSoundSearch, {{MailZipCode, "12"}}), 4);
    EXPECT_EQ(rig.Find(kSoundSearch, {{Name, "S"}}), 5);
    // Nothing to look for, a kind that matches nothing, a condition longer than its field.
    EXPECT_EQ(rig.Find(kStringSearch, {{Name, "   "}}), 0);
    EXPECT_EQ(rig.Find("", {{Name, "SMITH"}}), 0);
    EXPECT_EQ(rig.Find(kStringSearch, {{HomeZipCode, "123456789012"}}), 0);
}

TEST(AddressSearchTest, RefindScansFromTheEntryAfterTheOneShown) {
    addresstest::Rig rig;
    std::vector<AddressRecord> records(10, Person("", "Other"));
    records[6] = records[2] = Person("", "Smith");
    rig.writeEntries(records);
    SearchConditionList conditions;
    conditions[Name - 1] = "smith";
    // The entry shown and whether it is a Refind: the entry found (0 for none).
    const TestCase<std::tuple<int32_t, bool>, int32_t> cases[] = {
        {{0, false}, 3}, {{5, false}, 3}, {{3, true}, 7}, {{7, true}, 0}, {{10, true}, 0}};
    testsupport::ForEachCase(cases, [&](const auto& input, int32_t expected) {
        const auto& [shown, asRefind] = input;
        int32_t current = shown;
        bool found = expected == 0, refind = asRefind;
        FindAddress(*rig.book, kStringSearch, "NRVADRES.FIL", conditions, 10, current, found, refind);
        EXPECT_EQ(found, expected != 0);
        EXPECT_EQ(current, expected ? expected : shown);
        EXPECT_FALSE(refind);
    });
}

TEST(AddressSearchTest, TheDialogTakesConditionsWithinTheirLengths) {
    // The keys from field 1: the Name and zip code conditions, and the status.
    const TestCase<std::string, std::tuple<std::string, std::string, bool>> cases[] = {
        {"Enter 'mit Up Up Enter", {"mit", "", true}},
        {"Enter Enter Enter Enter '123456789 Up Up Up Up Up Enter", {"", "123456", true}},
        {"Up Enter", {"", "", false}},                    // all blank and OK
        {"Enter 'mit Up Up Tab Enter", {"", "", false}},  // Stop
        {"Enter 'mit Esc", {"", "", false}},
    };
    testsupport::ForEachCase(cases, [](const std::string& keys, const auto& expected) {
        const auto& [name, zip, expectedStatus] = expected;
        addresstest::Rig rig;
        SearchConditionList conditions;
        conditions.fill("old");
        testsupport::Type(*rig.backend, keys);
        bool status = !expectedStatus;
        AskSearchConditions(*rig.book, kSoundSearch, conditions, status);
        EXPECT_EQ(status, expectedStatus);
        EXPECT_EQ(conditions[Name - 1], name);
        EXPECT_EQ(conditions[MailZipCode - 1], zip);
        EXPECT_EQ(conditions[FirstName - 1], "");
    });
}

}  // namespace
