// The comb sort's gap rule, the core's three sorts and blank padding.

#include "core/sort.h"

#include <cmath>

#include "core/progress_picture.h"

namespace core {

int ShrinkCombGap(int gap) {
    // Single precision, as COMB_SHRINK is held; for every gap below about
    // 1.3 million this is floor(10 * gap / 13).
    const float shrunk = std::floor(static_cast<float>(gap) / COMB_SHRINK);
    return shrunk < 1.0f ? 1 : static_cast<int>(shrunk);
}

std::string_view KeyText(std::string_view text, int start, int length) {
    if (start < 1) start = 1;
    if (length <= 0 || static_cast<size_t>(start) > text.size()) return {};
    return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(length));
}

void CombSortKeys20(std::span<std::string> items, int n, int start, int length) {
    CombSortByKey(items, n, [&](const std::string& s) { return KeyText(s, start, length); });
}

void CombSortAlarmEntries(int n, std::span<std::string> entries) {
    CombSortAlarmEntries(n, entries, [](const std::string& e) -> const std::string& { return e; });
}

void CombSortDiary(std::span<std::string> records, int n, int start, int length,
                   ProgressPicture& picture) {
    picture.Begin();
    CombSortByKey(
        records, n, [&](const std::string& s) { return KeyText(s, start, length); },
        [&](int, int) { picture.Advance(); });
}

std::string PadRight(std::string_view text, int width) {
    std::string result(text);
    if (width > 0 && result.size() < static_cast<size_t>(width)) {
        result.append(static_cast<size_t>(width) - result.size(), ' ');
    }
    return result;
}

}  // namespace core
