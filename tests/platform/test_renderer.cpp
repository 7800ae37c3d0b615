// The renderer checked against a terminal emulator we did not write: what it
// sends, fed into libvterm, must make the emulator show the screen model.

#ifdef NORVAN_HAVE_VTERM

#include <gtest/gtest.h>
#include <vterm.h>

#include <random>
#include <string>

#include "platform/cp437.h"
#include "platform/renderer.h"
#include "platform/screen.h"

namespace platform {
namespace {

// Terminal palette index of a PC colour: by name, 8 to 15 the bright ones.
int PaletteOf(int pc) {
    // PC colours carry blue in bit 0 and red in bit 2, while the terminal palette has them the
    // other way round, so 1 and 4, and 3 and 6, change places. Bit 3 is added back unchanged:
    // colour 14 gives kAnsi[6] = 3, plus 8, palette index 11.
    static const int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return kAnsi[pc & 7] + (pc & 8);
}

// Owns one libvterm instance that keeps its state between feeds, so a change the renderer failed
// to send stays visible as a stale cell in the next comparison.
class Emulator {
public:
    Emulator() {
        vt_ = vterm_new(Screen::kRows, Screen::kCols);
        vterm_set_utf8(vt_, 1);
        screen_ = vterm_obtain_screen(vt_);
        // The callback is in place before the reset below, so the cursor properties set by the
        // reset already reach OnProp. libvterm keeps the pointer to callbacks_, which therefore
        // has to live as long as vt_.
        callbacks_.settermprop = &Emulator::OnProp;
        vterm_screen_set_callbacks(screen_, &callbacks_, this);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    // A copy would free vt_ twice, and its callbacks would still report to the first object.
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void feed(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    VTermScreenCell cell(int row, int col) const {
        VTermScreenCell c{};
        vterm_screen_get_cell(screen_, VTermPos{row, col}, &c);
        return c;
    }
    VTermPos cursor() const {
        VTermPos p{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &p);
        return p;
    }
    bool cursorVisible = true;
    int cursorShape = VTERM_PROP_CURSORSHAPE_BLOCK;

private:
    // Static because libvterm calls a plain C function; the object comes back through user, as
    // registered in the constructor. Returning 1 accepts the property.
    static int OnProp(VTermProp prop, VTermValue* val, void* user) {
        auto* self = static_cast<Emulator*>(user);
        if (prop == VTERM_PROP_CURSORVISIBLE) self->cursorVisible = val->boolean;
        if (prop == VTERM_PROP_CURSORSHAPE) self->cursorShape = val->number;
        return 1;
    }
    VTerm* vt_;
    VTermScreen* screen_;
    VTermScreenCallbacks callbacks_{};
};

// Every cell of the emulator against the model: glyph and colours (or, in
// monochrome, bold and reverse), then the cursor.
::testing::AssertionResult Matches(const Emulator& em, const Screen& s) {
    for (int r = 0; r < Screen::kRows; ++r) {
        for (int c = 0; c < Screen::kCols; ++c) {
            Cell want = s.cell(r, c);
            VTermScreenCell got = em.cell(r, c);
            // Called only when a check fails, so the text is not built for matching cells. The
            // numbers are already decimal strings, which keeps std::hex to the glyph alone.
            auto where = [&] {
                return " at " + std::to_string(r) + "," + std::to_string(c) + " code " +
                       std::to_string(want.ch) + " attr " + std::to_string(want.attr);
            };
            // A width other than 1 would mean the glyph takes up more or less than its one column
            // and puts the rest of the row out of place.
            if (got.chars[0] != static_cast<uint32_t>(Cp437ToUnicode(want.ch)) || got.width != 1)
                return ::testing::AssertionFailure() << "glyph U+" << std::hex << got.chars[0] << where();
            if (s.videoMode() == 7) {
                // Backgrounds 7 and 9 to 15 count as light, but 8 does not: 0x87 is expected
                // plain, 0x9F reversed and bold, 0x1E bold only.
                int bg = want.attr >> 4;
                bool reverse = bg == 7 || bg >= 9;
                bool bold = (want.attr & 8) != 0;
                if (got.attrs.reverse != reverse || got.attrs.bold != bold)
                    return ::testing::AssertionFailure() << "mono look" << where();
                if (!VTERM_COLOR_IS_DEFAULT_FG(&got.fg) || !VTERM_COLOR_IS_DEFAULT_BG(&got.bg))
                    return ::testing::AssertionFailure() << "colour in mono" << where();
                continue;
            }
            // Brightness has to come from the palette index, not from bold. The background uses
            // all four high bits too, so attribute 0x9F wants background 9, palette index 12, and
            // no blink.
            if (!VTERM_COLOR_IS_INDEXED(&got.fg) || got.fg.indexed.idx != PaletteOf(want.attr & 15))
                return ::testing::AssertionFailure() << "foreground" << where();
            if (!VTERM_COLOR_IS_INDEXED(&got.bg) || got.bg.indexed.idx != PaletteOf(want.attr >> 4))
                return ::testing::AssertionFailure() << "background" << where();
            if (got.attrs.bold || got.attrs.reverse || got.attrs.blink)
                return ::testing::AssertionFailure() << "stray rendition" << where();
        }
    }
    if (em.cursorVisible != s.cursorVisible())
        return ::testing::AssertionFailure() << "cursor visibility";
    int shape = s.cursorShape() == CursorShape::Block ? VTERM_PROP_CURSORSHAPE_BLOCK
                                                      : VTERM_PROP_CURSORSHAPE_UNDERLINE;
    if (em.cursorShape != shape) return ::testing::AssertionFailure() << "cursor shape";
    // A hidden cursor may stay wherever the last output left it, so its position is compared only
    // while it shows. Shape and visibility are compared in both cases.
    if (s.cursorVisible()) {
        VTermPos p = em.cursor();
        if (p.row != s.cursorRow() || p.col != s.cursorCol())
            return ::testing::AssertionFailure()
                   << "cursor at " << p.row << "," << p.col << " not " << s.cursorRow() << ","
                   << s.cursorCol();
    }
    return ::testing::AssertionSuccess();
}

// No control byte but ESC, and after ESC only a complete CSI sequence:
// "ESC [", parameter bytes, at most a blank as intermediate, a final byte.
::testing::AssertionResult OnlyCsi(const std::string& out) {
    for (size_t i = 0; i < out.size(); ++i) {
        // Without the cast a UTF-8 byte such as 0xE2 would be negative where char is signed, and
        // would be taken for a control byte.
        unsigned char b = static_cast<unsigned char>(out[i]);
        if (b == 0x7F || (b < 0x20 && b != 0x1B))
            return ::testing::AssertionFailure() << "control byte " << int(b) << " at " << i;
        if (b != 0x1B) continue;
        if (i + 1 >= out.size() || out[i + 1] != '[')
            return ::testing::AssertionFailure() << "ESC without CSI at " << i;
        // For "ESC [ 2 blank q" at i = 0, j passes the 2 at index 2 and the blank at 3, and finds
        // the final byte q at 4.
        size_t j = i + 2;
        while (j < out.size() && ((out[j] >= '0' && out[j] <= '9') || out[j] == ';' || out[j] == '?'))
            ++j;
        if (j < out.size() && out[j] == ' ') ++j;
        if (j >= out.size() || out[j] < 0x40 || out[j] > 0x7E)
            return ::testing::AssertionFailure() << "unfinished CSI at " << i;
        // The loop's own increment then goes on with the byte after the final one.
        i = j;
    }
    return ::testing::AssertionSuccess();
}

TEST(Renderer, EveryCodeInEveryAttributeShowsAsItsGlyphAndColours) {
    Screen s;
    Renderer r;
    Emulator em;
    // Four frames, each a full screen with every code and every attribute in
    // changing pairs, each sent as a difference to the one before.
    for (int frame = 0; frame < 4; ++frame) {
        // Both values wrap at 256. As 5 is odd, any 256 cells in a row with the same i / 256 go
        // through every attribute, and that term shifts the pairing: code 0 meets attribute 0 at i
        // = 0 and attribute 1 at i = 256.
        for (int i = 0; i < Screen::kRows * Screen::kCols; ++i)
            s.setCell(i / Screen::kCols, i % Screen::kCols,
                      Cell{static_cast<uint8_t>(i + frame * 61),
                           static_cast<uint8_t>(i * 5 + frame * 97 + i / 256)});
        s.setCursor(frame * 6, frame * 20 + 3);
        std::string out = r.render(s);
        EXPECT_TRUE(OnlyCsi(out));
        em.feed(out);
        ASSERT_TRUE(Matches(em, s)) << "frame " << frame;
    }
}

TEST(Renderer, SendsOnlyWhatChanged) {
    Screen s;
    Renderer r;
    Emulator em;
    s.clear(0x1E);
    for (int c = 0; c < 80; ++c) s.setChar(10, c, static_cast<uint8_t>('A' + c % 26));
    em.feed(r.render(s));
    ASSERT_TRUE(Matches(em, s));

    EXPECT_EQ(r.render(s), "") << "an unchanged screen sends nothing";

    // One cell in the attribute in effect, the cursor already beside it.
    s.setCursor(10, 41);
    // Puts the terminal's cursor at column 41 first, so that the next output holds nothing but the
    // change.
    em.feed(r.render(s));
    s.setChar(10, 40, 'z');
    s.setCursor(10, 41);
    std::string one = r.render(s);
    EXPECT_EQ(one, "\x1b[Dz") << "one step back, the glyph, and the cursor is where it belongs";
    em.feed(one);
    EXPECT_TRUE(Matches(em, s));

    // Two changes close together on one row: the gap is bridged, not jumped.
    s.setChar(10, 2, 'x');
    s.setChar(10, 4, 'y');
    s.setCursorVisible(false);
    std::string two = r.render(s);
    // Column 2 is sent as 3 because CSI G counts from 1. The D is the unchanged letter of column
    // 3, sent again to reach column 4. With the cursor hidden, no move follows the y.
    EXPECT_EQ(two, "\x1b[?25l\x1b[3GxDy");
    em.feed(two);
    EXPECT_TRUE(Matches(em, s));

    // An attribute change on one cell, then the colours of the next one back.
    s.setAttr(0, 0, 0x4F);
    s.setAttr(0, 1, 0x1E);
    s.setChar(0, 1, '!');
    std::string attr = r.render(s);
    // The blank at 0,0 is sent again because only its attribute changed. 0x4F is foreground 15 and
    // background 4, thus 97 and 41; 0x1E is 14 and 1, thus 93 and 44.
    EXPECT_EQ(attr, "\x1b[H\x1b[97;41m \x1b[93;44m!");
    em.feed(attr);
    EXPECT_TRUE(Matches(em, s));
}

TEST(Renderer, CursorShapeAndVisibilityFollowTheModel) {
    Screen s;
    Renderer r;
    Emulator em;
    struct Step {
        bool visible;
        CursorShape shape;
        int row, col;
    } steps[] = {
        {true, CursorShape::Block, 24, 79}, {false, CursorShape::Block, 0, 0},
        {true, CursorShape::Underline, 12, 0}, {true, CursorShape::Block, 12, 79},
        {true, CursorShape::Block, 3, 3},
    };
    // No cell is set in this test, so after the first frame the steps differ only in the cursor.
    for (const Step& st : steps) {
        s.setCursorVisible(st.visible);
        s.setCursorShape(st.shape);
        s.setCursor(st.row, st.col);
        std::string out = r.render(s);
        EXPECT_TRUE(OnlyCsi(out));
        em.feed(out);
        EXPECT_TRUE(Matches(em, s)) << st.row << "," << st.col;
    }
}

TEST(Renderer, MonochromeShowsLightBackgroundsReversedAndBrightTextBold) {
    Screen s;
    s.setVideoMode(7);
    Renderer r;
    Emulator em;
    // Expected in order: plain, bold, reverse, reverse bold, reverse, bold, plain, plain, reverse
    // bold, plain.
    const uint8_t attrs[] = {0x07, 0x0F, 0x70, 0x78, 0xF0, 0x1E, 0x87, 0x00, 0x9F, 0x01};
    for (int i = 0; i < Screen::kRows * Screen::kCols; ++i)
        s.setCell(i / Screen::kCols, i % Screen::kCols,
                  Cell{static_cast<uint8_t>('a' + i % 26), attrs[i % std::size(attrs)]});
    std::string out = r.render(s);
    EXPECT_TRUE(OnlyCsi(out));
    em.feed(out);
    EXPECT_TRUE(Matches(em, s));

    // Back to colour: everything is drawn again in colour.
    s.setVideoMode(3);
    em.feed(r.render(s));
    EXPECT_TRUE(Matches(em, s));
}

TEST(Renderer, RandomChangesKeepTheEmulatorInStep) {
    // The fixed seed gives the same numbers on each run, so a failing frame can be reproduced.
    std::mt19937 rng(20261227);
    Screen s;
    Renderer r;
    Emulator em;
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    for (int frame = 0; frame < 300; ++frame) {
        // About one frame in four gets 2000 changes, the others 0 to 39. Positions may repeat, so
        // even a large frame can leave cells untouched.
        int changes = pick(4) == 0 ? 2000 : pick(40);
        // Runs of one attribute, as the program draws, and scattered cells.
        uint8_t attr = static_cast<uint8_t>(pick(256));
        for (int k = 0; k < changes; ++k) {
            if (pick(8) == 0) attr = static_cast<uint8_t>(pick(256));
            int row = pick(25), col = pick(80);
            s.setCell(row, col, Cell{static_cast<uint8_t>(pick(256)), attr});
        }
        if (pick(5) == 0) s.setCursorVisible(pick(2) == 0);
        if (pick(5) == 0) s.setCursorShape(pick(2) ? CursorShape::Block : CursorShape::Underline);
        s.setCursor(pick(25), pick(80));
        if (pick(50) == 0) s.setVideoMode(s.videoMode() == 3 ? 7 : 3);
        // The model stays as it is here; whatever the renderer sends after this must still leave
        // the emulator matching it.
        if (pick(40) == 0) r.invalidate();
        std::string out = r.render(s);
        ASSERT_TRUE(OnlyCsi(out)) << "frame " << frame;
        em.feed(out);
        // Stops at the first mismatch, because later frames build on the emulator's state and
        // would fail for the same cause.
        ASSERT_TRUE(Matches(em, s)) << "frame " << frame;
    }
}

}  // namespace
}  // namespace platform

#endif  // NORVAN_HAVE_VTERM
