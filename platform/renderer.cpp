/*
 * Brings a terminal in step with a Screen by comparing its cells with a copy of those last sent
 * and appending escape sequences and glyphs for the differences. For each changed cell render
 * calls moveTo, then setAttr, then adds the glyph; the order matters because moveTo may resend
 * earlier cells in the attribute still in effect. The recorded position, attribute and cursor
 * state describe the terminal only if the caller writes each result in full and in order, or calls
 * invalidate.
 */
#include "platform/renderer.h"

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr int kRows = Screen::kRows;
constexpr int kCols = Screen::kCols;

// PC colour number (low three bits) to the terminal's colour of the same name.
constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Digits come out last first and are added in reverse. 0 still gives one digit; v must not be
// negative.
void AppendInt(std::string& out, int v) {
    char buf[12];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0);
    while (n > 0) out += buf[--n];
}

int Digits(int v) { return v >= 100 ? 3 : v >= 10 ? 2 : 1; }

// "ESC [ n X", with n left out when it is 1.
void AppendCsi(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) AppendInt(out, n);
    out += final;
}
// Must count exactly what AppendCsi writes, since moveTo chooses by it: 3 bytes for n = 1, 5 for n
// = 12.
size_t CsiLength(int n) { return 3 + (n != 1 ? Digits(n) : 0); }

void AppendCup(std::string& out, int row, int col) {
    out += "\x1b[";
    if (row != 0 || col != 0) AppendInt(out, row + 1);
    if (col != 0) {
        out += ';';
        AppendInt(out, col + 1);
    }
    out += 'H';
}
// Row 4, column 9 is sent as 5;10 and takes 7 bytes; column 0 drops the second number.
size_t CupLength(int row, int col) {
    if (row == 0 && col == 0) return 3;
    return 3 + Digits(row + 1) + (col != 0 ? 1 + Digits(col + 1) : 0);
}

bool IsMonochrome(const Screen& s) { return s.videoMode() == 7; }

}  // namespace

// Bit 3 selects the bright range: 12 gives 90 + 1 = 91, while 4 gives 31.
int Renderer::ForegroundSgr(int pc) { return (pc & 8 ? 90 : 30) + kAnsiOfPc[pc & 7]; }
int Renderer::BackgroundSgr(int pc) { return (pc & 8 ? 100 : 40) + kAnsiOfPc[pc & 7]; }

Renderer::Renderer() {
    for (int code = 0; code < 256; ++code) {
        std::string g = Cp437ToUtf8(static_cast<uint8_t>(code));
        // A glyph must never carry a control byte to the terminal.
        bool clean = !g.empty();
        for (unsigned char b : g)
            if (b < 0x20 || b == 0x7F) clean = false;
        // The replacement still fills one column, which the position count in render relies on.
        glyph_[code] = clean ? g : std::string(" ");
    }
}

int Renderer::keyOf(uint8_t attr) const {
    if (!mono_) return attr;
    int bg = attr >> 4;
    // Attribute 0x70 gives key 2, 0x0F key 1 and 0x78 key 3; background 8 is not reversed.
    bool reverse = bg == 7 || bg >= 9;
    bool bold = (attr & 0x08) != 0;
    return (bold ? 1 : 0) | (reverse ? 2 : 0);
}

void Renderer::setAttr(std::string& out, uint8_t attr) {
    int key = keyOf(attr);
    if (key == key_) return;
    if (mono_) {
        out += "\x1b[0";
        if (key & 1) out += ";1";
        if (key & 2) out += ";7";
        out += 'm';
    } else {
        // An unknown key_ forces both parts. Otherwise going from 0x07 to 0x17 changes the high
        // nibble alone and sends just 44.
        bool fgChanged = key_ < 0 || ((key_ ^ key) & 0x0F) != 0;
        bool bgChanged = key_ < 0 || ((key_ ^ key) & 0xF0) != 0;
        out += "\x1b[";
        if (fgChanged) AppendInt(out, ForegroundSgr(key & 0x0F));
        if (fgChanged && bgChanged) out += ';';
        if (bgChanged) AppendInt(out, BackgroundSgr(key >> 4));
        out += 'm';
    }
    key_ = key;
}

void Renderer::moveTo(std::string& out, int row, int col) {
    if (row == row_ && col == col_) return;
    // The absolute move works from an unknown position, so it is the fallback; another way must be
    // strictly shorter to replace it. From column 10 to 12 Forward takes 4 bytes, but two ASCII
    // glyphs take 2, so Rewrite wins if their attributes match.
    size_t best = CupLength(row, col);
    enum { Cup, Forward, Back, Column, Rewrite } how = Cup;
    if (row == row_ && col_ >= 0) {
        if (col > col_) {
            int gap = col - col_;
            if (CsiLength(gap) < best) {
                best = CsiLength(gap);
                how = Forward;
            }
            // Sending the cells in between again can be shorter than a move,
            // when they show in the attribute in effect.
            size_t len = 0;
            bool ok = key_ >= 0;
            for (int c = col_; ok && c < col; ++c) {
                const Cell& x = sent_[row * kCols + c];
                len += glyph_[x.ch].size();
                ok = keyOf(x.attr) == key_ && len < best;
            }
            if (ok) how = Rewrite;
        } else {
            if (CsiLength(col_ - col) < best) {
                best = CsiLength(col_ - col);
                how = Back;
            }
            // From column 79 to 4, Back takes 5 bytes and Column 4.
            if (CsiLength(col + 1) < best) {
                best = CsiLength(col + 1);
                how = Column;
            }
        }
    }
    switch (how) {
        case Cup: AppendCup(out, row, col); break;
        case Forward: AppendCsi(out, col - col_, 'C'); break;
        case Back: AppendCsi(out, col_ - col, 'D'); break;
        case Column: AppendCsi(out, col + 1, 'G'); break;
        case Rewrite:
            for (int c = col_; c < col; ++c) out += glyph_[sent_[row * kCols + c].ch];
            break;
    }
    row_ = row;
    col_ = col;
}

// Tests the same recorded state that render acts on, so a change to one needs the same change in
// the other. The position of a hidden cursor is ignored, as render does not send it.
bool Renderer::wouldSend(const Screen& s) const {
    if (!valid_ || IsMonochrome(s) != mono_ || s.cells() != sent_) return true;
    if ((s.cursorShape() == CursorShape::Block ? 2 : 4) != cursorShape_) return true;
    if (!s.cursorVisible()) return cursorVisible_ != 0;
    return cursorVisible_ != 1 || row_ != s.cursorRow() || col_ != s.cursorCol();
}

std::string Renderer::render(const Screen& s, bool full) {
    std::string out;
    if (IsMonochrome(s) != mono_) {
        mono_ = IsMonochrome(s);
        valid_ = false;
    }
    if (full || !valid_) {
        // Unknown terminal: default colours, cleared, every cell sent.
        out += "\x1b[0m\x1b[2J";
        // The reset leaves monochrome in its plain state, key 0, but default colours match no PC
        // attribute, so colour mode must set both.
        key_ = mono_ ? 0 : -1;
        row_ = col_ = -1;
        cursorVisible_ = cursorShape_ = -1;
    }
    // Taken before valid_ is set, or an invalidated terminal would get only the changed cells.
    bool all = full || !valid_;
    valid_ = true;

    // Hide the cursor first, so it is not seen jumping over the cells drawn.
    if (!s.cursorVisible() && cursorVisible_ != 0) {
        out += "\x1b[?25l";
        cursorVisible_ = 0;
    }

    const auto& cells = s.cells();
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            int i = row * kCols + col;
            const Cell& c = cells[i];
            if (!all && c == sent_[i]) continue;
            moveTo(out, row, col);
            setAttr(out, c.attr);
            out += glyph_[c.ch];
            // Recorded at once because a later moveTo on this row may resend this cell from sent_.
            sent_[i] = c;
            // After the last column the terminal holds a pending wrap (or,
            // when wider, stands in column 81): treat the position as unknown.
            if (++col_ >= kCols) row_ = col_ = -1;
        }
    }

    int shape = s.cursorShape() == CursorShape::Block ? 2 : 4;
    if (shape != cursorShape_) {
        out += "\x1b[";
        AppendInt(out, shape);
        out += " q";
        cursorShape_ = shape;
    }
    if (s.cursorVisible()) {
        moveTo(out, s.cursorRow(), s.cursorCol());
        // Shown only after the move, so the cursor appears at its final place.
        if (cursorVisible_ != 1) {
            out += "\x1b[?25h";
            cursorVisible_ = 1;
        }
    }
    return out;
}

}  // namespace platform
