#pragma once
// A fresh toolkit on a headless machine whose screen holds a pattern of
// characters and attributes, so that every cell a window fails to put back
// shows up in a comparison.

#include <gtest/gtest.h>

#include <string>

#include "tests/toolkit/toolkit_fixture.h"

namespace windowtest {

struct Rig : toolkittest::ToolkitRig {
    Rig() {
        platform::Screen& s = screen();
        for (int r = 0; r < platform::Screen::kRows; ++r)
            for (int c = 0; c < platform::Screen::kCols; ++c)
                s.setCell(r, c, platform::Cell{static_cast<uint8_t>('a' + (r * 3 + c) % 26),
                                               static_cast<uint8_t>((r * 11 + c * 5) % 256)});
    }

    // Every character and every attribute of the screen.
    std::string Snapshot() {
        std::string out = platform::ScreenDump(screen());
        for (int r = 1; r <= platform::Screen::kRows; ++r)
            out.append(1, '\n').append(platform::ScreenAttrRow(screen(), r));
        return out;
    }
    int Char(int row, int col) { return screen().cell(row - 1, col - 1).ch; }

    // A window in 15 on 1 text, 14 on 1 frame, title colour 11.
    void Open(int handle, int top, int left, int bottom, int right,
              toolkit::FrameKind frame = toolkit::FrameKind::Single, const std::string& title = "",
              toolkit::WindowOptions options = toolkit::kPlainWindow) {
        tk.window.PushWindow(handle, toolkit::Rect{top, left, bottom, right},
                             toolkit::ColourSet{15, 1, 14, 1}, 11, options, frame, title);
    }
};

constexpr int kTextAttr = 0x1F;   // 15 on 1
constexpr int kFrameAttr = 0x1E;  // 14 on 1
constexpr int kTitleAttr = 0x1B;  // 11 on 1

inline std::string Chars(std::initializer_list<int> codes) {
    std::string s;
    for (int c : codes) s += static_cast<char>(c);
    return s;
}

}  // namespace windowtest
