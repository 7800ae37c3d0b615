#pragma once
// The pull-down menu bar on row 1: the tables of up to ten menus with twenty
// items each, their layout and drawing, the short-cut keys, the pending menu
// choice, and the live bar with the program's key reader.
// Menus and items are numbered from 1; element 0 of each table is the title
// slot (items) or never used (titles).

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace toolkit {

class Toolkit;

constexpr int kMenuCount = 10;
constexpr int kMenuItemCount = 20;
constexpr int kHotKeyCount = 25;
constexpr int kMenuTitleWidth = 15;
constexpr int kMenuItemWidth = 30;
constexpr char kCheckMarkChar = static_cast<char>(175);

// Refusal tones of the table operations (Hz; each 40 clock ticks long).
constexpr int kToneBadTitleState = 3000;     // DefineMenuEntry, title
constexpr int kToneBadItemState = 4000;      // DefineMenuEntry, item
constexpr int kToneBadTitleChange = 5000;    // ChangeMenuEntryState, title
constexpr int kToneBadItemChange = 6000;     // ChangeMenuEntryState, item
constexpr int kToneBadCheckFlip = 2000;      // FlipItemCheckMark
constexpr double kRefusalToneTicks = 40;

// The message LayoutMenuBar writes before it stops the program.
inline const std::string kMenuBarTooLongText = "Menu bar longer than screen!  Cannot function!";

// Thrown by LayoutMenuBar when the titles do not fit on row 1 (after the beep
// and the message); the program ends on it.
class MenuBarTooLong : public std::runtime_error {
public:
    MenuBarTooLong() : std::runtime_error(kMenuBarTooLongText) {}
};

struct MenuTitleRecord {
    std::string Text = std::string(kMenuTitleWidth, ' ');
    int16_t State = -1;  // -1 not in use, 0 disabled, 1 enabled
    int16_t BottomRow = 0;  // the row of the drop-down's bottom shadow
    int16_t DropRight = 0, DropLeft = 0;
    int16_t BarRight = 0, BarLeft = 0;
    int16_t WidestItem = 0;
    int16_t AccessKeyPos = 1;
};

struct MenuItemRecord {
    std::string Text = std::string(kMenuItemWidth, ' ');  // "-": a separator
    int16_t State = -1;  // -1 not in use, 0 disabled, 1 enabled, 2 checked
    int16_t RowItem = 0;  // slot k: the item shown on drop-down row k + 2
    int16_t Row = 0;
    int16_t AccessKeyPos = 1;
};

struct MenuChoice {
    int16_t menu = 0;
    int16_t item = 0;
    bool operator==(const MenuChoice&) const = default;
};

// Indexes into MenuColours.
enum MenuColour : int {
    kNormalFore = 0,
    kNormalBack,
    kAccessFore,
    kDisabledFore,
    kSelectFore,
    kSelectBack,
    kSelectAccessFore,
};

class Menu {
public:
    explicit Menu(Toolkit& tk) : tk_(tk) {}
    Menu(const Menu&) = delete;
    Menu& operator=(const Menu&) = delete;

    // ---- Tables ----
    void ResetMenuTables();
    // item 0 is the title. An access position past the text's end becomes
    // the text's length; the position used is returned.
    int DefineMenuEntry(int menu, int item, int state, const std::string& text, int accessPos);
    void ChangeMenuEntryState(int menu, int item, int state);
    void FlipItemCheckMark(int menu, int item);
    void DisableMenuBar() { MenuBarActive = false; }
    void EnableMenuBar() { MenuBarActive = true; }
    void SetMenuColours(int normalFore, int normalBack, int accessFore, int disabledFore,
                        int selectFore, int selectBack, int selectAccessFore);
    void LayoutMenuBar();
    void RedrawMenuBar();

    // ---- Short-cut keys ----
    // key: one character, or a zero byte and the scan code. Returns the key
    // as it was stored (a one-character key gets a zero byte; anything that
    // is then not two characters long becomes empty and adds nothing).
    std::string AddHotKey(int menu, int item, const std::string& key);
    void RemoveHotKey(int menu, int item);
    void MatchHotKey(const std::string& key);
    // 0: take the pending choice, giving its menu; 1: the item of the choice
    // taken; 2: -1 when a choice is pending, else 0.
    int TakeMenuChoice(int action);

    // ---- The live bar ----
    // The key read (empty for none), or "menu" when a choice is pending.
    std::string ReadKeyWithMenu();
    void PollMenuTrigger();
    void RunMenuBar();
    // The time of day at the desktop clock's place, unless it is suppressed.
    void WriteDesktopClock();

    // ---- State ----
    std::array<MenuTitleRecord, kMenuCount + 1> MenuTitleTable{};
    std::array<std::array<MenuItemRecord, kMenuItemCount + 1>, kMenuCount + 1> MenuItemTable{};
    // Two bytes (low first) per column of row 1: the menu whose title covers it.
    std::string BarColumnMap = std::string(160, '\0');
    // 25 entries of four bytes: menu x 256 + item (low byte first), the key's
    // two bytes; packed from the front, newest first; four zero bytes end it.
    std::string HotKeyTable = std::string(4 * kHotKeyCount, '\0');
    std::array<int16_t, 7> MenuColours{0, 7, 15, 8, 7, 0, 15};
    bool MenuBarActive = true;
    MenuChoice PendingMenuChoice;
    MenuChoice CurrentMenuChoice;
    // True while Alt has been seen up; false after the bar was entered by Alt.
    bool AltTracking = true;

    // The menu whose title covers a column of row 1 (0 for none).
    int MenuAtColumn(int column) const;

private:
    struct BarRun;
    enum class BarAction { Up, Down, Left, Right, Enter, Esc, AltReleased, Mouse, Letter };

    static bool IsSeparator(const MenuItemRecord& it);
    static int AccessLetter(const std::string& text, int pos, int limit);
    int Attr(int fore, int back) const;
    bool ItemUsable(int menu, int item) const;
    int NextUsableItem(int menu, int from, int step) const;
    int NextEnabledTitle(int from, int step) const;
    int DropWidth(int menu) const;

    void RunBar(int row, int column, bool leftDown);
    void DrawTitle(int menu, bool highlighted, bool withLetter);
    void ShowBarLetters(bool inColour);
    void DrawItem(int menu, int item, bool highlighted);
    void DrawSelection(BarRun& run, bool highlighted);
    bool OpenDropDown(BarRun& run, int menu);
    void CloseDropDown(BarRun& run);
    BarAction WaitForBarAction(BarRun& run, char& letter);
    void PerformBarAction(BarRun& run, BarAction action, char letter);
    void PassInMouseMode(BarRun& run);
    void ChooseLetterInDropDown(BarRun& run, char letter);
    void Choose(BarRun& run, int item);

    Toolkit& tk_;
};

}  // namespace toolkit
