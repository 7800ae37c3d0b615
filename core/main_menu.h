#pragma once
// The main menu bar of seven pull-down menus with its short-cut keys, the
// dispatcher that runs the command of a chosen item and turns its status
// into a standard notice, and the notices themselves.

#include <cstdint>
#include <string>

namespace toolkit {
class Toolkit;
}

namespace core {

class Program;

// Statuses the commands leave in CommandStatus and DiaryToolStatus.
inline constexpr int16_t STATUS_DONE = 0;
inline constexpr int16_t STATUS_FILE_MISSING = 1;        // diary file not found
inline constexpr int16_t STATUS_FILE_EMPTY = 2;          // data file empty (or no address file)
inline constexpr int16_t STATUS_OLD_DIARY_LAYOUT = 4;    // diary of the previous record layout
inline constexpr int16_t STATUS_OLD_ADDRESS_LAYOUT = 5;  // address file of the previous layout
inline constexpr int16_t STATUS_CANCELLED = 99;

// The menus in bar order.
enum MainMenu : int {
    MENU_DIARY = 1,
    MENU_DIARY_REPORTS = 2,
    MENU_INFO = 3,
    MENU_CONFIG = 4,
    MENU_ADDRESSES = 5,
    MENU_UTILITIES = 6,
    MENU_QUIT = 7,
};

// Defines the seven menus, their items and access letters, registers the
// eleven short-cut keys, sets the menu colours by ColourScreen and lays the
// bar out. Sets no check marks and does not clear the tables first.
void BuildMainMenu(toolkit::Toolkit& tk);

// Takes the pending menu choice, if any, and runs its command; after some
// commands and after every notice it takes the next pending choice at once.
void DispatchMenuChoice(Program& p);

// Status 1. Before the first menu choice (selectedMenu 0, the boot report)
// a line on the DOS screen and the end of the program (exit code 0);
// afterwards a red box.
void ShowDiaryNotFound(toolkit::Toolkit& tk, int16_t selectedMenu,
                       const std::string& diaryFilePath);
// Status 2, for the diary and the address file alike.
void ShowDataFileEmpty(toolkit::Toolkit& tk);
// Statuses 4 and 5: the converter to run first is REFILER.EXE when
// commandStatus is 5, else MENDLO.EXE.
void ShowOldLayoutNotice(toolkit::Toolkit& tk, int16_t commandStatus);
// The refusal of a write to a read-only data file; the button chosen.
int ShowReadOnlyNotice(toolkit::Toolkit& tk);

}  // namespace core
