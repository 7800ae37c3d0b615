// Rounding and picture-mask layout of number texts, character by character.

#include "utilities/number_format.h"

#include <vector>

#include "toolkit/text.h"

namespace utilities {

namespace {

// Treats decimal numbers as strings of characters from start to end. FormatNumberText is the full
// path: it takes the number of decimals from the mask, has RoundNumberText bring the number to
// them, and sets the result into the mask's places. RoundNumberText first has ExpandExponentText
// write out an exponent, and leaves a round-up to CarryInto, which changes its text in place.
// Nothing is kept between calls, and a refused input comes back as an empty text.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLead(char c) { return c == ' ' || c == '-' || c == '+'; }

// Adds one to the digit at `at` and carries leftwards over nines, jumping
// over the point. Run past the first digit, a "1" goes in front of the
// digits, after a leading blank or sign.
void CarryInto(std::string& text, size_t at) {
    // The index is unsigned, so it is tested before it is counted down and position 0 is still
    // visited. With "-9.9", starting on the last digit, both nines turn to 0, the sign ends the
    // run and the 1 goes in behind it: "-10.0".
    for (size_t i = at + 1; i-- > 0;) {
        const char c = text[i];
        if (c == '.') continue;
        if (!IsDigit(c)) {
            text.insert(i + 1, 1, '1');
            return;
        }
        if (c != '9') {
            ++text[i];
            return;
        }
        text[i] = '0';
    }
    text.insert(0, 1, '1');
}

}  // namespace

std::string ExpandExponentText(const std::string& text) {
    if (text.size() < 5) return text;
    const std::string t = toolkit::Trimmed(text);
    if (t.size() < 4) return text;
    const char mark = t[t.size() - 4];
    if (mark != 'E' && mark != 'D') return text;
    const char sign = t[t.size() - 3];
    // Relies on the number-text form: the two characters after the sign are taken as digits
    // without a check.
    const int exponent = 10 * (t[t.size() - 2] - '0') + (t[t.size() - 1] - '0');
    std::string mantissa = t.substr(0, t.size() - 4);
    if (exponent == 0) return mantissa;

    std::string out;
    if (!mantissa.empty() && IsLead(mantissa[0])) {
        out += mantissa[0];
        mantissa.erase(0, 1);
    }
    // The mantissa's digits, and how many of them stand in front of its point.
    std::string digits;
    long before = -1;
    for (char c : mantissa) {
        if (c == '.') {
            if (before < 0) before = static_cast<long>(digits.size());
        } else {
            digits += c;
        }
    }
    if (before < 0) before = static_cast<long>(digits.size());
    // The exponent moves the point along the digit string. "1.5E-03" has the digits "15" with one
    // before the point, so the new place is -2 and two zeros follow "0.". "1.5E+03" gives place 4,
    // two past the digits, and becomes "1500" without a point.
    const long point = sign == '-' ? before - exponent : before + exponent;
    const long count = static_cast<long>(digits.size());
    if (point <= 0) {
        out += "0.";
        out += std::string(static_cast<size_t>(-point), '0');
        out += digits;
    } else if (point >= count) {
        out += digits + std::string(static_cast<size_t>(point - count), '0');
    } else {
        out += digits.substr(0, static_cast<size_t>(point)) + "." +
               digits.substr(static_cast<size_t>(point));
    }
    return out;
}

std::string RoundNumberText(int decimals, const std::string& text) {
    if (text.size() >= kNumberTextLimit || decimals < 0 || decimals > 255) return {};
    std::string t = ExpandExponentText(text);
    const size_t point = t.find('.');
    const size_t wanted = static_cast<size_t>(decimals);
    if (point == std::string::npos) {
        if (decimals == 0) return t;
        return t + "." + std::string(wanted, '0');
    }
    const size_t have = t.size() - point - 1;
    if (decimals == 0) {
        const bool up = have > 0 && t[point + 1] >= '5' && t[point + 1] <= '9';
        t.erase(point);
        // Cutting at the point leaves nothing of ".5", and CarryInto needs a character to start
        // on, so the 1 is written directly in that case.
        if (up && !t.empty()) CarryInto(t, t.size() - 1);
        else if (up) t.assign(1, '1');
        return t;
    }
    if (have <= wanted) return t + std::string(wanted - have, '0');
    // The first dropped digit alone decides: "2.449" to one decimal gives "2.4". The sign plays no
    // part, so "-2.25" becomes "-2.3".
    const char next = t[point + 1 + wanted];
    t.erase(point + 1 + wanted);
    if (next >= '5' && next <= '9') CarryInto(t, t.size() - 1);
    return t;
}

int CountMaskDecimals(const std::string& mask) {
    const size_t point = mask.find('.');
    if (point == std::string::npos) return 0;
    int count = 0;
    for (size_t i = point + 1; i < mask.size() && mask[i] == '#'; ++i) ++count;
    return count;
}

std::string FormatNumberText(int fill, const std::string& number, const std::string& mask) {
    if (number.empty() || mask.empty() || number.size() >= kNumberTextLimit ||
        mask.size() >= kNumberTextLimit)
        return {};
    std::string num = RoundNumberText(CountMaskDecimals(mask), number);
    if (!num.empty() && num.back() == '.') num.pop_back();

    const char filler = fill == 0 ? ' ' : static_cast<char>(fill);
    const long width = static_cast<long>(mask.size());
    // Positions 1 to width; '\0' for a position that received nothing.
    std::vector<char> out(static_cast<size_t>(width) + 1, '\0');
    auto put = [&](long at, char c) { out[static_cast<size_t>(at)] = c; };

    const bool commas = mask.find(',') != std::string::npos;
    const long lastMinus = static_cast<long>(mask.rfind('-') + 1);  // 0 when none
    const long lastPlus = static_cast<long>(mask.rfind('+') + 1);
    const long lastPoint = static_cast<long>(mask.rfind('.') + 1);
    const bool twoDollars = mask.find("$$") != std::string::npos;
    const bool oneDollar = !twoDollars && mask.find('$') != std::string::npos;
    const bool negative = num.find('-') != std::string::npos;

    long signPlace = 0;
    // A mask of one character gets no sign place, since that would leave no room for a digit.
    if (width > 1) {
        if (mask.back() == '-' && lastMinus == width) {
            signPlace = width;
            put(width, negative ? '-' : ' ');
        } else if (mask.back() == '+') {
            signPlace = width;
            put(width, negative ? '-' : '+');
        }
    }

    const size_t numPoint = num.find('.');
    long start = 0;  // where the integer part begins, written leftwards
    if (lastPoint > 0) {
        put(lastPoint, '.');
        // The decimals run up to the sign place or the mask's end. For "##.##-" and "-3.456" the
        // sign takes position 6, the point 3 and the decimals 4 and 5, which gives " 3.46-".
        const long end = signPlace ? signPlace - 1 : width;
        size_t from = numPoint == std::string::npos ? num.size() : numPoint + 1;
        for (long at = lastPoint + 1; at <= end; ++at) {
            const bool digit = from < num.size() && IsDigit(num[from]);
            put(at, digit ? num[from++] : '0');
        }
        start = lastPoint - 1;
    } else {
        start = signPlace ? signPlace - 1 : width;
    }
    if (numPoint != std::string::npos) num.erase(numPoint);

    // The integer part and what stands in front of it, right to left.
    std::string lead;
    int written = 0;
    std::string digits;
    for (char c : num)
        if (IsDigit(c)) digits += c;
    // A number such as ".5" has no integer digits; it shows a 0 before the point.
    if (digits.empty()) digits.assign(1, '0');
    // Built back to front, because it is written leftwards from `start`. The test on `i` keeps a
    // comma from standing before the first digit: "123456" becomes "123,456".
    for (size_t i = digits.size(); i-- > 0;) {
        lead += digits[i];
        ++written;
        if (commas && written % 3 == 0 && i > 0) lead += ',';
    }
    if (twoDollars) lead += '$';
    // Appended after the dollar sign, the minus ends up to its left, as in "-$12".
    if (negative && signPlace == 0)
        lead += '-';
    else if (mask.front() == '+' && lastPlus == 1)
        lead += '+';

    long at = start;
    for (char c : lead) {
        if (at < 1) {
            put(1, '%');
            at = 0;
            break;
        }
        put(at--, c);
    }
    for (; at >= 2; --at) put(at, filler);
    // The single dollar sign needs a free first position: "$###" shows 42 as "$ 42", but 1234
    // fills the mask and appears without it.
    if (at == 1) put(1, oneDollar ? '$' : filler);

    long last = width;
    while (last >= 1 && out[static_cast<size_t>(last)] == '\0') --last;
    std::string result;
    for (long i = 1; i <= last; ++i) {
        const char c = out[static_cast<size_t>(i)];
        result += c == '\0' ? ' ' : c;
    }
    return result;
}

}  // namespace utilities
