// The live menu bar: keyboard navigation with access letters and arrows,
// mouse dragging over the titles and the drop-downs, and the program's key
// reader that applies the short-cut keys and enters the bar.

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "platform/keyboard.h"
#include "toolkit/desktop_clock.h"
#include "toolkit/menu.h"
#include "toolkit/toolkit.h"

namespace toolkit {

namespace {

// Runs the menu bar by polling, from inside the program's key reads. ReadKeyWithMenu tries the
// short-cut keys first; then Alt or a press on row 1 enters RunBar, which keeps the state of the
// run in one BarRun. In keyboard mode each turn highlights the selection, waits for an action,
// takes the highlight off and carries the action out; in mouse mode PassInMouseMode handles one
// reading a turn. A choice is left in PendingMenuChoice for TakeMenuChoice to collect, and the bar
// closes its drop-down before it returns.
constexpr int kAltBit = 3;

// The text is empty for no key, one character for a plain key, and a zero byte with the scan code
// for an extended one. IsExtended and MatchHotKey rely on this form.
std::string KeyText(const std::optional<platform::DosKey>& k) {
    if (!k) return {};
    if (k->extended()) return std::string{'\0', char(k->scan)};
    return std::string(1, char(k->ch));
}

bool IsExtended(const std::string& key, uint8_t scan) {
    return key.size() == 2 && key[0] == '\0' && uint8_t(key[1]) == scan;
}

char Upper(char c) { return char(std::toupper(static_cast<unsigned char>(c))); }

}  // namespace

// The state of one run of the bar.
struct Menu::BarRun {
    int menu = 0;  // the current menu, 0 for none
    int item = 0;  // the current item, 0 for the title on the bar
    bool mouseMode = false;
    bool dropOpen = false;
    bool lettersShown = false;  // the bar's access letters in their colour
    bool done = false;
    // Starts false, so the Alt press that entered the bar does not count as a fresh one: its
    // release finds altAlone still false and the bar stays open. The next press follows a pass
    // with Alt up and sets altAlone, and its release gives AltReleased.
    bool altWasUp = false;  // Alt was up on the previous key pass
    bool altAlone = false;  // Alt went down with no key since
    // The press that started mouse mode, judged before the next reading
    // (the driver hands over one change per reading, so a quick click's
    // release may come with the very next one).
    bool haveReading = false;
    int readRow = 0, readColumn = 0;
    std::array<std::string, kMenuCount + 1> saved;  // the screen under each drop-down
};

// ---- Look-ups ----

int Menu::AccessLetter(const std::string& text, int pos, int limit) {
    // pos counts from 1, and a result of 0 means no letter. The records hold text padded with
    // blanks, so callers pass the trimmed or drawn length as limit to keep a position in the
    // padding from counting.
    if (pos < 1 || pos > limit || pos > int(text.size())) return 0;
    return static_cast<unsigned char>(text[size_t(pos - 1)]);
}

// Disabled items with State 0 count as usable, so the selection can rest on them; Enter then beeps
// instead of choosing.
bool Menu::ItemUsable(int menu, int item) const {
    const MenuItemRecord& it = MenuItemTable[menu][item];
    return it.State != -1 && !IsSeparator(it);
}

// The next usable item from `from` in direction `step`, wrapping over the
// twenty slots (`from` itself last); 0 when the menu has none.
int Menu::NextUsableItem(int menu, int from, int step) const {
    for (int k = 1; k <= kMenuItemCount; ++k) {
        // The second remainder keeps the slot in range when step is -1, as a C++ remainder can be
        // negative. With twenty slots, going back from 1 gives -1, then 19, then item 20. Going
        // forward from 0 gives item 1, which is how callers ask for the first usable item.
        int i = ((from - 1 + step * k) % kMenuItemCount + kMenuItemCount) % kMenuItemCount + 1;
        if (ItemUsable(menu, i)) return i;
    }
    return 0;
}

int Menu::NextEnabledTitle(int from, int step) const {
    for (int k = 1; k <= kMenuCount; ++k) {
        int m = ((from - 1 + step * k) % kMenuCount + kMenuCount) % kMenuCount + 1;
        if (MenuTitleTable[m].State == 1) return m;
    }
    return 0;
}

// The text width of a menu's drop-down.
int Menu::DropWidth(int menu) const {
    int w = MenuTitleTable[menu].WidestItem;
    return w == 0 ? 6 : w;
}

// ---- Drawing ----

void Menu::DrawTitle(int menu, bool highlighted, bool withLetter) {
    const MenuTitleRecord& t = MenuTitleTable[menu];
    if (t.BarLeft < 1) return;
    std::string name = Trimmed(t.Text);
    const auto& c = MenuColours;
    int attr = highlighted ? Attr(c[kSelectFore], c[kSelectBack])
                           : Attr(t.State == 1 ? c[kNormalFore] : c[kDisabledFore], c[kNormalBack]);
    PointerHidden hidden(tk_.mouse);
    tk_.screen.WriteScreenText(1, t.BarLeft, " " + name + " ", attr);
    int letter = AccessLetter(t.Text, t.AccessKeyPos, int(name.size()));
    if (!withLetter || letter == 0 || (!highlighted && t.State != 1)) return;
    int letterAttr = highlighted ? Attr(c[kSelectAccessFore], c[kSelectBack])
                                 : Attr(c[kAccessFore], c[kNormalBack]);
    // The name starts one column after BarLeft, behind the leading blank, so the 1-based letter
    // position is simply added: BarLeft 2 and position 1 give column 3.
    tk_.screen.WriteScreenText(1, t.BarLeft + t.AccessKeyPos, std::string(1, char(letter)), letterAttr);
}

void Menu::ShowBarLetters(bool inColour) {
    const auto& c = MenuColours;
    int attr = inColour ? Attr(c[kAccessFore], c[kNormalBack]) : Attr(c[kNormalFore], c[kNormalBack]);
    PointerHidden hidden(tk_.mouse);
    for (int m = 1; m <= kMenuCount; ++m) {
        const MenuTitleRecord& t = MenuTitleTable[m];
        int letter = AccessLetter(t.Text, t.AccessKeyPos, int(Trimmed(t.Text).size()));
        if (t.State != 1 || t.BarLeft < 1 || letter == 0) continue;
        tk_.screen.WriteScreenText(1, t.BarLeft + t.AccessKeyPos, std::string(1, char(letter)), attr);
    }
}

void Menu::DrawItem(int menu, int item, bool highlighted) {
    if (item < 1) return;
    const MenuTitleRecord& t = MenuTitleTable[menu];
    const MenuItemRecord& it = MenuItemTable[menu][item];
    if (it.State == -1 || IsSeparator(it) || it.Row < 3 || it.Row >= t.BottomRow - 1) return;
    const auto& c = MenuColours;
    int w = DropWidth(menu);
    std::string body = it.Text.substr(0, std::min<size_t>(size_t(w), it.Text.size()));
    body.resize(size_t(w), ' ');
    // Check column, text and trailing blank fill the w + 2 columns between the borders, so
    // redrawing an item replaces its whole old highlight.
    std::string text = std::string(1, it.State == 2 ? kCheckMarkChar : ' ') + body + " ";
    int attr = highlighted ? Attr(c[kSelectFore], c[kSelectBack])
                           : Attr(it.State <= 0 ? c[kDisabledFore] : c[kNormalFore], c[kNormalBack]);
    PointerHidden hidden(tk_.mouse);
    tk_.screen.WriteScreenText(it.Row, t.DropLeft + 1, text, attr);
    int letter = AccessLetter(it.Text, it.AccessKeyPos, w);
    if (it.State <= 0 || letter == 0) return;
    int letterAttr = highlighted ? Attr(c[kSelectAccessFore], c[kSelectBack])
                                 : Attr(c[kAccessFore], c[kNormalBack]);
    tk_.screen.WriteScreenText(it.Row, t.DropLeft + 1 + it.AccessKeyPos, std::string(1, char(letter)),
                               letterAttr);
}

// The current selection in keyboard mode: an item, or the title on the bar.
void Menu::DrawSelection(BarRun& run, bool highlighted) {
    if (run.menu == 0) return;
    // A title whose drop-down is open keeps its highlight even when asked to lose it; just the
    // access letter changes. With the drop-down closed, lettersShown decides whether the letter
    // stays coloured.
    if (run.item > 0)
        DrawItem(run.menu, run.item, highlighted);
    else if (run.dropOpen)
        DrawTitle(run.menu, true, highlighted);
    else
        DrawTitle(run.menu, highlighted, highlighted || run.lettersShown);
}

bool Menu::OpenDropDown(BarRun& run, int menu) {
    MenuTitleRecord& t = MenuTitleTable[menu];
    if (t.State != 1 || t.BarLeft < 1 || t.BottomRow < 4) return false;
    int w = DropWidth(menu);
    // The saved area runs to DropRight + 2 and must hold the box and its
    // shadow; a drop-down that would pass column 80 moves left.
    int right = std::max({int(t.DropRight), t.DropLeft + 15, t.DropLeft + w + 3});
    if (right > 78) {
        // A right edge of 83 moves DropLeft 5 columns to the left and makes right 78, so the saved
        // area ends at column 80. Both values go back into the table, so opening the menu again
        // does not shift it further.
        t.DropLeft = int16_t(t.DropLeft - (right - 78));
        right = 78;
    }
    t.DropRight = int16_t(right);
    // Each menu is saved once in a run, before its title is highlighted and the box drawn, and
    // later openings reuse that copy. Row 1 is part of the area, so the bar's look at that moment
    // comes back with it.
    if (run.saved[menu].empty())
        tk_.general.SaveScreenArea(1, t.DropLeft, t.BottomRow, t.DropRight + 2, run.saved[menu]);

    const auto& c = MenuColours;
    int normal = Attr(c[kNormalFore], c[kNormalBack]);
    std::string line(size_t(w + 2), char(196));
    DrawTitle(menu, true, false);
    PointerHidden hidden(tk_.mouse);
    auto& scr = tk_.screen;
    scr.WriteScreenText(2, t.DropLeft, char(218) + line + char(191), normal);
    const int borderRow = t.BottomRow - 1;
    for (int i = 1; i <= kMenuItemCount; ++i) {
        const MenuItemRecord& it = MenuItemTable[menu][i];
        if (it.State == -1 || it.Row < 3 || it.Row >= borderRow) continue;
        if (IsSeparator(it)) {
            scr.WriteScreenText(it.Row, t.DropLeft, char(195) + line + char(180), normal);
            continue;
        }
        scr.WriteScreenText(it.Row, t.DropLeft, std::string(1, char(179)), normal);
        scr.WriteScreenText(it.Row, t.DropLeft + w + 3, std::string(1, char(179)), normal);
        DrawItem(menu, i, false);
    }
    scr.WriteScreenText(borderRow, t.DropLeft, char(192) + line + char(217), normal);
    // Only attributes change here, so the text under the shadow stays on the screen in dark grey
    // on black. The shadow ends at DropLeft + w + 5, which is within the saved area.
    scr.PaintScreenAttribute(3, t.DropLeft + w + 4, borderRow, t.DropLeft + w + 5, 0x08);
    scr.PaintScreenAttribute(t.BottomRow, t.DropLeft + 2, t.BottomRow, t.DropLeft + w + 5, 0x08);
    // CloseDropDown finds the saved area through run.menu, so an open drop-down must be closed
    // before another menu becomes the current one.
    run.menu = menu;
    run.dropOpen = true;
    return true;
}

void Menu::CloseDropDown(BarRun& run) {
    if (!run.dropOpen) return;
    run.dropOpen = false;
    const std::string& saved = run.saved[run.menu];
    if (saved.empty()) return;  // never saved: nothing to put back
    {
        PointerHidden hidden(tk_.mouse);
        tk_.general.RestoreScreenArea(1, MenuTitleTable[run.menu].DropLeft, saved);
    }
    // The restored row 1 may show the letters in the colour they had when the area was saved, so
    // they are painted again for the present state.
    ShowBarLetters(run.lettersShown);
}

// ---- Desktop clock ----

void Menu::WriteDesktopClock() {
    const SharedValues& v = tk_.shared;
    if (v.ClockSuppressed) return;
    const ClockPlace place = DesktopClockPlace(v.ColourScreen != 0, v.ResidentAlarmPresent);
    PointerHidden hidden(tk_.mouse);
    tk_.screen.WriteScreenText(place.row, place.column, ClockText(tk_.machine.clock().getTime()),
                               place.attribute);
}

// ---- Key reading ----

std::string Menu::ReadKeyWithMenu() {
    WriteDesktopClock();
    std::string key = KeyText(tk_.machine.readKeyNoWait());
    MatchHotKey(key);
    // A short-cut returns here, before the bar can be entered. The choice is only looked at, not
    // consumed, so further calls return "menu" until TakeMenuChoice(0) is called. Four characters
    // cannot be mistaken for a key text, which has at most two.
    if (TakeMenuChoice(2)) return "menu";
    PollMenuTrigger();
    if (TakeMenuChoice(2)) return "menu";
    return key;
}

void Menu::PollMenuTrigger() {
    if (tk_.general.IsShiftFlagSet(kAltBit)) {
        // AltTracking makes one press enter the bar once: it is cleared after the run and set here
        // again when Alt is seen up, so holding Alt down does not reopen the bar.
        if (AltTracking) {
            RunMenuBar();
            AltTracking = false;
        }
    } else {
        AltTracking = true;
    }
    int row = 0, column = 0;
    bool left = false, right = false;
    tk_.mouse.ReadMouse(row, column, left, right);
    // Without a mouse driver the zero row comes back as 1, since 0 / 8 + 1 = 1, so it is the
    // button test that keeps the bar from opening then.
    if (left && row == 1) RunBar(row, column, true);
}

// ---- The bar ----

void Menu::RunMenuBar() {
    if (!MenuBarActive) return;
    int row = 0, column = 0;
    bool left = false, right = false;
    tk_.mouse.ReadMouse(row, column, left, right);
    RunBar(row, column, left);
}

void Menu::RunBar(int row, int column, bool leftDown) {
    if (!MenuBarActive) return;
    BarRun run;
    if (leftDown) {
        run.mouseMode = true;
        run.haveReading = true;
        run.readRow = row;
        run.readColumn = column;
    } else {
        // Menu 1 is selected whatever its state; if it is disabled, Enter beeps and the arrows
        // move to the next enabled title.
        run.menu = 1;
        run.lettersShown = true;
        ShowBarLetters(true);
    }
    while (!run.done) {
        WriteDesktopClock();
        if (run.mouseMode) {
            PassInMouseMode(run);
            continue;
        }
        DrawSelection(run, true);
        char letter = 0;
        BarAction action = WaitForBarAction(run, letter);
        // The highlight must go before the action runs, because the action may save the screen
        // under a drop-down, row 1 included. A title still highlighted would be saved that way and
        // come back highlighted on closing.
        DrawSelection(run, false);
        PerformBarAction(run, action, letter);
    }
    // Choose only records the choice and sets done, so after a choice it is this call that takes
    // the drop-down off the screen. After Esc it finds nothing open and does nothing.
    CloseDropDown(run);
    ShowBarLetters(false);
}

Menu::BarAction Menu::WaitForBarAction(BarRun& run, char& letter) {
    for (;;) {
        WriteDesktopClock();
        std::string key = KeyText(tk_.machine.readKeyNoWait());
        bool altDown = tk_.general.IsShiftFlagSet(kAltBit);
        if (altDown) {
            if (!key.empty()) {
                // The mapped text goes through the same tests as a plain key, so a one-character
                // result works as an access letter. A key seen while Alt is down also cancels
                // altAlone, so letting go of Alt afterwards does not count as AltReleased.
                key = tk_.general.MapAltKeyToChar(key);
                run.altAlone = false;
            } else if (run.altWasUp) {
                run.altAlone = true;
            }
        }
        run.altWasUp = !altDown;
        if (!altDown && run.altAlone) {
            run.altAlone = false;
            return BarAction::AltReleased;
        }
        if (key == "\x1b") return BarAction::Esc;
        if (key == "\r") return BarAction::Enter;
        if (IsExtended(key, platform::scan::Up)) return BarAction::Up;
        if (IsExtended(key, platform::scan::Down)) return BarAction::Down;
        if (IsExtended(key, platform::scan::Left)) return BarAction::Left;
        if (IsExtended(key, platform::scan::Right)) return BarAction::Right;
        if (key.size() == 1 && key != " ") {
            letter = Upper(key[0]);
            return BarAction::Letter;
        }
        int row = 0, column = 0;
    bool left = false, right = false;
        tk_.mouse.ReadMouse(row, column, left, right);
        if (left) {
            run.haveReading = true;
            run.readRow = row;
            run.readColumn = column;
            return BarAction::Mouse;
        }
    }
}

void Menu::Choose(BarRun& run, int item) {
    PendingMenuChoice = {int16_t(run.menu), int16_t(item)};
    run.done = true;
}

void Menu::PerformBarAction(BarRun& run, BarAction action, char letter) {
    const bool onBar = !run.dropOpen;
    switch (action) {
        case BarAction::Up:
            if (!onBar && run.item > 0) run.item = NextUsableItem(run.menu, run.item, -1);
            break;
        case BarAction::Down:
            if (onBar) {
                // A drop-down that holds nothing but separators leaves the item at 0; Up, Down and
                // Enter then do nothing.
                if (OpenDropDown(run, run.menu)) run.item = NextUsableItem(run.menu, 0, 1);
            } else if (run.item > 0) {
                run.item = NextUsableItem(run.menu, run.item, 1);
            }
            break;
        case BarAction::Left:
        case BarAction::Right: {
            int next = NextEnabledTitle(run.menu, action == BarAction::Right ? 1 : -1);
            if (next == 0) break;
            if (onBar) {
                run.menu = next;
                run.item = 0;
            } else {
                CloseDropDown(run);
                run.menu = next;
                run.item = OpenDropDown(run, next) ? NextUsableItem(next, 0, 1) : 0;
            }
            break;
        }
        case BarAction::Enter:
            if (run.item > 0) {
                if (MenuItemTable[run.menu][run.item].State <= 0)
                    tk_.machine.beep();
                else
                    Choose(run, run.item);
            } else if (onBar) {
                if (MenuTitleTable[run.menu].State == 0)
                    tk_.machine.beep();
                else if (OpenDropDown(run, run.menu))
                    run.item = NextUsableItem(run.menu, 0, 1);
            }
            break;
        case BarAction::Esc:
            // Esc ends the run from an open drop-down as well as from the bar. Releasing Alt goes
            // back one level at a time: from the drop-down to its title, and from the title out of
            // the bar.
            CloseDropDown(run);
            run.done = true;
            break;
        case BarAction::AltReleased:
            if (onBar) {
                run.done = true;
            } else {
                CloseDropDown(run);
                run.item = 0;
            }
            break;
        case BarAction::Mouse:
            run.mouseMode = true;
            run.item = 0;
            if (onBar) {
                run.lettersShown = false;
                ShowBarLetters(false);
            }
            break;
        case BarAction::Letter:
            if (!onBar) {
                ChooseLetterInDropDown(run, letter);
                break;
            }
            // The search starts at the current title and wraps: with ten menus and menu 3 current
            // it tries 3 to 10, then 1 and 2. When two enabled titles share a letter, the one met
            // first in that order opens.
            for (int k = 0; k < kMenuCount; ++k) {
                int m = (std::max(run.menu, 1) - 1 + k) % kMenuCount + 1;
                const MenuTitleRecord& t = MenuTitleTable[m];
                int own = AccessLetter(t.Text, t.AccessKeyPos, int(Trimmed(t.Text).size()));
                if (t.State != 1 || own == 0 || Upper(char(own)) != letter) continue;
                run.menu = m;
                run.item = OpenDropDown(run, m) ? NextUsableItem(m, 0, 1) : 0;
                break;
            }
            break;
    }
}

// A letter in a drop-down chooses the first enabled item with that access
// letter from the current one on. When only disabled items carry it, the
// first of them is selected and the beep tells that it cannot be chosen.
void Menu::ChooseLetterInDropDown(BarRun& run, char letter) {
    int w = DropWidth(run.menu);
    int disabledMatch = 0;
    for (int k = 0; k < kMenuItemCount; ++k) {
        int i = (std::max(run.item, 1) - 1 + k) % kMenuItemCount + 1;
        const MenuItemRecord& it = MenuItemTable[run.menu][i];
        int own = AccessLetter(it.Text, it.AccessKeyPos, w);
        if (it.State < 0 || IsSeparator(it) || own == 0 || Upper(char(own)) != letter) continue;
        if (it.State > 0) {
            Choose(run, i);
            return;
        }
        if (disabledMatch == 0) disabledMatch = i;
    }
    if (disabledMatch != 0) {
        run.item = disabledMatch;
        tk_.machine.beep();
    }
}

void Menu::PassInMouseMode(BarRun& run) {
    int row = 0, column = 0;
    bool left = false, right = false;
    if (run.haveReading) {
        row = run.readRow;
        column = run.readColumn;
        left = true;
        run.haveReading = false;
    } else {
        tk_.mouse.ReadMouse(row, column, left, right);
    }
    if (left) {
        if (row == 1) {
            int m = MenuAtColumn(column);
            // A disabled title counts as empty bar, so dragging onto it closes the open drop-down.
            if (m != 0 && MenuTitleTable[m].State != 1) m = 0;
            if (m != run.menu || !run.dropOpen) {
                DrawItem(run.menu, run.item, false);
                CloseDropDown(run);
                run.menu = m;
                run.item = 0;
                if (m != 0) OpenDropDown(run, m);
            } else if (run.item != 0) {
                DrawItem(run.menu, run.item, false);
                run.item = 0;
            }
        } else if (run.dropOpen) {
            const MenuTitleRecord& t = MenuTitleTable[run.menu];
            int item = 0;
            // The side borders count as part of an item's row. Row 3 reads slot 1, row 4 slot 2,
            // and so on, where RowItem names the item shown there. Outside these limits the item
            // becomes 0 and the highlight goes.
            if (column >= t.DropLeft && column <= t.DropLeft + DropWidth(run.menu) + 3 && row >= 3 &&
                row <= t.BottomRow - 2)
                item = MenuItemTable[run.menu][row - 2].RowItem;
            if (item != run.item) {
                DrawItem(run.menu, run.item, false);
                run.item = item;
                DrawItem(run.menu, run.item, true);
            }
        }
        return;
    }

    // The button was let go: keyboard mode returns and the release is judged.
    run.mouseMode = false;
    if (run.menu == 0) {
        run.done = true;
    } else if (run.item == 0) {
        // A click on a title leaves its drop-down open for the keyboard, starting at the first
        // usable item.
        if (row == 1 && run.dropOpen) {
            run.item = NextUsableItem(run.menu, 0, 1);
        } else {
            CloseDropDown(run);
            run.done = true;
        }
    } else {
        const MenuItemRecord& it = MenuItemTable[run.menu][run.item];
        if (IsSeparator(it)) {
            CloseDropDown(run);
            run.done = true;
        } else if (it.State <= 0) {
            // The run goes on in keyboard mode, with the disabled item selected and its drop-down
            // still open.
            tk_.machine.beep();
        } else {
            Choose(run, run.item);
        }
    }
    if (!run.done) {
        run.lettersShown = true;
        if (!run.dropOpen) ShowBarLetters(true);
    }
}

}  // namespace toolkit
