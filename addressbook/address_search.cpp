// Address search, its dialog and the sound codes.

#include "addressbook/address_search.h"

#include "addressbook/address_book.h"
#include "addressbook/address_screen.h"
#include "core/device_services.h"
#include "core/message_box.h"
#include "core/shared_dialogs.h"
#include "toolkit/toolkit.h"

namespace addressbook {

namespace {

// The digit of each letter A to Z.
constexpr std::string_view kLetterDigits = "01230120022455012623010202";

// The argument must be from 'A' to 'Z', as it indexes the table unchecked; both callers sort out
// other characters first. 'A' gives 0, 'B' 1 and 'R' 6.
char LetterDigit(unsigned char upper) { return kLetterDigits[upper - 'A']; }

// In field order, like the other forms. Rows 1 and 2 are left for the two prompt lines and 17 for
// the rule.
constexpr FormLayout kSearchLayout = {{
    {3, "FirstName    >", 36, 35},
    {4, "Name         >", 36, 35},
    {5, "Attention of >", 36, 35},
    {6, "MailAddress  >", 36, 35},
    {7, "ZipCode      >", 7, 6},
    {8, "City         >", 21, 20},
    {9, "MailList     >", 21, 20},
    {10, "HomeAddress  >", 36, 35},
    {11, "ZipCode      >", 36, 35},
    {12, "City         >", 21, 20},
    {13, "Phone 1      >", 21, 20},
    {14, "Phone 2      >", 21, 20},
    {15, "FAX          >", 21, 20},
    {16, "TELEX        >", 21, 20},
}};

}  // namespace

// "Smith" gives the digits 5, 0, 3, 0 for m, i, t, h and 19 for S, so 503019. "Meier" and "Meyer"
// both give 613, since the run of zeros counts once and adds nothing in front of the 6.
int32_t ComputeSoundNumber(std::string_view text) {
    if (text.empty()) return 0;
    // Masking with 0xDF folds a to z onto A to Z. The subtraction wraps in eight bits, so '1'
    // becomes 0x11 and then 209, which the test above 26 refuses together with blanks and other
    // low characters.
    const auto o = static_cast<uint8_t>((static_cast<uint8_t>(text[0]) & 0xDF) - 0x40);
    if (o > 26) return 0;
    uint64_t acc = 0;
    char last = 0;
    for (size_t i = 1; i < text.size() && text[i] != ' '; ++i) {
        const auto u = static_cast<unsigned char>(static_cast<uint8_t>(text[i]) & 0xDF);
        // Characters other than letters are passed over without resetting last, so equal digits on
        // both sides of a hyphen still count as a repeat.
        if (u < 'A' || u > 'Z') continue;
        const char d = LetterDigit(u);
        if (d == last) continue;
        acc = acc * 10 + static_cast<uint64_t>(d - '0');
        last = d;
    }
    acc = acc * 100 + o;
    // Only the low 32 bits are kept. A long word can give a negative number or share one with
    // another word, so the result serves for testing equality, not for order.
    return static_cast<int32_t>(static_cast<uint32_t>(acc));
}

namespace {

// The sound digits into d (room for four); how many there are.
size_t SoundDigitsOf(std::string_view text, char* d) {
    // Unlike the sound number, this goes on past blanks and keeps repeated digits: "Anna" gives 0,
    // 5, 5, its last a being dropped as a later 0. d gets no closing zero byte, so the returned
    // count must be used with it.
    size_t n = 0;
    for (size_t i = 0; i < text.size() && n < 4; ++i) {
        const auto l = static_cast<unsigned char>(static_cast<uint8_t>(text[i]) | 0x20);
        if (l < 'a' || l > 'z') continue;
        const char digit = LetterDigit(static_cast<unsigned char>(l - 'a' + 'A'));
        if (n > 0 && digit == '0') continue;
        d[n++] = digit;
    }
    return n;
}

}  // namespace

std::string ComputeSoundDigits(std::string_view text) {
    char d[4];
    return std::string(d, SoundDigitsOf(text, d));
}

bool IsBlankCondition(std::string_view condition) {
    return condition.find_first_not_of(' ') == std::string_view::npos;
}

// Both sound codes read a to z and A to Z alike, so they are taken from the
// field as stored; the conditions are upper-cased once, for the text rule.
SearchTest::SearchTest(std::string_view kind, const SearchConditionList& conditions) {
    const bool sound = kind == kSoundSearch;
    kindKnown_ = sound || kind == kStringSearch;
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) {
        const std::string& c = conditions[static_cast<size_t>(k - 1)];
        // A blank condition is left out altogether, so it neither restricts the search nor counts
        // as met.
        if (IsBlankCondition(c)) continue;
        Condition t;
        t.field = k;
        t.upper = UpperCase(c);
        // In a String search the rule stays Text and the sound codes keep their defaults, which
        // Meets does not read under that rule. In a Sound search the zip codes and numbers also
        // fall to Text.
        if (sound) {
            switch (k) {
            case FirstName: t.rule = Rule::FirstName; break;
            case Name:
            case AttentionOf:
            case MailAddress:
            case MailCity:
            case MailList:
            case HomeAddress:
            case HomeCity: t.rule = Rule::Name; break;
            default: t.rule = Rule::Text; break;
            }
            t.number = ComputeSoundNumber(t.upper);
            t.digits = ComputeSoundDigits(t.upper);
        }
        conditions_.push_back(std::move(t));
    }
}

// A condition that is met lets the test go on, one that fails ends it; in a
// Sound search equal sound numbers of a name accept the entry at once.
bool SearchTest::Meets(std::string_view record) const {
    if (!kindKnown_) return false;
    // The order matters, because a Name rule can accept at once. With conditions on first name,
    // name and city, the first name must pass, but equal sound numbers of the name then accept the
    // entry without a look at the city.
    for (const Condition& c : conditions_) {
        const std::string_view field = FieldBytes(record, c.field);
        switch (c.rule) {
        case Rule::Text:
            if (!toolkit::ContainsUpperCased(field, c.upper)) return false;
            break;
        case Rule::FirstName:
            if (ComputeSoundNumber(field) != c.number) return false;
            break;
        case Rule::Name: {
            if (ComputeSoundNumber(field) == c.number) return true;
            char d[4];
            // The second chance for names: "Meier" is 613 and "Neier" 614, yet both have the
            // digits "56", so the test goes on to the next condition. Unlike equal numbers, equal
            // digits do not accept the entry by themselves.
            if (std::string_view(d, SoundDigitsOf(field, d)) != c.digits) return false;
            break;
        }
        }
    }
    // Reached when no condition failed. With no conditions at all this is false, so an all-blank
    // search finds nothing instead of everything.
    return !conditions_.empty();
}

void AskSearchConditions(AddressBook& book, std::string_view kind, SearchConditionList& conditions,
                         bool& status) {
    toolkit::Toolkit& tk = book.tk;
    conditions.fill(std::string());
    status = false;
    core::ControlInsertFlag(tk.machine, 0);
    tk.shared.InsertMode = false;
    const int handle = tk.window.FindFreeWindowHandle();
    tk.window.PushWindow(handle, toolkit::Rect{5, 14, 22, 66},
                         core::GetSchemeWhiteOnLightCyan(tk.shared), 15,
                         toolkit::WindowOptions{false, true, false, false},
                         toolkit::FrameKind::Single, "Search");
    WriteAt(tk, 1, 2, "Enter one or several search-conditions");
    WriteAt(tk, 2, 2, std::string("and press OK for search on ").append(kind));
    AddFormFields(tk, kSearchLayout, {}, FieldLook::Window, false);
    tk.window.DrawWindowRule(17);
    tk.controls.AddButton(core::kFormOkButton, toolkit::kStateNormal, "Input OK",
                          toolkit::Rect{18, 16, 18, 27}, toolkit::ButtonKind::Command);
    tk.controls.AddButton(core::kFormStopButton, toolkit::kStateNormal, "Stop",
                          toolkit::Rect{18, 33, 18, 40}, toolkit::ButtonKind::Command);
    toolkit::DialogFocus focus{.field = 1};
    bool stopped = false;
    core::RunFormDialog(tk, focus, stopped);
    if (!stopped) {
        conditions = FormFieldTexts(tk);
        // One condition that is not blank is enough. OK on an empty form leaves status false, just
        // as Stop does.
        for (const std::string& c : conditions)
            if (!IsBlankCondition(c)) status = true;
    }
    tk.window.PopWindow(handle);
}

void FindAddress(AddressBook& book, std::string_view kind, const std::string& addressFilePath,
                 const SearchConditionList& conditions, int32_t count, int32_t& current,
                 bool& found, bool& refind) {
    // Must be worked out before refind is cleared: with current 12, a Refind starts at 13.
    const int32_t start = refind ? current + 1 : 1;
    found = false;
    refind = false;
    // Covers an empty file and a Refind from the last entry. The file is not opened then and the
    // current record stays as it was.
    if (count < start) return;
    AddressFile file = AddressFile::Open(book.tk.machine.dos(), addressFilePath);
    AddressRecordReader records(file, count);
    const SearchTest test(kind, conditions);
    for (int32_t i = start; i <= count; ++i) {
        const std::string_view record = records.Record(i);
        if (test.Meets(record)) {
            book.data.CurrentRecord = AddressRecord::FromBytes(record);
            found = true;
            current = i;
            return;
        }
    }
    // Every record read passed through the current record buffer; the last
    // one stays there.
    book.data.CurrentRecord = AddressRecord::FromBytes(records.Record(count));
}

}  // namespace addressbook
