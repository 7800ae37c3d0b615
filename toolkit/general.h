#pragma once
// General screen routines: frames, saved areas, scrolling, the shift state
// and the Alt-key table.

#include <string>

#include "toolkit/text.h"
#include "toolkit/window_types.h"

namespace toolkit {

class Toolkit;

// The single-line default frame: corners, edges and a blank fill.
extern const char kDefaultFrame[10];


class General {
public:
    explicit General(Toolkit& tk) : tk_(tk) {}

    // The box is the frame's outer edge: at least 3 x 3 cells, never on row 1.
    void DrawFrame(Rect box, TextColours colours, const std::string& frame, bool fill);
    void SaveScreenArea(Rect area, std::string& buffer);
    // The saved block's top-left cell goes to the point.
    void RestoreScreenArea(Point topLeft, const std::string& buffer);
    // Corners are put in order in the caller's rectangle.
    void ScrollArea(Rect& area, int lines, int colour);
    bool IsShiftFlagSet(int bit);
    // key: one character, or an extended key as a zero byte and the scan code.
    std::string MapAltKeyToChar(const std::string& key);

private:
    Toolkit& tk_;
};

}  // namespace toolkit
