#pragma once
// The desktop under the menu bar and the about box of the start-up.

#include <string>

namespace toolkit {
class Toolkit;
}

namespace core {

inline const std::string kDesktopTitle = " Norvane 4.1 ";
inline const std::string kDesktopStatusLine = " F1: Help";
inline constexpr char kShadeChar = static_cast<char>(176);

// Clears the screen in the desktop colours and draws the shade on rows 2 to
// 25, the title on row 2 and the status line on row 25; row 1 is left for
// the menu bar.
void DrawDesktop(toolkit::Toolkit& tk);

// "Norvane 4.1" in a red box with one button "OK", between a rising and a
// falling tone sweep when SoundOn is set.
void ShowAboutBox(toolkit::Toolkit& tk);

}  // namespace core
