#pragma once
// Direct reads and writes of the text screen: text in one attribute,
// attribute rectangles, screen blocks, and the probed video state.
// Rows and columns are 1-based unless a routine says otherwise.

#include <cstdint>
#include <string>

#include "toolkit/window_types.h"

namespace platform {
class Machine;
}

namespace toolkit {

class Mouse;

class ScreenPrimitives {
public:
    explicit ScreenPrimitives(platform::Machine& m) : m_(m) {}

    // Block state.
    void SelectVideoSegment();
    static int ComputeCellOffset(int row0, int col0) { return row0 * 160 + col0 * 2; }
    // Buffer: byte 0 width - 1, byte 1 height - 1, then the cells (char, attr).
    // The block routines and PaintScreenAttribute keep to the part of the
    // rectangle that lies on the screen.
    void ReadScreenBlock(Rect area, std::string& buffer);
    // The block's top-left cell goes to the point.
    void WriteScreenBlock(Point topLeft, const std::string& buffer);
    void PaintScreenAttribute(Rect area, int attribute);

    // Probed video state.
    void ProbeVideoState();
    void LocateVideoCell(int row0, int col0);
    void StoreVideoWord(uint16_t charAndAttr);
    void StoreVideoByte(uint8_t b);
    // A height or width below 1 (bottom above top, right left of left) counts
    // as 1; a top or left below 1 as 1; the rest is cut at the screen's edges.
    int SetAreaAttribute(Rect area, int attribute);
    int DetectDisplayAdapter();
    int WriteScreenText(int row, int column, const std::string& text, int attribute);

    // The video word at the located cell, which is then passed by one cell.
    uint16_t LoadVideoWord();
    // The gate through which the writing routines hide the mouse pointer
    // while they write (none until one is attached).
    void AttachMouse(Mouse* mouse) { mouse_ = mouse; }

    // The probed values.
    int videoMode = 7, columns = 80, rows = 25, activePage = 0;
    uint16_t videoSegment = 0xB000, statusPort = 0x3BA, blockSegment = 0xB800;
    bool retraceWait = false;

private:
    platform::Machine& m_;
    Mouse* mouse_ = nullptr;
    int located_ = 0;  // byte offset of the located cell within the page
};

}  // namespace toolkit
