/*
 * Shows a message box through the toolkit's button box and gives the chosen button's number. One
 * form works on the caller's strings, the other on copies; PlayErrorTones is a separate call made
 * before a box.
 */
#include "core/message_box.h"

#include "toolkit/toolkit.h"

namespace core {

int ShowMessageBox(toolkit::Toolkit& tk, toolkit::TextMode style, std::string& text,
                   toolkit::Rect interior, toolkit::ColourSet colours, std::string& b1,
                   std::string& b2, std::string& b3) {
    const toolkit::ButtonBoxLayout layout{style, text, interior, colours, true};
    const std::optional<int> chosen = tk.boxes.RunButtonBox(layout, b1, b2, b3);
    // No value means the box was not shown, and the caller's text is kept.
    if (!chosen) return 0;
    text.clear();
    return *chosen;
}

int ShowMessageBox(toolkit::Toolkit& tk, toolkit::TextMode style, const std::string& text,
                   toolkit::Rect interior, toolkit::ColourSet colours, const std::string& b1,
                   const std::string& b2, const std::string& b3) {
    // These copies are not const, so the call picks the first overload; passing the const
    // originals would make this function call itself endlessly.
    std::string t = text, t1 = b1, t2 = b2, t3 = b3;
    return ShowMessageBox(tk, style, t, interior, colours, t1, t2, t3);
}

void PlayErrorTones(toolkit::Toolkit& tk) {
    // The terminal rings its bell once for the pair.
    tk.machine.tone(100, 2.5, true);
    tk.machine.tone(50, 2.5, false);
}

}  // namespace core
