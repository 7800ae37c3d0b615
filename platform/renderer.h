#pragma once
// Turns the text-mode screen model into terminal bytes. Pure: it keeps what it
// last sent and answers, for a screen, the bytes that bring the terminal from
// that state to the screen (only changed cells, the shortest cursor moves,
// colour changes only where the attribute changes, cursor mirrored).
//
// Colour mode (video mode 3): background high nibble, foreground low nibble,
// all sixteen backgrounds (no blink), PC colours mapped by name onto SGR
// 30-37/90-97 and 40-47/100-107. Monochrome (video mode 7): a light
// background shows as reverse video, a bright foreground as bold.
//
// Every character code is sent as its code-page-437 glyph in UTF-8, so the
// output holds no control byte but ESC, and after ESC only CSI sequences.

#include <array>
#include <cstdint>
#include <string>

#include "platform/screen.h"

namespace platform {

class Renderer {
public:
    Renderer();

    // The bytes that make the terminal show s. With full (or after
    // invalidate()) the terminal is assumed unknown: it is cleared and every
    // cell is sent.
    std::string render(const Screen& s, bool full = false);
    // Whether render(s) would send anything: the terminal does not yet show
    // s as it is (its cells, the cursor).
    bool wouldSend(const Screen& s) const;
    // Forget what the terminal shows; the next render redraws everything.
    void invalidate() { valid_ = false; }

    // SGR parameters of a PC colour, as foreground or as background.
    static int ForegroundSgr(int pcColour);
    static int BackgroundSgr(int pcColour);

private:
    // Attribute key as the terminal shows it: the attribute in colour, the
    // bold/reverse pair in monochrome.
    int keyOf(uint8_t attr) const;
    void moveTo(std::string& out, int row, int col);
    void setAttr(std::string& out, uint8_t attr);

    std::array<std::string, 256> glyph_;
    std::array<Cell, Screen::kRows * Screen::kCols> sent_{};
    bool valid_ = false;
    bool mono_ = false;
    // Terminal state after the last bytes sent; -1 where it is not known.
    int row_ = -1, col_ = -1;
    int key_ = -1;
    int cursorVisible_ = -1;
    int cursorShape_ = -1;
};

}  // namespace platform
