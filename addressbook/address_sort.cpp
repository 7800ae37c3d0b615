// The address sort with its spinner window.

#include "addressbook/address_sort.h"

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

std::string SpinnerText(int64_t comparison) {
    return std::string(1, kSpinner[static_cast<size_t>((comparison - 1) % 4 + 4) % 4]);
}

std::string SortKey(const AddressRecord& record, const core::FieldOrderList& fieldOrder,
                    int16_t count) {
    std::string key;
    for (int16_t rank = 1; rank <= count; ++rank)
        for (int k = 1; k <= ADDRESS_FIELD_COUNT; ++k)
            if (fieldOrder[static_cast<size_t>(k - 1)] == rank) key += toolkit::Trimmed(record.Text(k));
    return UpperCase(key);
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

    // The file stays held from the first read to the replacement.
    std::vector<AddressRecord> records = file.ReadRecords(1, n);
    std::vector<std::string> keys;
    keys.reserve(records.size());
    for (const AddressRecord& r : records) keys.push_back(SortKey(r, fieldOrder, count));
    const toolkit::WindowRecord* w = tk.window.TopWindow();
    const int spinnerRow = w->Top + 4, spinnerColumn = w->Left + 16;
    const int attribute = core::MakeAttribute(w->TextFore, w->TextBack);
    int64_t comparisons = 0;
    core::CombSort(
        static_cast<int>(n),
        [&](int i, int j) {
            tk.screen.WriteScreenText(spinnerRow, spinnerColumn, SpinnerText(++comparisons), attribute);
            return keys[static_cast<size_t>(i)] > keys[static_cast<size_t>(j)];
        },
        [&](int i, int j) {
            std::swap(records[static_cast<size_t>(i)], records[static_cast<size_t>(j)]);
            std::swap(keys[static_cast<size_t>(i)], keys[static_cast<size_t>(j)]);
        });
    {
        std::string bytes;
        bytes.reserve(records.size() * ADDRESS_RECORD_LENGTH);
        for (const AddressRecord& r : records) bytes += r.ToBytes();
        platform::Replacement sorted(dos, addressFilePath);
        sorted.write(bytes);
        sorted.commit();
    }
    file.Close();
    WriteAt(tk, 5, 15, "Ready!");
    core::WaitTicks(tk.machine, 18);
    tk.window.PopWindow(handle);
}

}  // namespace addressbook
