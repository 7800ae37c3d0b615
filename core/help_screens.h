#pragma once
// The fixed text screens: the six pages of the main help (Info > Help, F1),
// the program description (Info > Information), the description of memos
// (Info > Memos) and the input help of the diary entry form, one box per
// field. They show text and wait; they read and change no data.

#include <array>
#include <cstdint>
#include <string>

namespace toolkit {
class Toolkit;
}

namespace core {

inline constexpr int HELP_PAGE_LINES = 17;
inline constexpr int HELP_LINE_WIDTH = 70;
inline constexpr int MAIN_HELP_PAGES = 6;

// A page of text: 17 lines of up to 70 characters, a blank line being one blank.
using HelpPage = std::array<const char*, HELP_PAGE_LINES>;

const std::array<HelpPage, MAIN_HELP_PAGES>& MainHelpPages();
const HelpPage& InformationPage();
const HelpPage& MemoInfoPage();

// The input help of the diary entry form's fields: 0 none focused, 1 Name,
// 2 Item, 3 Date, 4 Frequency, 5 Alarm. Lines are separated by "|".
std::string InputHelpText(int16_t topic);

// The main help, page 1 first: OK goes on, Back goes back, Stop closes.
void ShowMainHelp(toolkit::Toolkit& tk);
// One page on the program; either button closes it.
void ShowInformation(toolkit::Toolkit& tk);
// One page on memos, closed by any key or a click.
void ShowMemoInfo(toolkit::Toolkit& tk);
// The help box of a field; the message box's result.
int ShowInputHelp(toolkit::Toolkit& tk, int16_t topic);

}  // namespace core
