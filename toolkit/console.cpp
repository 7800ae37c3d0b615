#include "toolkit/console.h"

#include "platform/machine.h"
#include "toolkit/mouse.h"

namespace toolkit {

namespace {
constexpr int kLastRow = platform::Screen::kRows - 1;
constexpr int kLastCol = platform::Screen::kCols - 1;
}  // namespace

void Console::Locate(int row, int column) {
    platform::Screen& s = m_.screen();
    int r = s.cursorRow(), c = s.cursorCol();
    if (row >= 1 && row <= platform::Screen::kRows) r = row - 1;
    if (column >= 1 && column <= platform::Screen::kCols) c = column - 1;
    s.setCursor(r, c);
    wrapPending_ = false;
}

void Console::Color(int fore, int back) {
    // Foregrounds 16 to 31 ask for blinking; with blinking off the screen
    // shows that bit as a bright background.
    attr_ = static_cast<uint8_t>((back & 0x0F) << 4 | (fore & 0x0F) | ((fore & 0x10) ? 0x80 : 0));
}

void Console::Print(const std::string& text) {
    if (text.empty()) return;
    PointerHidden hidden(mouse_);
    platform::Screen& s = m_.screen();
    int r = s.cursorRow(), c = s.cursorCol();
    bool pending = wrapPending_ && r == kLastRow && c == kLastCol;
    // Every byte is shown as its glyph; control codes are not interpreted.
    for (unsigned char ch : text) {
        if (pending) {
            s.scrollUp(0, 0, kLastRow, kLastCol, 1, attr_);
            r = kLastRow;
            c = 0;
            pending = false;
        }
        s.setCell(r, c, platform::Cell{ch, attr_});
        if (c < kLastCol) {
            ++c;
        } else if (r < kLastRow) {
            ++r;
            c = 0;
        } else {
            pending = true;  // the cursor stays in the last cell
        }
    }
    s.setCursor(r, c);
    wrapPending_ = pending;
}

int Console::CursorRow() const { return m_.screen().cursorRow() + 1; }

int Console::CursorColumn() const { return m_.screen().cursorCol() + 1; }

void Console::Cls() {
    PointerHidden hidden(mouse_);
    m_.screen().clear(attr_);
    m_.screen().setCursor(0, 0);
    wrapPending_ = false;
}

}  // namespace toolkit
