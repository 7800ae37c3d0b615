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

char LetterDigit(unsigned char upper) { return kLetterDigits[upper - 'A']; }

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

// How a Sound search compares a field.
enum class SoundRule { FirstName, Name, Text };

SoundRule SoundRuleOf(int field) {
    switch (field) {
    case FirstName: return SoundRule::FirstName;
    case Name:
    case AttentionOf:
    case MailAddress:
    case MailCity:
    case MailList:
    case HomeAddress:
    case HomeCity: return SoundRule::Name;
    default: return SoundRule::Text;
    }
}

bool ContainsFolded(std::string_view field, std::string_view condition) {
    return UpperCase(field).find(UpperCase(condition)) != std::string::npos;
}

enum class Verdict { Met, Failed, FoundAtOnce };

Verdict SoundVerdict(int field, std::string_view text, std::string_view condition) {
    const SoundRule rule = SoundRuleOf(field);
    if (rule == SoundRule::Text) return ContainsFolded(text, condition) ? Verdict::Met : Verdict::Failed;
    const std::string t = UpperCase(text), c = UpperCase(condition);
    const bool numbersEqual = ComputeSoundNumber(t) == ComputeSoundNumber(c);
    if (rule == SoundRule::FirstName) return numbersEqual ? Verdict::Met : Verdict::Failed;
    if (numbersEqual) return Verdict::FoundAtOnce;
    return ComputeSoundDigits(t) == ComputeSoundDigits(c) ? Verdict::Met : Verdict::Failed;
}

// Records read at a time by the scan.
constexpr int32_t kScanBlock = 256;

}  // namespace

int32_t ComputeSoundNumber(std::string_view text) {
    if (text.empty()) return 0;
    const auto o = static_cast<uint8_t>((static_cast<uint8_t>(text[0]) & 0xDF) - 0x40);
    if (o > 26) return 0;
    uint64_t acc = 0;
    char last = 0;
    for (size_t i = 1; i < text.size() && text[i] != ' '; ++i) {
        const auto u = static_cast<unsigned char>(static_cast<uint8_t>(text[i]) & 0xDF);
        if (u < 'A' || u > 'Z') continue;
        const char d = LetterDigit(u);
        if (d == last) continue;
        acc = acc * 10 + static_cast<uint64_t>(d - '0');
        last = d;
    }
    acc = acc * 100 + o;
    return static_cast<int32_t>(static_cast<uint32_t>(acc));
}

std::string ComputeSoundDigits(std::string_view text) {
    std::string digits;
    for (size_t i = 0; i < text.size() && digits.size() < 4; ++i) {
        const auto l = static_cast<unsigned char>(static_cast<uint8_t>(text[i]) | 0x20);
        if (l < 'a' || l > 'z') continue;
        const char d = LetterDigit(static_cast<unsigned char>(l - 'a' + 'A'));
        if (!digits.empty() && d == '0') continue;
        digits += d;
    }
    return digits;
}

bool IsBlankCondition(std::string_view condition) {
    return condition.find_first_not_of(' ') == std::string_view::npos;
}

bool MeetsConditions(std::string_view kind, const AddressRecord& record,
                     const SearchConditionList& conditions) {
    const bool sound = kind == kSoundSearch;
    if (!sound && kind != kStringSearch) return false;
    bool found = false;
    for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k) {
        const std::string& c = conditions[static_cast<size_t>(k - 1)];
        if (IsBlankCondition(c)) continue;
        const Verdict v = sound ? SoundVerdict(k, record.Text(k), c)
                                : (ContainsFolded(record.Text(k), c) ? Verdict::Met : Verdict::Failed);
        if (v == Verdict::Failed) return false;
        found = true;
        if (v == Verdict::FoundAtOnce) return true;
    }
    return found;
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
    int button = 0, field = 1;
    bool stopped = false;
    core::RunFormDialog(tk, button, field, stopped);
    if (!stopped) {
        conditions = FormFieldTexts(tk);
        for (const std::string& c : conditions)
            if (!IsBlankCondition(c)) status = true;
    }
    tk.window.PopWindow(handle);
}

void FindAddress(AddressBook& book, std::string_view kind, const std::string& addressFilePath,
                 const SearchConditionList& conditions, int32_t count, int32_t& current,
                 bool& found, bool& refind) {
    const int32_t start = refind ? current + 1 : 1;
    found = false;
    refind = false;
    if (count < start) return;
    AddressFile file = AddressFile::Open(book.tk.machine.dos(), addressFilePath);
    for (int32_t first = start; first <= count; first += kScanBlock) {
        const int32_t n = std::min(kScanBlock, count - first + 1);
        std::vector<AddressRecord> block = file.ReadRecords(first, n);
        for (int32_t i = 0; i < n; ++i) {
            book.data.CurrentRecord = std::move(block[static_cast<size_t>(i)]);
            if (MeetsConditions(kind, book.data.CurrentRecord, conditions)) {
                found = true;
                current = first + i;
                return;
            }
        }
    }
}

}  // namespace addressbook
