// The Utilities help box.

#include "utilities/utilities_help.h"

#include "core/message_box.h"
#include "toolkit/toolkit.h"

namespace utilities {

// Explains the three copy commands to the user in a message box and hands nothing back to the
// caller. The wording is fixed here, apart from the code that does the copying, so a change to how
// those commands choose a direction has to be carried over by hand.
void ShowUtilitiesHelp(toolkit::Toolkit& tk) {
    // The literals join into one string, with "|" at the end of each line. The box's rectangle
    // below is fixed and not worked out from this text.
    const std::string text =
        "Hows&Why 'Utilities':||"
        " TRANSFER: This is particularly useful when you use Norvane|"
        "           on 2 separate computers, e.g. one at work and one at|"
        "           home. TRANSFER compares Norvane data-files on|"
        "           harddisk with those on A:, this on a basis of file|"
        "           time and date. When files on harddisk are more recent|"
        "           than those on diskette (or non-existent on diskette)|"
        "           Norvane will copy the data to diskette.|"
        "           If PC-files are older, it goes the other way around.|"
        "           Through this you can travel around with your personal|"
        "           data on diskette and need not ask yourself which way|"
        "           you want to copy this time.||"
        " BACK-UP : Copies data-files TO diskette without file-date check||"
        " RESTORE : Copies data-files FROM diskette without file-date check|";
    core::ShowMessageBox(tk, toolkit::TextMode::PlainLine, text, toolkit::Rect{4, 5, 22, 70},
                         tk.window.StandardColours(), "Ok");
}

}  // namespace utilities
