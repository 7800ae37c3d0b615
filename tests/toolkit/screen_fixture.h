#pragma once
// A toolkit over a headless machine whose screen starts as every cell '.'
// in attribute 07h, so that any stray write shows.

#include <utility>
#include <vector>

#include "tests/toolkit/toolkit_fixture.h"

namespace screentest {

struct ScreenRig : toolkittest::ToolkitRig {
    ScreenRig() {
        for (int r = 0; r < platform::Screen::kRows; ++r)
            for (int c = 0; c < platform::Screen::kCols; ++c)
                screen().setCell(r, c, platform::Cell{'.', 0x07});
    }
    platform::MouseDriver& driver() { return rig.machine->mouseDriver(); }

    // Cells (1-based) that differ from the pattern, row by row.
    std::vector<std::pair<int, int>> changed() {
        std::vector<std::pair<int, int>> out;
        for (int r = 0; r < platform::Screen::kRows; ++r)
            for (int c = 0; c < platform::Screen::kCols; ++c)
                if (!(screen().cell(r, c) == platform::Cell{'.', 0x07}))
                    out.push_back({r + 1, c + 1});
        return out;
    }
};

}  // namespace screentest
