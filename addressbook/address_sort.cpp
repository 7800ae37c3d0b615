// The address sort with its spinner window.

#include "addressbook/address_sort.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "addressbook/address_book.h"
#include "addressbook/address_file.h"
#include "addressbook/address_screen.h"
#include "core/device_services.h"
#include "core/file_services.h"
#include "core/main_menu.h"
#include "core/message_box.h"
#include "core/sort.h"
#include "platform/file.h"
#include "toolkit/toolkit.h"

namespace addressbook {

namespace {

// The spinner's four turns: \ | / and the horizontal line.
constexpr char kSpinner[] = {'\\', '|', '/', '\xC4'};

}  // namespace

// Comparisons 1 and 5 both show the backslash. Adding 4 before the second remainder keeps the
// index in range for 0 and negative values as well.
std::string SpinnerText(int64_t comparison) {
    return std::string(1, kSpinner[static_cast<size_t>((comparison - 1) % 4 + 4) % 4]);
}

namespace {

// The key of a record (its bytes) added to `into`.
void AppendSortKey(std::string& into, std::string_view record, const std::vector<int>& fields) {
    const size_t start = into.size();
    for (int k : fields) into.append(toolkit::TrimmedView(FieldBytes(record, k)));
    for (size_t i = start; i < into.size(); ++i)
        if (into[i] >= 'a' && into[i] <= 'z') into[i] = static_cast<char>(into[i] - 'a' + 'A');
}

// The keys of all entries end to end in one text, and the entries as the
// sort moves them: which key each holds, with the key's first eight bytes
// as a number that orders as the bytes do, so that most comparisons need
// no look at the text.
class SortKeys {
public:
    struct Entry {
        uint64_t prefix;
        uint32_t key;  // the entry's number in the file, from 0
    };

    void Add(std::string_view record, const std::vector<int>& fields) {
        const size_t start = text_.size();
        AppendSortKey(text_, record, fields);
        uint64_t prefix = 0;
        for (size_t i = 0; i < 8; ++i)
            prefix = prefix << 8 |
                     (start + i < text_.size() ? static_cast<uint8_t>(text_[start + i]) : 0u);
        entries.push_back({prefix, static_cast<uint32_t>(ends_.size())});
        ends_.push_back(static_cast<uint32_t>(text_.size()));
    }
    // Whether the key of entry a is greater than that of entry b, byte by
    // byte, a key that is the start of a longer one the smaller.
    bool Greater(const Entry& a, const Entry& b) const {
        if (a.prefix != b.prefix) return a.prefix > b.prefix;
        return Key(a.key) > Key(b.key);
    }
    std::vector<Entry> entries;

private:
    std::string_view Key(uint32_t i) const {
        const uint32_t start = i == 0 ? 0 : ends_[i - 1];
        return std::string_view(text_).substr(start, ends_[i] - start);
    }
    std::string text_;
    std::vector<uint32_t> ends_;
};

// Comparisons between two writes of the spinner. The screen reaches the
// terminal only when the program next waits, so a turn in between is never
// seen; the spinner is written as it stands every so often and at the end.
constexpr int64_t kSpinnerStride = 4096;

// Records gathered into the new file per pass over the old one: 2.7 MB.
constexpr int32_t kGatherRecords = 8192;

}  // namespace

std::string SortKey(const AddressRecord& record, const core::FieldOrderList& fieldOrder,
                    int16_t count) {
    std::string key;
    AppendSortKey(key, record.ToBytes(), FieldsInRankOrder(fieldOrder, count));
    return key;
}

void SortAddressFile(AddressBook& book, const std::string& addressFilePath,
                     const core::FieldOrderList& fieldOrder, int16_t count, int16_t,
                     int16_t& status) {
    toolkit::Toolkit& tk = book.tk;
    const toolkit::PointerHidden hidden(tk.mouse);
    book.data.SearchConditions.fill(std::string());
    status = core::STATUS_DONE;
    platform::Dos& dos = tk.machine.dos();
    if (core::CountMatchingFiles(dos, addressFilePath) == 0) {
        status = core::STATUS_FILE_EMPTY;
        return;
    }
    AddressFile file = AddressFile::Open(dos, addressFilePath);
    const int32_t n = file.Count();
    if (n <= 1) {
        status = core::STATUS_FILE_EMPTY;
        return;
    }
    const int handle = tk.window.FindFreeWindowHandle();
    tk.window.PushWindow(handle, toolkit::Rect{10, 24, 15, 56}, core::GetSchemeWhiteOnRed(tk.shared),
                         15, toolkit::kPlainWindow, toolkit::FrameKind::Single, "");
    WriteAt(tk, 3, 2, "Sorting and reorganizing file ");

    // The file stays held from the first read to the replacement. Only the
    // keys are sorted in memory; the records are then gathered from the
    // file in their new order.
    SortKeys keys;
    keys.entries.reserve(static_cast<size_t>(n));
    {
        const std::vector<int> fields = FieldsInRankOrder(fieldOrder, count);
        AddressRecordReader records(file, n);
        for (int32_t r = 1; r <= n; ++r) keys.Add(records.Record(r), fields);
    }
    const toolkit::WindowRecord* w = tk.window.TopWindow();
    const int spinnerRow = w->Top + 4, spinnerColumn = w->Left + 16;
    const int attribute = core::MakeAttribute(w->TextFore, w->TextBack);
    int64_t comparisons = 0;
    std::vector<SortKeys::Entry>& entries = keys.entries;
    core::CombSort(
        static_cast<int>(n),
        [&](int i, int j) {
            if (++comparisons % kSpinnerStride == 0)
                tk.screen.WriteScreenText(spinnerRow, spinnerColumn, SpinnerText(comparisons),
                                          attribute);
            return keys.Greater(entries[static_cast<size_t>(i)], entries[static_cast<size_t>(j)]);
        },
        [&](int i, int j) { std::swap(entries[static_cast<size_t>(i)], entries[static_cast<size_t>(j)]); });
    if (comparisons > 0)
        tk.screen.WriteScreenText(spinnerRow, spinnerColumn, SpinnerText(comparisons), attribute);
    {
        // Where each record of the old file goes in the new one.
        std::vector<int32_t> place(static_cast<size_t>(n));
        for (size_t p = 0; p < entries.size(); ++p) place[entries[p].key] = static_cast<int32_t>(p);
        std::vector<SortKeys::Entry>().swap(entries);
        constexpr size_t len = ADDRESS_RECORD_LENGTH;
        platform::Replacement sorted(dos, addressFilePath);
        std::string gathered;
        for (int32_t from = 0; from < n; from += kGatherRecords) {
            const int32_t to = std::min(n, from + kGatherRecords);
            gathered.assign(static_cast<size_t>(to - from) * len, '\0');
            AddressRecordReader records(file, n);
            for (int32_t r = 1; r <= n; ++r) {
                const int32_t p = place[static_cast<size_t>(r - 1)];
                if (p < from || p >= to) continue;
                const std::string_view bytes = records.Record(r);
                std::copy(bytes.begin(), bytes.end(),
                          gathered.begin() + static_cast<ptrdiff_t>(size_t(p - from) * len));
            }
            sorted.write(gathered);
        }
        sorted.commit();
    }
    file.Close();
    WriteAt(tk, 5, 15, "Ready!");
    core::WaitTicks(tk.machine, 18);
    tk.window.PopWindow(handle);
}

}  // namespace addressbook
