/*
 * Paints the idle screen and runs the start-up greeting. Both routines take their look and sound
 * from tk.shared, where ColourScreen picks the colours and SoundOn the tones. DrawDesktop clears
 * the whole screen, row 1 included, so a menu bar has to be drawn after it.
 */
#include "core/desktop.h"

#include "core/message_box.h"
#include "toolkit/toolkit.h"

namespace core {

namespace {

struct DesktopColours {
    int fore, back;  // the screen after clearing
    int shade;       // rows 2 to 25
    int bar;         // title and status line
};

DesktopColours ColoursFor(const toolkit::SharedValues& v) {
    if (v.ColourScreen == -1) return {15, 1, 0x1B, 0x30};
    return {15, 0, 0x07, 0x70};
}

// Seven tones each way: rising 2000, 2150 up to 2900, falling 3000, 2850 down to 2100.
constexpr int kSweepLow = 2000, kSweepHigh = 3000, kSweepStep = 150;
constexpr double kSweepToneTicks = 0.1;

}  // namespace

void DrawDesktop(toolkit::Toolkit& tk) {
    const DesktopColours c = ColoursFor(tk.shared);
    tk.mouse.HideMousePointer();
    // The screen always has 25 lines here.
    tk.console.Color(c.fore, c.back);
    tk.console.Cls();
    const std::string shade(80, kShadeChar);
    // The shade goes down first, because the title and the status line overwrite parts of it.
    for (int row = 2; row <= 25; ++row) tk.screen.WriteScreenText(row, 1, shade, c.shade);
    tk.screen.WriteScreenText(2, 30, kDesktopTitle, c.bar);
    std::string status = kDesktopStatusLine;
    // Padded from 9 to 80 characters so that the bar colour spans the row.
    status.resize(80, ' ');
    tk.screen.WriteScreenText(25, 1, status, c.bar);
    tk.mouse.ShowMousePointer();
}

void ShowAboutBox(toolkit::Toolkit& tk) {
    if (tk.shared.SoundOn == -1)
        for (int hz = kSweepLow; hz <= kSweepHigh; hz += kSweepStep)
            tk.machine.tone(hz, kSweepToneTicks);
    ShowMessageBox(tk, toolkit::TextMode::Centred,
                   "Norvane 4.1||Your Personal Information Manager||", toolkit::Rect{9, 15, 17, 65},
                   GetSchemeWhiteOnRed(tk.shared), "OK");
    if (tk.shared.SoundOn == -1)
        for (int hz = kSweepHigh; hz >= kSweepLow; hz -= kSweepStep)
            tk.machine.tone(hz, kSweepToneTicks);
}

}  // namespace core
