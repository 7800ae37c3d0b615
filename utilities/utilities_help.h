#pragma once
// The help box on the Utilities menu's copy commands.

namespace toolkit {
class Toolkit;
}

namespace utilities {

// What TRANSFER, BACK-UP and RESTORE do, in a box with the one button "Ok".
void ShowUtilitiesHelp(toolkit::Toolkit& tk);

}  // namespace utilities
