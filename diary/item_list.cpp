// The item list and its chooser.

#include "diary/item_list.h"

#include "core/file_services.h"
#include "core/main_menu.h"
#include "core/sort.h"
#include "diary/diary_file.h"
#include "toolkit/colour_schemes.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {
// Turns the diary's bytes into a sorted list of distinct item names and lets the user pick one.
// ChooseDiaryItem checks and reads the file, has DiaryItemList build the list while a note is on
// the screen, then opens the list box. Its status starts as done and is replaced on each early way
// out, while item is written only by the last statement.
constexpr int kReadingWindow = 1;
constexpr int kListWidth = 19;
constexpr int kStandardListColours = 1;
}  // namespace

std::vector<std::string> DiaryItemList(std::string_view diaryBytes) {
    const int64_t n = WholeRecordCount(diaryBytes.size());
    std::vector<std::string> items;
    items.reserve(static_cast<size_t>(n));
    // Record numbers start at 1. Capitals come before sorting, so that "Work" and "WORK" become
    // equal and end up side by side.
    for (int64_t i = 1; i <= n; ++i)
        items.push_back(UpperCase(DiaryRecord::FromBytes(RecordBytes(diaryBytes, i)).Item));
    core::CombSortKeys20(items, static_cast<int>(items.size()), 1, ITEM_WIDTH);
    std::vector<std::string> list;
    for (const std::string& item : items)
        if (list.empty() || list.back() != item) list.push_back(item);
    return list;
}

void ChooseDiaryItem(toolkit::Toolkit& tk, const std::string& diaryFilePath, std::string& item,
                     int16_t& status) {
    status = core::STATUS_DONE;
    platform::Dos& dos = tk.machine.dos();
    if (core::CountMatchingFiles(dos, diaryFilePath) == 0) {
        status = core::STATUS_FILE_MISSING;
        return;
    }
    const std::string bytes = ReadDiaryFile(dos, diaryFilePath);
    // A file shorter than one record counts as empty too.
    if (WholeRecordCount(bytes.size()) == 0) {
        status = core::STATUS_FILE_EMPTY;
        return;
    }
    tk.window.PushWindow(kReadingWindow, toolkit::Rect{5, 27, 6, 50},
                         toolkit::GetSchemeWhiteOnRed(tk.shared), 15, toolkit::kPlainWindow,
                         toolkit::FrameKind::Single, "");
    tk.window.SetWindowCursor(1, 2);
    tk.window.WriteInWindow(toolkit::TextMode::PlainStay, "Reading Items..");
    std::vector<std::string> list = DiaryItemList(bytes);
    tk.window.PopWindow(kReadingWindow);

    // Padded to the list box's entry length; the substr below cuts the picked entry back to the
    // item's width.
    for (std::string& entry : list) entry.resize(toolkit::kListItemLength, ' ');
    const int chosen =
        tk.boxes.PickFromList(list, static_cast<int>(list.size()), kListWidth, kStandardListColours);
    // Choices count from 1, and 0 means that nothing was picked.
    if (chosen == 0) {
        status = core::STATUS_CANCELLED;
        return;
    }
    item = list[static_cast<size_t>(chosen - 1)].substr(0, ITEM_WIDTH);
}

}  // namespace diary
