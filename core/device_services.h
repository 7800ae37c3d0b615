#pragma once
// Machine services below DOS: the speaker chime, tick waits, the printer,
// the keyboard flags, the note mark at the cursor, and the library's further
// video, mouse, keyboard and printer routines. Flags are bool.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class Machine;
}

namespace toolkit {
class Toolkit;
class Mouse;
class ScreenPrimitives;
}  // namespace toolkit

namespace core {

// ---- The routines the program calls ----

// Eleven short bursts of about 2,501 Hz; the speaker is left as it was.
// SoundOn is not consulted.
void Chirp(platform::Machine& m);
// Returns after the low word of the tick count has changed n times (so
// between n - 1 and n tick intervals); at once for n of 0 or less.
void WaitTicks(platform::Machine& m, int n);
// Whether the BIOS status of the printer (1 = LPT1) says ready.
bool IsPrinterReady(platform::Machine& m, int printer);
// The readiness rule on a BIOS printer status byte: not 0, and none of the
// bits time-out (01h), 02h, 04h, I/O error (08h) and out of paper (20h).
bool IsReadyPrinterStatus(uint8_t status);
// n = 0 clears, n = 1 sets the Insert bit of the shift flags, any other n
// leaves it; whether the bit is set afterwards.
bool ControlInsertFlag(platform::Machine& m, int n);
// The note sign (character 13) once at the cursor, light red on blue on a
// colour screen (ColourScreen -1), else black on light grey; the cursor stays.
void DrawNoteGlyph(toolkit::Toolkit& tk);

// ---- Video ----

// The retrace-safe store of a character-and-attribute word at the located
// cell, and the matching read; both pass on by one cell.
void CopyVideoWord(toolkit::ScreenPrimitives& screen, uint16_t charAndAttr);
uint16_t LoadVideoWord(toolkit::ScreenPrimitives& screen);
// (back AND 15) x 16 OR fore, OR 80h when the foreground has bit 4 set.
int MakeAttribute(int fore, int back);
// Blanks from the cursor to the end of its row in the attribute under the
// cursor (or attribute when it is not 0); with below >= 1 also every row
// under the cursor's row. The cursor stays.
void ClearToLineEnd(toolkit::Toolkit& tk, int below, int attribute);
int GetActivePage(platform::Machine& m);
// Bit 20h of the cursor's start line hides it; ShowCursor clears the top
// three bits of the start line.
void HideCursor(platform::Machine& m);
void ShowCursor(platform::Machine& m);
int GetScreenRows(toolkit::ScreenPrimitives& screen);
int GetScreenColumns(toolkit::ScreenPrimitives& screen);
// Scrolls a rectangle (1-based, inside the screen, top < bottom and
// left < right, else nothing) by count lines or columns, blanks coming in
// in the attribute: direction 0 up, 1 down, 2 left, 3 right. A count of 0,
// or one past the rectangle, clears it.
void ScrollRectangle(toolkit::Toolkit& tk, int direction, int top, int left, int bottom, int right,
                     int count, int attribute);

// ---- Mouse, through the toolkit's gate (nothing without a driver) ----

void WaitLeftButtonUp(toolkit::Mouse& mouse);
void MouseShowPointer(toolkit::Mouse& mouse);
void MouseHidePointer(toolkit::Mouse& mouse);
// Buttons true when down; the position in driver pixels.
void MouseReadPosition(toolkit::Mouse& mouse, bool& left, bool& right, int& x, int& y);
void MouseLimitArea(toolkit::Mouse& mouse, int left, int top, int right, int bottom);
void MouseReadMotion(toolkit::Mouse& mouse, int& horizontal, int& vertical);
void MouseSetPosition(toolkit::Mouse& mouse, int x, int y);
void MouseSetSpeed(toolkit::Mouse& mouse, int horizontal, int vertical);
void MouseSetDoubleSpeed(toolkit::Mouse& mouse, int speed);
// Presses (releases) of that button since the last call, and where the last one was.
void MouseLeftPresses(toolkit::Mouse& mouse, int& count, int& x, int& y);
void MouseRightPresses(toolkit::Mouse& mouse, int& count, int& x, int& y);
void MouseLeftReleases(toolkit::Mouse& mouse, int& count, int& x, int& y);
void MouseRightReleases(toolkit::Mouse& mouse, int& count, int& x, int& y);

// ---- Keyboard ----

// Waits for a key: its character code, or minus its scan code for an
// extended key (character 0, or E0h with a scan code).
int ReadKeyCode(platform::Machine& m);
bool IsKeyWaiting(platform::Machine& m);
// The shift flag word (the stand-in keeps only the low byte).
int ReadShiftFlagsWord(platform::Machine& m);
// Reads and drops every key that is waiting.
void FlushKeyboard(platform::Machine& m);
// Like ControlInsertFlag on the bits 40h, 20h and 10h.
bool ControlCapsLock(platform::Machine& m, int n);
bool ControlNumLock(platform::Machine& m, int n);
bool ControlScrollLock(platform::Machine& m, int n);

// ---- Printer ----

int ReadPrinterStatus(platform::Machine& m, int printer);

// ---- Texts ----

// For the first ten letters and digits of the text: value x 10 + the
// character's value (digits 0 to 9, letters A to Z case-blind 16 to 41),
// other characters skipped; the low 32 bits of the 64-bit value.
int32_t ParseCodeNumber(const std::string& text);
// The number (1-based, counted from lower) of the first element from index
// lower to index upper that equals text; 0 when none, -1 when upper < lower.
// Indices past the array match nothing.
int FindTextInArray(const std::string& text, int upper, int lower,
                    const std::vector<std::string>& array);

// ---- The routines that keep state of their own ----

class DeviceLibrary {
public:
    // Waits n units of about 1/44 of a clock tick. Units are counted up and
    // whole ticks waited as they add up, so many short pauses last as long
    // as their sum.
    void DelayUnits(platform::Machine& m, int n);
    // Blanks the screen in the attribute in seven interleaved passes, each
    // after a pause of `pause` units: pass k (0 to 6) blanks every eighth
    // cell from cell k, the last pass also those from cell 7.
    void WipeScreen(toolkit::Toolkit& tk, int pause, int attribute);
    // Clears a rectangle (1-based) in the attribute by growing the cleared
    // area from its centre, one row and three columns each way a step, with
    // a pause of `pause` units (at least 1) after each step.
    void OpenRectangle(toolkit::Toolkit& tk, int top, int left, int bottom, int right,
                       int attribute, int pause);

    // Three multiplicative congruential generators (moduli 30269, 30307 and
    // 30323); the fraction of the sum of their quotients is the draw.
    void SeedRandom(int ignored, int seed);
    // From the smaller to the larger of a and b, both included.
    int RandomBetween(int a, int b);

    // Whether the driver's state fits the 1,024-byte buffer and was saved.
    bool SaveMouseState(toolkit::Mouse& mouse);
    // Whether a saved state was put back (false when nothing was saved).
    bool RestoreMouseState(toolkit::Mouse& mouse);

    // The print-screen status byte: 1 while a print runs (or to stop
    // PrintScreen), 0 idle, FFh after a failed print.
    void DisablePrintScreen() { printScreenStatus = 1; }
    void EnablePrintScreen() { printScreenStatus = 0; }
    // When printer 1 is ready and no print is under way: the 25 rows of the
    // screen to the printer, each followed by CR LF, as one job.
    void PrintScreen(platform::Machine& m);

    void StoreFormatByte(int value) { formatByte = static_cast<uint8_t>(value); }

    uint8_t printScreenStatus = 0;
    uint8_t formatByte = 0;

private:
    int delayUnitsOwed_ = 0;
    std::array<int, 3> random_ = {1, 10000, 3000};
    std::vector<uint8_t> mouseState_;
    bool mouseStateSaved_ = false;
};

}  // namespace core
