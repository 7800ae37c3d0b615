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

inline constexpr int16_t ITEM_CHOSEN = 0;
inline constexpr int16_t ITEM_DIARY_MISSING = 1;
inline constexpr int16_t ITEM_DIARY_EMPTY = 2;
inline constexpr int16_t ITEM_CANCELLED = 99;

// The items of every whole record, upper-cased (a to z only) to 20
// characters, sorted and each kept once.
std::vector<std::string> DiaryItemList(std::string_view diaryBytes);

// Lets the user pick an item. item := the chosen item (20 characters,
// capitals, blank-padded); status := ITEM_CHOSEN, ITEM_DIARY_MISSING,
// ITEM_DIARY_EMPTY or ITEM_CANCELLED (item unchanged).
void ChooseDiaryItem(toolkit::Toolkit& tk, const std::string& diaryFilePath, std::string& item,
                     int16_t& status);

}  // namespace diary
