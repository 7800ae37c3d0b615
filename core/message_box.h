#pragma once
// The program's message box for messages, warnings and questions, the colour
// schemes that give each kind of box its look, and the two low tones that
// come before error and warning boxes.

#include <string>

#include "toolkit/colour_schemes.h"
#include "toolkit/window_types.h"

namespace toolkit {
class Toolkit;
}

namespace core {

// The colour schemes (toolkit/colour_schemes.h), under the program's names.
using toolkit::GetSchemeWhiteOnRed;
using toolkit::GetSchemeWhiteOnLightGreen;
using toolkit::GetSchemeWhiteOnYellow;
using toolkit::GetSchemeWhiteOnLightCyan;
using toolkit::GetSchemeBlackOnLightCyan;
using toolkit::GetSchemeWhiteOnMagenta;
using toolkit::GetSchemeBlackOnWhite;

// ---- Message box ----
// The lines of text (separated by "|") are written in the write mode style;
// up to three command buttons share the last interior row. Gives the number
// of the button chosen, 0 when the box was not shown or was left with Esc and
// no "CANCEL" button. When shown, the caller's text is emptied; an empty b1
// becomes "OK" and empties b2 and b3, an empty b2 empties b3.
int ShowMessageBox(toolkit::Toolkit& tk, toolkit::TextMode style, std::string& text,
                   toolkit::Rect interior, toolkit::ColourSet colours, std::string& b1,
                   std::string& b2, std::string& b3);
// The same for texts the caller keeps no variables for.
int ShowMessageBox(toolkit::Toolkit& tk, toolkit::TextMode style, const std::string& text,
                   toolkit::Rect interior, toolkit::ColourSet colours, const std::string& b1 = "",
                   const std::string& b2 = "", const std::string& b3 = "");

// A tone of 100 Hz, then one of 50 Hz, each 2.5 clock ticks, before an error
// or warning box; the sound switch does not silence it.
void PlayErrorTones(toolkit::Toolkit& tk);

}  // namespace core
