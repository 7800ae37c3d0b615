#pragma once
// The desk calculator: four functions and one memory in a small box drawn
// straight onto the screen over the desktop, driven by the keyboard or by
// clicks on its key labels, with the desktop clock kept running. Its number
// shows right-aligned with a trailing sign place. Every opening starts from
// zero with an empty memory; the screen under it comes back when it closes.

#include <cstdint>
#include <string>

namespace toolkit {
class Toolkit;
}

namespace utilities {

// A result of larger magnitude is an overflow.
inline constexpr double CALC_LIMIT = 999999999999999.0;

// The number text of a value: up to 16 significant digits, a blank in front
// of a value of 0 or more and "-" in front of a negative one, no "0" before
// the point (" .5"). Magnitudes from 0.01 up to 15 integer digits are plain
// digits; others take the exponent form " 3.333333333333333D-03", always
// with sixteen digits, so it is longer than the 20 characters a plain text
// takes at most. Magnitudes below 1D-99 read as 0.
std::string CalculatorNumberText(double value);

// The 16 characters of the number field for a display text: the digits in
// a picture made to the text, and the sign place. A text whose integer
// digits do not fit the picture gives up decimals for them; one too large
// for the field shows as mantissa and exponent.
std::string CalculatorNumberField(const std::string& displayText);

// The F1 box listing the keys.
void ShowCalculatorKeys(toolkit::Toolkit& tk);

// The key label under the mouse pointer: the screen characters at the
// pointer's column and its two neighbours (characters 174 and 13 read as
// blanks); empty on rows 1 to 7 and where the character under the pointer
// is not a label character.
std::string ReadKeyLabelAtPointer(toolkit::Toolkit& tk, int row, int column);

// Runs the calculator until Esc, Q (PgDn), an extended key after M, or a
// click on Q or the menu bar. The desktop clock is written at its place in
// its attribute while the calculator waits.
void RunCalculator(toolkit::Toolkit& tk, int16_t clockRow, int16_t clockColumn,
                   int16_t screenAttribute);

// The calculator's working state and its box on the screen.
class Calculator {
public:
    explicit Calculator(toolkit::Toolkit& tk) : tk_(tk) {}

    // Saves the screen under the box and draws it.
    void Open();
    // Puts the screen back.
    void Close();

    // One key of the key pad: a digit, ".", "+", "-", "*", "/", "=", "C"
    // (clear input), "W" (erase all), "N" (sign), "MC", "MR", "M+", "M-" or
    // Backspace (character 8). Any other key does nothing.
    void HandleKey(const std::string& key);

    double accumulator() const { return accumulator_; }
    double memory() const { return memory_; }

private:
    void Show();
    void ShowMemoryMark();
    // A refused key: the error tones, unless more keys are already waiting
    // (held down or pasted), which would only queue up behind the sound.
    void Refuse();
    // A message on the display line for 36 clock ticks, then blanks.
    void Flash(const std::string& message);
    void Calculate();
    void OverflowCheck();
    void Digit(char digit);
    void Point();
    void Operator(const std::string& op);
    void Backspace();

    toolkit::Toolkit& tk_;
    double accumulator_ = 0, input_ = 0, lastOperand_ = 0, memory_ = 0;
    std::string typed_, display_, pendingOperator_;
    bool entering_ = false, afterTotal_ = false, operationPending_ = false, memoryMark_ = false;
};

}  // namespace utilities
