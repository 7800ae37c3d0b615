#pragma once
// The one comb sort of the program and the blank padding of fixed-width texts.
//
// Every sort: gap := n; before each pass gap := floor(gap / COMB_SHRINK), at
// least 1; a pass exchanges elements i and i + gap whenever the key of i is
// greater (byte order, no case folding); passes repeat until a pass at gap 1
// exchanges nothing. Ascending and not stable.

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace core {

class ProgressPicture;

inline constexpr float COMB_SHRINK = 1.3f;

// The gap of the next pass: floor(gap / COMB_SHRINK) in single precision, at least 1.
int ShrinkCombGap(int gap);

// The comb sort over positions 0 .. n-1, for data held anywhere (a table in
// memory, records in a file):
//   keyGreater(i, j) -> bool   the key at position i is greater than the one at j
//   exchange(i, j)             exchanges the whole elements at i and j
//   afterPass(gap, swaps)      called once after every pass, the last one too
// An n of 0 or 1 makes one empty pass.
template <class KeyGreater, class Exchange, class AfterPass>
void CombSort(int n, KeyGreater&& keyGreater, Exchange&& exchange, AfterPass&& afterPass) {
    int gap = n;
    int swaps = 0;
    do {
        gap = ShrinkCombGap(gap);
        swaps = 0;
        for (int i = 0; i + gap < n; ++i) {
            if (keyGreater(i, i + gap)) {
                exchange(i, i + gap);
                ++swaps;
            }
        }
        afterPass(gap, swaps);
    } while (swaps > 0 || gap > 1);
}

template <class KeyGreater, class Exchange>
void CombSort(int n, KeyGreater&& keyGreater, Exchange&& exchange) {
    CombSort(n, keyGreater, exchange, [](int, int) {});
}

// Characters start .. start + length - 1 (1-based) of a text, as far as it has them.
std::string_view KeyText(std::string_view text, int start, int length);

// Comb-sorts the first n elements of a table in memory on the byte strings
// that keyOf gives for them (std::string_view or anything that converts to
// it), exchanging whole elements. n is cut to the table's size.
template <class T, class KeyOf, class AfterPass>
void CombSortByKey(std::span<T> items, int n, KeyOf&& keyOf, AfterPass&& afterPass) {
    n = std::clamp(n, 0, static_cast<int>(items.size()));
    CombSort(
        n,
        [&](int i, int j) {
            return std::string_view(keyOf(items[i])) > std::string_view(keyOf(items[j]));
        },
        [&](int i, int j) { std::swap(items[i], items[j]); }, afterPass);
}

template <class T, class KeyOf>
void CombSortByKey(std::span<T> items, int n, KeyOf&& keyOf) {
    CombSortByKey(items, n, keyOf, [](int, int) {});
}

// The diary's item names (20-character texts): elements 1 .. n, that is
// items[0] .. items[n-1], on characters start .. start + length - 1.
void CombSortKeys20(std::span<std::string> items, int n, int start, int length);

// Today's alarms: entries 1 .. n (entries[0] .. entries[n-1]) on their first
// five characters, the alarm time "hh:mm"; whole entries are exchanged.
// textOf gives an entry's 35-byte text for an entry type of the caller's.
template <class Entry, class TextOf>
void CombSortAlarmEntries(int n, std::span<Entry> entries, TextOf&& textOf) {
    // The key is copied out, so textOf may give its text by value.
    CombSortByKey(entries, n,
                  [&](const Entry& e) { return std::string(KeyText(textOf(e), 1, 5)); });
}
void CombSortAlarmEntries(int n, std::span<std::string> entries);

// The whole diary in memory (63-byte record texts): records 1 .. n
// (records[0] .. records[n-1]) on characters start .. start + length - 1.
// It first saves screen rows 22 to 24 in the picture and starts the cyclist
// afresh, and moves it one column after every pass. The caller puts the rows
// back (picture.RestoreRows()) when it is done with the sorted records.
void CombSortDiary(std::span<std::string> records, int n, int start, int length,
                   ProgressPicture& picture);

// The text followed by blanks up to the width; a text as long as the width or
// longer comes back unchanged, never cut.
std::string PadRight(std::string_view text, int width);

}  // namespace core
