#pragma once
// General screen routines: frames, saved areas, scrolling, the shift state
// and the Alt-key table.

#include <string>

#include "toolkit/text.h"

namespace toolkit {

class Toolkit;

// The single-line default frame: corners, edges and a blank fill.
extern const char kDefaultFrame[10];


class General {
public:
    explicit General(Toolkit& tk) : tk_(tk) {}

    void DrawFrame(int top, int left, int bottom, int right, int fore, int back,
                   const std::string& frame, bool fill);
    void SaveScreenArea(int top, int left, int bottom, int right, std::string& buffer);
    void RestoreScreenArea(int top, int left, const std::string& buffer);
    // Corners are put in order in the caller's variables.
    void ScrollArea(int& top, int& left, int& bottom, int& right, int lines, int colour);
    bool IsShiftFlagSet(int bit);
    // key: one character, or an extended key as a zero byte and the scan code.
    std::string MapAltKeyToChar(const std::string& key);

private:
    Toolkit& tk_;
};

}  // namespace toolkit
