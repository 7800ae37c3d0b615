#include "toolkit/screen_primitives.h"

#include <algorithm>

#include "platform/machine.h"
#include "toolkit/mouse.h"

namespace toolkit {

namespace {
constexpr int kBlockColumns = platform::Screen::kCols;  // block operations: 80 cells a row
constexpr int kScreenBytes = platform::Screen::kRows * platform::Screen::kCols * 2;

// The rectangle (1-based, inclusive) cut to the screen; false when nothing is left.
bool ClipToScreen(Rect& r) {
    r.top = std::max(r.top, 1);
    r.left = std::max(r.left, 1);
    r.bottom = std::min(r.bottom, platform::Screen::kRows);
    r.right = std::min(r.right, platform::Screen::kCols);
    return r.top <= r.bottom && r.left <= r.right;
}
}  // namespace

// ---- Block operations: page 0, 80 cells a row, plain moves ----

void ScreenPrimitives::SelectVideoSegment() {
    blockSegment = m_.screen().videoMode() == 7 ? 0xB000 : 0xB800;
}

void ScreenPrimitives::ReadScreenBlock(Rect area, std::string& buffer) {
    SelectVideoSegment();
    // Video memory ends at the screen's edges: a rectangle reaching past
    // them is read as the part that lies on the screen.
    if (!ClipToScreen(area)) return;
    const int width = area.Width();
    const int height = area.Height();
    const size_t needed = 2 + size_t(2 * width * height);
    if (buffer.size() < needed) buffer.resize(needed, '\0');
    buffer[0] = static_cast<char>(width - 1);
    buffer[1] = static_cast<char>(height - 1);
    const platform::Screen& s = m_.screen();
    size_t at = 2;
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c) {
            const platform::Cell cell = s.cell(r - 1, c - 1);
            buffer[at++] = static_cast<char>(cell.ch);
            buffer[at++] = static_cast<char>(cell.attr);
        }
}

void ScreenPrimitives::WriteScreenBlock(Point topLeft, const std::string& buffer) {
    SelectVideoSegment();
    if (buffer.size() < 2) return;
    const int width = static_cast<uint8_t>(buffer[0]) + 1;
    const int height = static_cast<uint8_t>(buffer[1]) + 1;
    PointerHidden hidden(mouse_);
    platform::Screen& s = m_.screen();
    size_t at = 2;
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c, at += 2) {
            // A short buffer gives what it holds; cells off the screen are dropped.
            if (at + 1 >= buffer.size()) return;
            const int row0 = topLeft.row - 1 + r, col0 = topLeft.column - 1 + c;
            if (row0 < 0 || row0 >= platform::Screen::kRows || col0 < 0 || col0 >= kBlockColumns)
                continue;
            s.setCell(row0, col0, platform::Cell{static_cast<uint8_t>(buffer[at]),
                                                 static_cast<uint8_t>(buffer[at + 1])});
        }
}

void ScreenPrimitives::PaintScreenAttribute(Rect area, int attribute) {
    SelectVideoSegment();
    if (!ClipToScreen(area)) return;
    PointerHidden hidden(mouse_);
    platform::Screen& s = m_.screen();
    for (int r = area.top; r <= area.bottom; ++r)
        for (int c = area.left; c <= area.right; ++c)
            s.setAttr(r - 1, c - 1, static_cast<uint8_t>(attribute));
}

// ---- Probed video state ----

void ScreenPrimitives::ProbeVideoState() {
    const platform::Screen& s = m_.screen();
    videoMode = s.videoMode();
    activePage = 0;
    if (videoMode == 7) {
        videoSegment = 0xB000;
        statusPort = 0x3BA;
        columns = 80;
        rows = 25;
        return;
    }
    videoSegment = 0xB800;
    statusPort = 0x3DA;
    columns = platform::Screen::kCols;
    // The font information call answers 24 in DL; the EGA information call
    // is answered (the stand-in counts as a VGA), so the retrace wait is
    // never switched on here.
    rows = platform::Screen::kRows;
}

void ScreenPrimitives::LocateVideoCell(int row0, int col0) {
    // Page 0 is the only page, so the page offset kept by the BIOS is 0.
    located_ = row0 * columns * 2 + col0 * 2;
}

void ScreenPrimitives::StoreVideoWord(uint16_t charAndAttr) {
    // No retrace to wait for: the store goes straight in.
    StoreVideoByte(static_cast<uint8_t>(charAndAttr & 0xFF));
    StoreVideoByte(static_cast<uint8_t>(charAndAttr >> 8));
}

void ScreenPrimitives::StoreVideoByte(uint8_t b) {
    const int at = located_++;
    if (at < 0 || at >= kScreenBytes) return;
    const int cell = at / 2;
    const int row0 = cell / kBlockColumns, col0 = cell % kBlockColumns;
    if (at % 2 == 0)
        m_.screen().setChar(row0, col0, b);
    else
        m_.screen().setAttr(row0, col0, b);
}

uint16_t ScreenPrimitives::LoadVideoWord() {
    auto byteAt = [&](int at) -> uint8_t {
        if (at < 0 || at >= kScreenBytes) return 0;
        const platform::Cell c = m_.screen().cell(at / 2 / kBlockColumns, at / 2 % kBlockColumns);
        return at % 2 == 0 ? c.ch : c.attr;
    };
    const int at = located_;
    located_ += 2;
    return static_cast<uint16_t>(byteAt(at + 1) << 8 | byteAt(at));
}

int ScreenPrimitives::SetAreaAttribute(Rect area, int attribute) {
    ProbeVideoState();
    // The size comes from the corners as given, before the top-left is moved.
    int height = std::max(area.Height(), 1);
    int width = std::max(area.Width(), 1);
    const int row = std::max(area.top, 1);
    const int column = std::max(area.left, 1);
    if (row > rows || column > columns) return 0;
    height = std::min(height, rows - (row - 1));
    width = std::min(width, columns - (column - 1));
    PointerHidden hidden(mouse_);
    for (int r = 0; r < height; ++r) {
        LocateVideoCell(row - 1 + r, column - 1);
        for (int c = 0; c < width; ++c) {
            ++located_;  // past the character
            StoreVideoByte(static_cast<uint8_t>(attribute));
        }
    }
    return 0;
}

int ScreenPrimitives::DetectDisplayAdapter() {
    ProbeVideoState();
    if (videoMode != 7) return videoMode;
    // No sync bit or light-pen latch to watch: the adapter kind stands in
    // for the measurement.
    return m_.screen().adapterKind() == 8 ? 8 : 7;
}

int ScreenPrimitives::WriteScreenText(int row, int column, const std::string& text,
                                      int attribute) {
    ProbeVideoState();
    row = std::clamp(row, 1, rows);
    column = std::clamp(column, 1, columns);
    if (text.empty()) return 0;
    PointerHidden hidden(mouse_);
    LocateVideoCell(row - 1, column - 1);
    const int last = rows * columns * 2;
    const uint16_t attr = static_cast<uint16_t>((attribute & 0xFF) << 8);
    for (unsigned char ch : text) {
        if (located_ >= last) break;  // past the last cell of the screen
        StoreVideoWord(static_cast<uint16_t>(attr | ch));
    }
    return 0;
}

}  // namespace toolkit
