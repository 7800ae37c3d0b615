// What reaches the terminal when a window opens and closes: the cells that
// changed, and no others.

#include <gtest/gtest.h>

#include <array>

#include "platform/renderer.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace {

using Cells = std::array<platform::Cell, platform::Screen::kRows * platform::Screen::kCols>;

// Characters the bytes put on the screen: UTF-8 glyphs outside escape sequences.
int GlyphsSent(const std::string& bytes) {
    int glyphs = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x1B) {
            // CSI: parameters and intermediates up to the final byte.
            for (i += 2; i < bytes.size(); ++i) {
                unsigned char f = static_cast<unsigned char>(bytes[i]);
                if (f >= 0x40 && f <= 0x7E) break;
            }
        } else if ((c & 0xC0) != 0x80) {
            ++glyphs;
        }
    }
    return glyphs;
}

int CellsChanged(const Cells& before, const Cells& after) {
    int n = 0;
    for (size_t i = 0; i < before.size(); ++i) n += before[i] == after[i] ? 0 : 1;
    return n;
}

}  // namespace

TEST(WindowOutput, OpeningAndClosingSendOnlyTheChangedCells) {
    toolkittest::ToolkitRig r;
    r.tk.window.ResetWindowTables();
    // A desktop of shade characters to open the window over.
    for (int row = 2; row <= 25; ++row) r.tk.screen.WriteScreenText(row, 1, std::string(80, '\xB0'), 0x1B);
    platform::Renderer renderer;
    const std::string first = renderer.render(r.screen());
    ASSERT_GE(GlyphsSent(first), 80 * 24);

    const Cells desktop = r.screen().cells();
    r.tk.window.PushWindow(1, toolkit::Rect{8, 20, 16, 60}, toolkit::ColourSet{15, 9, 15, 9}, 14,
                           toolkit::kModalWindow, toolkit::FrameKind::Single, "Test");
    const Cells withWindow = r.screen().cells();
    const int opened = CellsChanged(desktop, withWindow);
    ASSERT_GT(opened, 9 * 41);  // frame, interior and shadow
    const int sentOpen = GlyphsSent(renderer.render(r.screen()));
    // Every changed cell goes out; unchanged ones only where a short gap on a
    // row is cheaper to resend than to jump over.
    EXPECT_GE(sentOpen, opened);
    EXPECT_LE(sentOpen, opened + 2 * 12);
    EXPECT_EQ(renderer.render(r.screen()), "");

    r.tk.window.PopWindow(1);
    EXPECT_EQ(r.screen().cells(), desktop);
    const int sentClose = GlyphsSent(renderer.render(r.screen()));
    EXPECT_GE(sentClose, opened);
    EXPECT_LE(sentClose, opened + 2 * 12);
}
