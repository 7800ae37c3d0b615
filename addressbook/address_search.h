#pragma once
// The browser's searches: a String search finds each condition as a piece
// of its field, without regard to the case of a to z; a Sound search
// compares names, addresses and cities by two sound codes and the zip codes
// and numbers as text. The dialog asks for up to fourteen conditions; the
// scan finds the first entry that meets them, from the start or, for
// Refind, from the entry after the one shown.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "addressbook/address_file.h"

namespace addressbook {

struct AddressBook;

using SearchConditionList = std::array<std::string, ADDRESS_FIELD_COUNT>;

inline constexpr std::string_view kSoundSearch = "Sound";
inline constexpr std::string_view kStringSearch = "String";

// A number from the first word of a text: the first letter's place in the
// alphabet (1 to 26), after the digits of the further letters of the word
// with repeats of the digit before dropped. 0 for an empty text and one
// that starts with anything but a letter, @ or `.
int32_t ComputeSoundNumber(std::string_view text);
// Up to four digits from the letters of the whole text: the first letter's
// digit always, the further letters' digits but 0.
std::string ComputeSoundDigits(std::string_view text);

// Whether a condition takes part in a search: it holds anything but blanks.
bool IsBlankCondition(std::string_view condition);

// The test of one search, made ready once for all the records it goes
// through: the conditions that take part, upper-cased, and their sound
// codes.
class SearchTest {
public:
    SearchTest(std::string_view kind, const SearchConditionList& conditions);
    // Whether a record (its 335 bytes) meets the conditions by the kind's
    // test; any kind but "Sound" and "String" meets nothing, nor do
    // all-blank conditions.
    bool Meets(std::string_view record) const;

private:
    enum class Rule : uint8_t { Text, FirstName, Name };
    struct Condition {
        int field = 0;
        Rule rule = Rule::Text;
        std::string upper;     // the condition, a to z folded
        int32_t number = 0;    // its sound number and digits (Sound)
        std::string digits;
    };
    bool kindKnown_ = false;
    std::vector<Condition> conditions_;  // those not blank, in field order
};

// The search dialog. Clears the conditions first; status true when at least
// one condition was entered and OK chosen, false when none was or the dialog
// was cancelled.
void AskSearchConditions(AddressBook& book, std::string_view kind, SearchConditionList& conditions,
                         bool& status);

// Scans records start to count, start being 1, or current + 1 when refind is
// set. Found: found true, current the record's number, the record left in
// the current record buffer. Else found false and current unchanged. refind
// is false afterwards.
void FindAddress(AddressBook& book, std::string_view kind, const std::string& addressFilePath,
                 const SearchConditionList& conditions, int32_t count, int32_t& current,
                 bool& found, bool& refind);

}  // namespace addressbook
