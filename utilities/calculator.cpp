// The desk calculator.

#include "utilities/calculator.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "core/device_services.h"
#include "core/key_waits.h"
#include "core/message_box.h"
#include "toolkit/dialog_keys.h"
#include "toolkit/toolkit.h"
#include "utilities/number_format.h"

namespace utilities {

namespace {

// The box, its display line and number field, the labels (screen rows and
// columns); the colours are the same on every screen.
constexpr int kTop = 7, kLeft = 29, kBottom = 18, kRight = 51;
// The mark starts at column 31 and the number at 34. The 19-column display line and the 16-column
// number field both end at column 49, so blanking the line clears mark and number together.
constexpr int kDisplayRow = 9, kMarkColumn = 31, kFieldColumn = 34;
constexpr int kDisplayAttribute = 79;  // white on red
constexpr int kLabelAttribute = 63;    // white on cyan
constexpr int kShadowAttribute = 8;
constexpr int kLabelColumn = 32;
constexpr int kFieldWidth = 16;
constexpr int kDisplayWidth = 19;
constexpr size_t kTypedLimit = 15;  // the "." may make the typed text this long
constexpr size_t kDigitLimit = 14;  // a digit is refused from this length on
constexpr int kMessageTicks = 36;
constexpr int kClickPauseTicks = 6;

// Two blanks or more separate the labels, so the three characters ReadKeyLabelAtPointer takes
// around the pointer never reach into a second label.
const char* const kLabelRows[] = {"MC  7  8  9  /  Q", "MR  4  5  6  *  W", "M+  1  2  3  -  C",
                                  "M-  0  .  =  +  N"};

// Compares directly because std::isdigit is undefined for a negative char, which screen characters
// above 127 can be.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text without its leading and trailing blanks.
std::string WithoutBlanks(const std::string& text) { return toolkit::Trimmed(toolkit::LeftTrimmed(text)); }

// A text already as wide as the field or wider comes back uncut.
std::string PadLeft(const std::string& text, size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The value of the number a typed text starts with: leading blanks, a
// sign, digits and one point, read up to the first character that does not
// belong, a blank among them ("1 2" is 1), and converted to the nearest
// double. (The diary's fields read theirs otherwise: blanks anywhere are
// skipped.)
double LeadingNumberValue(const std::string& text) {
    size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return 0;
    std::string clean;
    if (text[i] == '-' || text[i] == '+') clean += text[i++];
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !point) {
            point = true;
        } else if (!IsDigit(c)) {
            break;
        }
        clean += c;
    }
    // A text without digits, such as "", "-" or ".", converts to 0, which Backspace relies on when
    // it removes the last digit.
    return std::strtod(clean.c_str(), nullptr);
}

// Mantissa and exponent of a number text: its sign, its significant digits
// as d.ddd and the power of ten.
struct Scientific {
    bool negative = false;
    std::string mantissa = "0";
    long exponent = 0;
};

// Collects the digits and notes how many stand before the point. "1234.5" gives digits 12345 with
// 4 before the point, so exponent 4 - 0 - 1 = 3 and mantissa 1.2345. ".005" gives 005 with 0
// before it and the first nonzero digit at index 2, so exponent 0 - 2 - 1 = -3.
Scientific ScientificOf(const std::string& text) {
    Scientific s;
    // Only a minus in front of the exponent mark is the number's sign; the one in "1.5D-03"
    // belongs to the exponent.
    s.negative = text.find('-') != std::string::npos &&
                 text.find('-') < text.find_first_of("DE");
    std::string mantissaText = text;
    const size_t mark = text.find_first_of("DE");
    long shift = 0;
    if (mark != std::string::npos) {
        mantissaText = text.substr(0, mark);
        shift = std::strtol(text.c_str() + mark + 1, nullptr, 10);
    }
    std::string digits;
    long before = -1;
    for (char c : mantissaText) {
        if (c == '.' && before < 0) before = static_cast<long>(digits.size());
        if (IsDigit(c)) digits += c;
    }
    if (before < 0) before = static_cast<long>(digits.size());
    const size_t first = digits.find_first_not_of('0');
    // With no digit other than 0 the defaults stand: mantissa "0" and exponent 0.
    if (first == std::string::npos) return s;
    s.exponent = before - static_cast<long>(first) - 1 + shift;
    s.mantissa = digits.substr(first, 1) + "." + digits.substr(first + 1);
    return s;
}

// The number field for a value too wide for plain digits: as many mantissa
// digits as fit beside the exponent in 15 columns, then the sign place.
std::string ScientificField(const std::string& text) {
    const Scientific s = ScientificOf(text);
    // Nine decimals make a mantissa of 11 characters, and an exponent such as D+15 adds 4, which
    // fills the 15 columns. A three-digit exponent needs one more, so the mantissa gives up a
    // decimal.
    for (int decimals = 9; decimals >= 0; --decimals) {
        std::string m = RoundNumberText(decimals, s.mantissa);
        long exponent = s.exponent;
        if (m.size() > 1 && IsDigit(m[1])) {  // 9.99... rounded up to 10.0...
            m = "1";
            if (decimals > 0) m.append(1, '.').append(static_cast<size_t>(decimals), '0');
            ++exponent;
        }
        char e[24];
        std::snprintf(e, sizeof e, "D%c%02ld", exponent < 0 ? '-' : '+', std::labs(exponent));
        const std::string body = m + e;
        if (body.size() <= 15) return PadLeft(body, 15) + (s.negative ? "-" : " ");
    }
    return std::string(kFieldWidth, ' ');
}

// A picture of integer places, the point and the decimals, 15 wide.
std::string Picture(int integerPlaces) {
    // Places, point and decimals share 15 characters: 10 places leave 4 decimals. From 14 places
    // on no decimal fits beside the point, so the picture becomes 15 places without one.
    const int decimals = 14 - integerPlaces;
    if (decimals <= 0) return std::string(15, '#');
    return std::string(static_cast<size_t>(integerPlaces), '#') + "." +
           std::string(static_cast<size_t>(decimals), '#');
}

int IntegerPlaces(const std::string& picture) {
    const size_t point = picture.find('.');
    return static_cast<int>(point == std::string::npos ? picture.size() : point);
}

}  // namespace

// Works on the text of "%.15e", whose parts stand at fixed indexes: the first digit at 0, fifteen
// more from 2 and the exponent from 18. 1234.5 has exponent 3, so 4 digits go before the point and
// the result is " 1234.5"; 0.05 has exponent -2, so one zero follows the point and the result is "
// .05".
std::string CalculatorNumberText(double value) {
    // Zero is handled here because stripping its trailing zeros below would leave no digits at
    // all. Infinity and NaN have no such digits either and read as 0.
    if (value == 0 || !std::isfinite(value)) return " 0";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15e", std::fabs(value));
    const std::string text = buffer;  // d.ddddddddddddddde+XX
    const std::string digits = text.substr(0, 1) + text.substr(2, 15);
    const long exponent = std::strtol(text.c_str() + 18, nullptr, 10);
    const std::string sign = value < 0 ? "-" : " ";
    if (exponent < -99) return " 0";
    if (exponent >= -2 && exponent <= 14) {
        std::string significant = digits.substr(0, digits.find_last_not_of('0') + 1);
        if (exponent < 0)
            return sign + "." + std::string(static_cast<size_t>(-exponent - 1), '0') + significant;
        const size_t whole = static_cast<size_t>(exponent + 1);
        // Puts back the integer zeros that were stripped as trailing: 100 has the single
        // significant digit 1 and 3 whole places, so two zeros are added.
        if (significant.size() <= whole) return sign + significant + std::string(whole - significant.size(), '0');
        return sign + significant.substr(0, whole) + "." + significant.substr(whole);
    }
    char e[24];
    std::snprintf(e, sizeof e, "D%c%02ld", exponent < 0 ? '-' : '+', std::labs(exponent));
    return sign + digits.substr(0, 1) + "." + digits.substr(1) + e;
}

std::string CalculatorNumberField(const std::string& displayText) {
    const std::string text = toolkit::Trimmed(displayText);
    if (text.empty()) return std::string(kFieldWidth, ' ');

    if (text.size() > 20) {
        // An exponent form. A negative exponent e is written out as e - 1
        // zeros after the point, cut to 15 characters, shown to 13 decimals.
        if (text[text.size() - 3] == '-') {
            // Counts on the layout of CalculatorNumberText: sign at index 0, first digit at 1, the
            // other digits from 3 and a two-digit exponent at the end.
            const int e = 10 * (text[text.size() - 2] - '0') + (text[text.size() - 1] - '0');
            // " 3.333333333333333D-03" has e = 3 and becomes " .003333...". The cut to 15
            // characters keeps the sign, the point and 13 decimals, and also drops the exponent
            // part copied along with the digits.
            std::string plain = text.substr(0, 1) + "." +
                                std::string(static_cast<size_t>(e > 0 ? e - 1 : 0), '0') +
                                text.substr(1, 1) + text.substr(3);
            plain = RoundNumberText(13, plain.substr(0, 15));
            return PadLeft(FormatNumberText(0, plain, "#.#############-"), kFieldWidth);
        }
        return ScientificField(text);
    }

    // The point stands as far from the right as in the text; more than six
    // decimals are shown as six.
    std::string picture(15, '#');
    const size_t point = text.find('.');
    if (point != std::string::npos) {
        size_t decimals = 0;
        while (point + 1 + decimals < text.size() && IsDigit(text[point + 1 + decimals])) ++decimals;
        if (decimals > 6) {
            picture = "########.######";
        } else if (point + 1 < 15) {
            const std::string wide =
                std::string(15 + point, '#') + "." + std::string(decimals, '#');
            // Takes the last 15 characters of an overlong picture, which fixes the decimals and
            // leaves the rest to integer places: " 12.34" has 2 decimals, so 12 places, the point
            // and 2 decimals remain.
            picture = wide.substr(wide.size() - 15);
        }
    }
    // Integer digits are never dropped: decimals make room for them.
    int integerDigits = 0;
    for (size_t i = 0; i < text.size() && i != point; ++i) integerDigits += IsDigit(text[i]);
    // For " 1234567890.123456" the six decimals leave only 8 places; its 10 integer digits need
    // Picture(10), which shows 4 decimals.
    if (integerDigits > IntegerPlaces(picture)) picture = Picture(integerDigits);
    // A "%" in the field means the number did not fit. Each further turn trades a decimal for an
    // integer place, as when 99999999.9999999 rounds up to nine integer digits. The loop ends with
    // a fitting field or, at 15 places, with the exponent form.
    for (;;) {
        const std::string field = FormatNumberText(0, text, picture + "-");
        if (field.find('%') == std::string::npos) return PadLeft(field, kFieldWidth);
        // Rounding carried into one more integer digit.
        const int places = IntegerPlaces(picture);
        if (places >= 15) return ScientificField(text);
        picture = Picture(places + 1);
    }
}

void ShowCalculatorKeys(toolkit::Toolkit& tk) {
    core::ShowMessageBox(tk, toolkit::TextMode::PlainLine,
                         "MC Clear Memory|MR Recall Memory|M+ Add to Memory|"
                         "M- Subtract from Memory|Q  Quit|W  Erase all|C  Clear input|"
                         "N  Toggle neg/pos|/  Divide|*  Multiply|-  Subtract|+  Add|"
                         ".  Decimal|=  Total||BackSpc= Erase digit|",
                         toolkit::Rect{5, 53, 23, 77}, core::GetSchemeWhiteOnLightGreen(tk.shared),
                         "OK");
}

std::string ReadKeyLabelAtPointer(toolkit::Toolkit& tk, int row, int column) {
    if (row <= 7) return {};
    const platform::Screen& screen = tk.machine.screen();
    auto at = [&](int c) {
        // Rows and columns count from 1 here, screen cells from 0. Both neighbours are read too,
        // so the column needs one on each side; RunCalculator passes only columns of the box.
        const uint8_t ch = screen.cell(row - 1, c - 1).ch;
        return ch == 174 || ch == 13 ? ' ' : static_cast<char>(ch);
    };
    const uint8_t under = static_cast<uint8_t>(at(column));
    // A blank lies below this range, so a click between two labels yields no label.
    if (!((under >= 37 && under <= 92) || under == 241 || under == 250 || under == 251)) return {};
    return {at(column - 1), at(column), at(column + 1)};
}

// The save must come before the first drawing, and it reaches beyond the box because the shadow
// covers the row below and two columns to the right. The number is not drawn here: the display
// line stays blank until a key shows something.
void Calculator::Open() {
    toolkit::PointerHidden hidden(tk_.mouse);
    // This buffer slot carries the saved screen from Open to Close, so the two calls belong
    // together and nothing else may use the slot between them.
    std::string& saved = tk_.window.ScreenBuffers[10][1];
    tk_.general.SaveScreenArea({kTop, kLeft, kBottom + 2, kRight + 2}, saved);
    const toolkit::TextColours frame{15, core::GetSchemeWhiteOnLightCyan(tk_.shared).textBack};
    tk_.general.DrawFrame({kTop, kLeft, kBottom, kRight}, frame, "", true);
    tk_.screen.PaintScreenAttribute({kTop + 1, kRight + 1, kBottom + 1, kRight + 2},
                                    kShadowAttribute);
    tk_.screen.PaintScreenAttribute({kBottom + 1, kLeft + 1, kBottom + 1, kRight + 2},
                                    kShadowAttribute);
    tk_.general.DrawFrame({kDisplayRow - 1, kLeft + 1, kDisplayRow + 1, kRight - 1}, frame, "",
                          false);
    tk_.screen.WriteScreenText(kDisplayRow, kMarkColumn, std::string(kDisplayWidth, ' '),
                               kDisplayAttribute);
    // The labels land on rows 11, 13, 15 and 17, the span in which RunCalculator accepts clicks.
    for (int i = 0; i < 4; ++i)
        tk_.screen.WriteScreenText(11 + 2 * i, kLabelColumn, kLabelRows[i], kLabelAttribute);
}

void Calculator::Close() {
    toolkit::PointerHidden hidden(tk_.mouse);
    std::string& saved = tk_.window.ScreenBuffers[10][1];
    tk_.general.RestoreScreenArea({kTop, kLeft}, saved);
    saved.clear();
}

// Draws display_ through the formatter and then the memory mark, which is needed again after Flash
// has blanked the whole line.
void Calculator::Show() {
    tk_.screen.WriteScreenText(kDisplayRow, kFieldColumn, CalculatorNumberField(display_),
                               kDisplayAttribute);
    ShowMemoryMark();
}

void Calculator::ShowMemoryMark() {
    tk_.screen.WriteScreenText(kDisplayRow, kMarkColumn, memoryMark_ ? "M" : " ",
                               kDisplayAttribute);
}

void Calculator::Refuse() {
    if (!tk_.machine.keyWaiting()) core::PlayErrorTones(tk_);
}

// Both messages passed in are 19 characters, the full display line, so they cover mark and number.
// The line is blank afterwards until the caller shows the number again.
void Calculator::Flash(const std::string& message) {
    core::PlayErrorTones(tk_);
    tk_.screen.WriteScreenText(kDisplayRow, kMarkColumn, message, kDisplayAttribute);
    core::WaitTicks(tk_.machine, kMessageTicks);
    tk_.screen.WriteScreenText(kDisplayRow, kMarkColumn, std::string(kDisplayWidth, ' '),
                               kDisplayAttribute);
}

void Calculator::OverflowCheck() {
    // Written as "within the limit, return" so that NaN, which fails every comparison, is reset
    // like an overflow. The display is only emptied here; the callers draw it with Show
    // afterwards.
    if (std::fabs(accumulator_) <= CALC_LIMIT) return;
    Flash("** Overflow Error**");
    accumulator_ = 0;
    input_ = 0;
    typed_.clear();
    display_.clear();
}

// Combines accumulator_ with input_ by the waiting operator. When none has been given yet the last
// branch adds, so "5 =" gives 0 + 5 = 5.
void Calculator::Calculate() {
    const std::string& op = pendingOperator_;
    if (op == "-") {
        accumulator_ -= input_;
    } else if (op == "*") {
        accumulator_ *= input_;
    } else if (op == "/") {
        // Dividing by zero would leave infinity or NaN in accumulator_. The calculation is reset
        // instead and goes on below with a result of 0.
        if (input_ == 0) {
            Flash(" ** Div by Zero ** ");
            accumulator_ = 0;
            input_ = 0;
            typed_.clear();
            display_.clear();
            Show();
        } else {
            accumulator_ /= input_;
        }
    } else {
        accumulator_ += input_;
    }
    // The text is made before the check because OverflowCheck empties it; Show then draws either
    // the result or a blank field.
    display_ = CalculatorNumberText(accumulator_);
    OverflowCheck();
    Show();
    // For "=" afterTotal_ is already set, so a total leaves the remembered operand as it was.
    if (!afterTotal_) lastOperand_ = input_;
    input_ = 0;
    // An empty typed_ is how Operator and Backspace know that no number has been entered since.
    typed_.clear();
}

void Calculator::Digit(char digit) {
    entering_ = true;
    // A digit after "=" starts a new calculation, so the old total is dropped.
    if (afterTotal_) {
        accumulator_ = 0;
        afterTotal_ = false;
        operationPending_ = false;
    }
    const size_t point = typed_.find('.');
    const size_t decimals = point == std::string::npos ? 0 : typed_.size() - point - 1;
    // The length counts a point and a sign as well. The check comes before the digit is added, so
    // a seventh decimal is still accepted and an eighth refused, while the field shows six at
    // most.
    if (typed_.size() >= kDigitLimit || decimals > 6) {
        Refuse();
        return;
    }
    typed_ += digit;
    display_ = typed_;
    input_ = LeadingNumberValue(typed_);
    Show();
}

void Calculator::Point() {
    entering_ = true;
    if (afterTotal_) {
        accumulator_ = 0;
        afterTotal_ = false;
        operationPending_ = false;
    }
    // A second point is refused. The limit is one above that for digits, so a number of 14 digits
    // can still take its point.
    if (typed_.find('.') != std::string::npos || typed_.size() >= kTypedLimit) {
        Refuse();
        return;
    }
    if (typed_.empty()) {
        typed_ = "0.";
    } else {
        typed_ = toolkit::Trimmed(typed_) + ".";
    }
    // The typed text as it stands, not through the formatter.
    tk_.screen.WriteScreenText(kDisplayRow, kFieldColumn, PadLeft(typed_, 15) + " ",
                               kDisplayAttribute);
    ShowMemoryMark();
    // display_ keeps its former text here; the next digit replaces it with the typed number, point
    // included.
    input_ = LeadingNumberValue(typed_);
}

// Works strictly from left to right. In "2 + 3 * 4 =" the "*" first completes 2 + 3 = 5 and then
// waits itself, so the total is 20.
void Calculator::Operator(const std::string& op) {
    entering_ = false;
    // Without a new number the last operand is used again: "5 + +" calculates 5 + 5 = 10, and
    // another "+" makes 15.
    if (typed_.empty()) {
        input_ = lastOperand_;
        typed_ = CalculatorNumberText(lastOperand_);
    }
    if (operationPending_) {
        Calculate();
        // Stored only after Calculate, which still needs the previous operator.
        pendingOperator_ = op;
        return;
    }
    pendingOperator_ = op;
    operationPending_ = true;
    // Right after "=" the total becomes the first operand, so "5 + 3 = + 2 =" goes on from 8 and
    // gives 10.
    if (afterTotal_) {
        input_ = accumulator_;
        afterTotal_ = false;
    } else {
        accumulator_ = input_;
    }
    lastOperand_ = input_;
    input_ = 0;
    typed_.clear();
    OverflowCheck();
    Show();
}

// Edits only a typed number; a result cannot be shortened because typed_ is empty by then.
void Calculator::Backspace() {
    if (typed_.empty()) {
        Refuse();
        return;
    }
    if (!tk_.machine.keyWaiting()) tk_.machine.beep();
    // "N" can leave a blank in the sign place, as in " 5". Were it kept, removing the digit would
    // leave a text that is blank but not empty.
    typed_ = WithoutBlanks(typed_);
    if (!typed_.empty()) typed_.pop_back();
    input_ = LeadingNumberValue(typed_);
    display_ = typed_;
    Show();
}

void Calculator::HandleKey(const std::string& key) {
    if (key.size() == 1 && IsDigit(key[0])) {
        Digit(key[0]);
    } else if (key == ".") {
        Point();
    } else if (key == "+" || key == "-" || key == "*" || key == "/") {
        Operator(key);
    } else if (key == "=") {
        // Both flags must be set before Calculate: afterTotal_ keeps it from replacing
        // lastOperand_. The cleared operationPending_ makes the next operator start from the total
        // instead of calculating again.
        afterTotal_ = true;
        entering_ = false;
        operationPending_ = false;
        Calculate();
    } else if (key == std::string(1, static_cast<char>(toolkit::keys::kBackspace))) {
        Backspace();
    } else if (key == "MC") {
        memory_ = 0;
        memoryMark_ = false;
        ShowMemoryMark();
    } else if (key == "MR") {
        accumulator_ = memory_;
        display_ = CalculatorNumberText(memory_);
        Show();
    } else if (key == "M+" || key == "M-") {
        memoryMark_ = true;
        ShowMemoryMark();
        // Takes the number being entered or, when that is 0, the accumulator: after "5 + 3 =" it
        // is 8.
        const double amount = input_ != 0 ? input_ : accumulator_;
        memory_ += key == "M+" ? amount : -amount;
    } else if (key == "C") {
        // Only the entry goes. The accumulator and the waiting operator stay, so "5 + 9", "C", "3
        // =" gives 8.
        input_ = 0;
        typed_.clear();
        display_.clear();
        Show();
    } else if (key == "W") {
        memory_ = 0;
        memoryMark_ = false;
        afterTotal_ = false;
        accumulator_ = 0;
        input_ = 0;
        typed_.clear();
        display_.clear();
        Show();
    } else if (key == "N") {
        // While a number is being entered its text is rewritten with the new sign, so further
        // digits extend it: 5, "N", 2 reads -52. After an operator or "=" the accumulator changes
        // sign instead.
        if (entering_) {
            input_ = -input_;
            typed_ = CalculatorNumberText(input_);
            display_ = typed_;
        } else {
            accumulator_ = -accumulator_;
            display_ = CalculatorNumberText(accumulator_);
        }
        Show();
    }
}

void RunCalculator(toolkit::Toolkit& tk, int16_t clockRow, int16_t clockColumn,
                   int16_t screenAttribute) {
    Calculator calculator(tk);
    calculator.Open();
    platform::Clock& clock = tk.machine.clock();
    // Each turn writes the clock and then looks at the mouse and the keyboard without waiting,
    // which keeps the time running. Leaving is done by break, so that Close below puts the screen
    // back.
    for (;;) {
        tk.screen.WriteScreenText(clockRow, clockColumn, core::TimeOfDayText(tk), screenAttribute);

        int row = 0, column = 0;
        bool left = false, right = false;
        tk.mouse.ReadMouse(row, column, left, right);
        if (left) {
            if (row == 1) break;
            if (row < 11 || row > 17 || column < kLeft || column > kRight) continue;
            // The last two characters of the label, without blanks.
            std::string label = toolkit::Trimmed(ReadKeyLabelAtPointer(tk, row, column));
            // The three characters read may carry a blank on either side: " MC" and "MC " both
            // become "MC", and " 7 " becomes "7".
            label = WithoutBlanks(label.size() > 2 ? label.substr(label.size() - 2) : label);
            if (label.empty()) continue;
            // Quitting is decided here because HandleKey has no "Q" and would ignore it.
            if (label == "Q") break;
            calculator.HandleKey(label);
            // A button held down repeats after the pause; one let go meanwhile
            // does not count again.
            const uint32_t start = clock.ticks();
            while (clock.ticks() - start < kClickPauseTicks) tk.mouse.ReadMouse(row, column, left, right);
            continue;
        }

        const std::optional<platform::DosKey> read = tk.machine.readKeyNoWait();
        if (!read) continue;
        const std::string delivered = toolkit::keys::FromDosKey(*read);
        // The last character stands for the whole key, so an extended key is known by its second
        // code: F1 arrives as ";" and PgDn as "Q".
        char c = delivered.back();
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
        std::string key(1, c);
        if (c == ';') {
            ShowCalculatorKeys(tk);
            continue;
        }
        if (c == toolkit::keys::kEnter) key = "=";
        if (c == toolkit::keys::kEsc || c == 'Q') break;
        if (c == 'K' || c == 'H' || c == 'P' || c == 'I' || c == toolkit::keys::kTab) continue;
        // The memory keys take two strokes. The second wait keeps the clock going, and a second
        // key other than "+", "-", "R" or "C" drops the "M" without effect.
        if (c == 'M') {
            std::string next;
            bool extended = false;
            core::WaitKeyWithClock(tk, next, extended);
            if (extended) break;
            const char n = next.empty() ? '\0' : next[0];
            if (n == '+' || n == '-') key = std::string("M") + n;
            else if (n == 'R' || n == 'r') key = "MR";
            else if (n == 'C' || n == 'c') key = "MC";
            else continue;
        }
        calculator.HandleKey(key);
    }
    calculator.Close();
}

}  // namespace utilities
