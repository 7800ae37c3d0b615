#pragma once
// The toolkit's ready-made modal dialogs: the notice box (a few lines of text
// and up to three command buttons) and the list box (a scrollable list of
// items with a scroll bar, OK and Cancel). The button box under the notice
// box is also what the program's message box is built on.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/window_types.h"

namespace toolkit {

class Toolkit;

// A box of text lines over a divider and a row of command buttons.
struct ButtonBoxLayout {
    TextMode mode = TextMode::Centred;  // write mode of every text line
    std::string text;                   // lines separated by "|"
    Rect interior;                      // the window interior
    ColourSet colours{0, 7, 0, 7};
    bool arrowsMoveFocus = false;  // Left and Right work as Shift-Tab and Tab
};

// The lines of a list box: items(i) is line i (from 1), read only while
// the list is drawn.
using ListLines = std::function<std::string_view(int)>;

// Width of a list box line; items are fixed texts of this length.
constexpr int kListItemLength = 100;
constexpr int kListPageLines = 12;

class Boxes {
public:
    explicit Boxes(Toolkit& tk) : tk_(tk) {}
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    // The number 1 to 3 of the button chosen; 0 when nothing was chosen or
    // the box did not open. An empty first button becomes "OK" and empties
    // the others, an empty second empties the third, in the caller's texts.
    int ShowNoticeBox(TextMode mode, const std::string& text, Rect interior, std::string& b1,
                      std::string& b2, std::string& b3);
    int ShowNoticeBox(TextMode mode, const std::string& text, Rect interior,
                      const std::string& b1 = "", const std::string& b2 = "",
                      const std::string& b3 = "");

    // The number of the item chosen (from 1), 0 for Cancel or Esc. The width
    // is clamped to 14..55 in the caller's variable. Scheme 1: the standard
    // colours, 2: white on magenta, any other: black on white.
    int PickFromList(const std::vector<std::string>& items, int count, int& width, int scheme);
    int PickFromList(const std::vector<std::string>& items, int count, const int& width,
                     int scheme);
    // The same list over lines the caller keeps as it likes (ListLines).
    int PickFromList(const ListLines& items, int count, int width, int scheme);

    // Runs a box of text and buttons until a button is chosen. The buttons
    // are put in order as the notice box does; nullopt when the box was not
    // shown (a rectangle outside the screen, no free window, too small).
    std::optional<int> RunButtonBox(const ButtonBoxLayout& layout, std::string& b1, std::string& b2,
                                    std::string& b3);

private:
    Toolkit& tk_;
};

}  // namespace toolkit
