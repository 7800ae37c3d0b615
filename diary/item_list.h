#pragma once
// The item list of the menu reports and the printed report: every item name
// that occurs in the diary, in capitals, each once, in byte order; the user
// picks one from a list box.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {
class Toolkit;
}

namespace platform {
class Dos;
}

namespace diary {

// The items of every whole record, upper-cased (a to z only) to 20
// characters, sorted and each kept once.
std::vector<std::string> DiaryItemList(std::string_view diaryBytes);

// Lets the user pick an item. item := the chosen item (20 characters,
// capitals, blank-padded); status := STATUS_DONE, or STATUS_FILE_MISSING,
// STATUS_FILE_EMPTY or STATUS_CANCELLED with the item unchanged.
void ChooseDiaryItem(toolkit::Toolkit& tk, const std::string& diaryFilePath, std::string& item,
                     int16_t& status);

}  // namespace diary
