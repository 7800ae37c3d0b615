// The menu tables: titles and items with their states and access letters,
// the layout on row 1 and in the drop-downs, the drawing of the bar, the
// short-cut key table and the pending menu choice.

#include <algorithm>

#include "toolkit/menu.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

// Keeps the menu records and turns them into screen positions and pending choices. Entries are
// defined first; LayoutMenuBar then gives titles their columns and items their rows, and all
// drawing uses those values, so a new entry or a changed text needs a new layout. State is -1 for
// removed, 0 for disabled, 1 for enabled and, for items only, 2 for checked. Short-cut keys sit in
// HotKeyTable as four-byte entries, newest first, and a match sets the pending choice that
// TakeMenuChoice hands over.
constexpr int kEntryBytes = 4;

std::string Fitted(const std::string& text, size_t width) {
    std::string s = text.substr(0, std::min(text.size(), width));
    s.resize(width, ' ');
    return s;
}

// One character gets a zero byte behind it; what is then not two
// characters long is no key.
std::string NormalisedKey(const std::string& key) {
    // A plain key ends in the zero byte and an extended one begins with it, so a character and an
    // extended key with the same code stay different. An empty result tells the callers that there
    // is no key to store or match.
    std::string k = key;
    if (k.size() == 1) k += '\0';
    if (k.size() != 2) k.clear();
    return k;
}

uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

// The low byte comes first: bytes 3 and 2 give 2 * 256 + 3 = 515, which stands for menu 2, item 3.
int EntryNumber(const std::string& table, int entry) {
    size_t at = size_t(entry) * kEntryBytes;
    return Byte(table, at) | Byte(table, at + 1) << 8;
}

bool EntryEmpty(const std::string& table, int entry) {
    return table.compare(size_t(entry) * kEntryBytes, kEntryBytes, std::string(kEntryBytes, '\0')) ==
           0;
}

}  // namespace

bool Menu::IsSeparator(const MenuItemRecord& it) { return Trimmed(it.Text) == "-"; }

int Menu::MenuAtColumn(int column) const {
    if (column < 1 || column > 80) return 0;
    return Byte(BarColumnMap, size_t(column - 1) * 2) | Byte(BarColumnMap, size_t(column - 1) * 2 + 1) << 8;
}

void Menu::ResetMenuTables() {
    for (auto& t : MenuTitleTable) t = MenuTitleRecord{};
    for (auto& items : MenuItemTable)
        for (auto& it : items) it = MenuItemRecord{};
    tk_.mouse.ResetMouse();
    AltTracking = true;
    HotKeyTable.assign(4 * kHotKeyCount, '\0');
    MenuBarActive = true;
    MenuColours = {0, 7, 15, 8, 7, 0, 15};
}

int Menu::DefineMenuEntry(int menu, int item, int state, const std::string& text, int accessPos) {
    // The clamped position is returned even when the entry is refused. A value below 1 passes
    // through and means no access letter.
    if (accessPos > int(text.size())) accessPos = int(text.size());
    if (menu < 1 || menu > kMenuCount || item < 0 || item > kMenuItemCount) return accessPos;
    if (item == 0) {
        if (state < -1 || state > 1) {
            tk_.machine.tone(kToneBadTitleState, kRefusalToneTicks);
            return accessPos;
        }
        MenuTitleRecord& t = MenuTitleTable[menu];
        t.Text = Fitted(text, kMenuTitleWidth);
        t.State = int16_t(state);
        t.AccessKeyPos = int16_t(accessPos);
    } else {
        if (state < -1 || state > 2) {
            tk_.machine.tone(kToneBadItemState, kRefusalToneTicks);
            return accessPos;
        }
        MenuItemRecord& it = MenuItemTable[menu][item];
        it.Text = Fitted(text, kMenuItemWidth);
        it.State = int16_t(state);
        it.AccessKeyPos = int16_t(accessPos);
    }
    return accessPos;
}

void Menu::ChangeMenuEntryState(int menu, int item, int state) {
    // Callers pass menus 1..10 and items 0..20; anything else is left alone.
    if (menu < 1 || menu > kMenuCount || item < 0 || item > kMenuItemCount) return;
    if (item == 0) {
        MenuTitleRecord& t = MenuTitleTable[menu];
        // State -1 can be neither set nor left here, because adding or removing an entry changes
        // the places that LayoutMenuBar assigns; that takes DefineMenuEntry and a new layout.
        if (state < 0 || state > 1 || t.State == -1) {
            tk_.machine.tone(kToneBadTitleChange, kRefusalToneTicks);
            return;
        }
        t.State = int16_t(state);
    } else {
        MenuItemRecord& it = MenuItemTable[menu][item];
        if (state < 0 || state > 2 || it.State == -1) {
            tk_.machine.tone(kToneBadItemChange, kRefusalToneTicks);
            return;
        }
        it.State = int16_t(state);
    }
}

void Menu::FlipItemCheckMark(int menu, int item) {
    if (menu < 1 || menu > kMenuCount || item < 0 || item > kMenuItemCount) return;
    MenuItemRecord& it = MenuItemTable[menu][item];
    if (item == 0 || (it.State != 1 && it.State != 2)) {
        tk_.machine.tone(kToneBadCheckFlip, kRefusalToneTicks);
        return;
    }
    it.State = it.State == 1 ? 2 : 1;
}

void Menu::SetMenuColours(int normalFore, int normalBack, int accessFore, int disabledFore,
                          int selectFore, int selectBack, int selectAccessFore) {
    MenuColours = {int16_t(normalFore), int16_t(normalBack), int16_t(accessFore),
                   int16_t(disabledFore), int16_t(selectFore), int16_t(selectBack),
                   int16_t(selectAccessFore)};
}

void Menu::LayoutMenuBar() {
    BarColumnMap.assign(160, '\0');
    // A title takes its trimmed length plus a blank on each side: from column 2, a name of four
    // letters covers columns 2 to 7 and the next title starts at 8.
    int freeColumn = 2;
    for (int m = 1; m <= kMenuCount; ++m) {
        MenuTitleRecord& t = MenuTitleTable[m];
        int n = int(Trimmed(t.Text).size());
        if (t.State == -1 || n == 0) {
            t.BottomRow = t.DropRight = t.DropLeft = t.BarRight = t.BarLeft = t.WidestItem = 0;
            t.State = -1;
            continue;
        }
        t.BarLeft = int16_t(freeColumn);
        t.BarRight = int16_t(freeColumn + n + 1);
        t.DropLeft = int16_t(freeColumn - 1);
        if (t.BarRight > 80) {
            tk_.machine.beep();
            tk_.console.Print(kMenuBarTooLongText);
            throw MenuBarTooLong();
        }
        for (int c = t.BarLeft; c <= t.BarRight; ++c) {
            BarColumnMap[size_t(c - 1) * 2] = char(m);
            BarColumnMap[size_t(c - 1) * 2 + 1] = '\0';
        }
        freeColumn += n + 2;

        auto& items = MenuItemTable[m];
        for (int k = 1; k <= kMenuItemCount; ++k) items[k].RowItem = 0;
        int row = 3;
        int widest = 0;
        for (int i = 1; i <= kMenuItemCount; ++i) {
            if (items[i].State == -1) continue;
            items[i].Row = int16_t(row);
            // RowItem belongs to the screen row, not to the item whose record holds it. With item
            // 2 removed, items 1 and 3 get rows 3 and 4, and slot 4 - 2 = 2 holds 3, which is what
            // the mouse look-up reads.
            items[row - 2].RowItem = int16_t(i);
            widest = std::max(widest, int(Trimmed(items[i].Text).size()));
            ++row;
        }
        t.WidestItem = int16_t(widest);
        if (row == 3) {
            t.State = 0;
        } else {
            t.DropRight = int16_t(t.DropLeft + widest + 3);
            if (t.DropRight > 78) {
                // Column 78 leaves two columns for the shadow. DropLeft 70 with a widest text of
                // 12 gives 85, so both edges move 7 to the left, to 63 and 78.
                int excess = t.DropRight - 78;
                t.DropRight = int16_t(t.DropRight - excess);
                t.DropLeft = int16_t(t.DropLeft - excess);
            }
        }
        // After three items row is 6: the bottom border goes there and the shadow on BottomRow,
        // which is 7.
        t.BottomRow = int16_t(row + 1);
    }
}

int Menu::Attr(int fore, int back) const { return (back * 16 + fore) & 0xFF; }

void Menu::RedrawMenuBar() {
    PointerHidden hidden(tk_.mouse);
    int normal = Attr(MenuColours[kNormalFore], MenuColours[kNormalBack]);
    int disabled = Attr(MenuColours[kDisabledFore], MenuColours[kNormalBack]);
    tk_.screen.WriteScreenText(1, 1, std::string(80, ' '), normal);
    for (int m = 1; m <= kMenuCount; ++m) {
        const MenuTitleRecord& t = MenuTitleTable[m];
        if (t.BarLeft < 1 || (t.State != 0 && t.State != 1)) continue;
        tk_.screen.WriteScreenText(1, t.BarLeft + 1, Trimmed(t.Text), t.State == 1 ? normal : disabled);
    }
}

std::string Menu::AddHotKey(int menu, int item, const std::string& key) {
    std::string k = NormalisedKey(key);
    RemoveHotKey(menu, item);
    if (k.empty()) return k;
    int number = (menu * 256 + item) & 0xFFFF;
    std::string entry{char(number & 0xFF), char(number >> 8), k[0], k[1]};
    // The new entry goes in front and the table is cut to its fixed length, so a full table loses
    // its oldest entry. When two items share a key, MatchHotKey meets the newer one first.
    HotKeyTable = (entry + HotKeyTable).substr(0, 4 * kHotKeyCount);
    return k;
}

void Menu::RemoveHotKey(int menu, int item) {
    int number = (menu * 256 + item) & 0xFFFF;
    for (int e = 0; e < kHotKeyCount; ++e) {
        if (EntryEmpty(HotKeyTable, e)) return;
        if (EntryNumber(HotKeyTable, e) == number) {
            HotKeyTable.erase(size_t(e) * kEntryBytes, kEntryBytes);
            // Refilling the end keeps the table's length, and the closed gap keeps the used
            // entries together, which the searches need because they stop at the first empty one.
            HotKeyTable.append(kEntryBytes, '\0');
            return;
        }
    }
}

void Menu::MatchHotKey(const std::string& key) {
    if (!MenuBarActive) return;
    std::string k = NormalisedKey(key);
    if (k.empty()) return;
    for (int e = 0; e < kHotKeyCount; ++e) {
        if (EntryEmpty(HotKeyTable, e)) return;
        if (HotKeyTable.compare(size_t(e) * kEntryBytes + 2, 2, k) != 0) continue;
        int number = EntryNumber(HotKeyTable, e);
        int menu = number >> 8, item = number & 0xFF;
        if (menu >= 1 && menu <= kMenuCount && item >= 1 && item <= kMenuItemCount) {
            int state = MenuItemTable[menu][item].State;
            // A disabled or removed item leaves the pending choice as it was, and the search still
            // ends at this first match.
            if (state == 1 || state == 2) PendingMenuChoice = {int16_t(menu), int16_t(item)};
        }
        return;
    }
}

int Menu::TakeMenuChoice(int action) {
    switch (action) {
        case 0:
            // Action 0 moves the pending choice to the current one and returns its menu, so it has
            // to come before action 1, which reads the item from there. Action 2 only tells
            // whether a choice is waiting.
            CurrentMenuChoice = PendingMenuChoice;
            PendingMenuChoice = {};
            return CurrentMenuChoice.menu;
        case 1:
            return CurrentMenuChoice.item;
        case 2:
            return PendingMenuChoice.menu != 0 && PendingMenuChoice.item != 0 ? -1 : 0;
        default:
            return 0;
    }
}

}  // namespace toolkit
