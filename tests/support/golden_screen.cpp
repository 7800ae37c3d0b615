/*
 * Compares a region of the text screen with golden rows and turns the outcome into a gtest result.
 * Wanted text is decoded from UTF-8 to code page 437 codes, so the comparison is between cell
 * codes and not between strings. CompareText and CompareAttrs each fill a Layer with the rows seen
 * and the cells that differ; Verdict joins the layers and has Describe print those with a
 * difference. Rows and columns are 1-based here and in the reports, and drop by one only at the
 * call to cell(). ScreenLines and ColourLines go the other way, from screen to rows.
 */
#include "tests/support/golden_screen.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <stdexcept>

#include "platform/cp437.h"

namespace testsupport {

namespace {

constexpr int kMaxListed = 8;

// Decodes the character that starts at i and moves i past it; i must be below s.size(). The lead
// byte gives the top bits and the number of bytes to follow, each adding six bits. For "░", bytes
// E2 96 91, c goes 2h, 96h, 2591h and i grows by 3.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        c = lead & 0x1F, extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
        c = lead & 0x0F, extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
        c = lead & 0x07, extra = 3;
    } else {
        throw std::invalid_argument("golden text is not UTF-8: " + s);
    }
    // i + extra is the index of the last byte needed, so this has to come before the loop reads
    // any of them.
    if (i + extra >= s.size())
        throw std::invalid_argument("golden text ends inside a character: " + s);
    for (int k = 1; k <= extra; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) throw std::invalid_argument("golden text is not UTF-8: " + s);
        c = (c << 6) | (byte(i + k) & 0x3F);
    }
    i += extra + 1;
    return c;
}

std::string Hex(unsigned v) {
    char text[8];
    std::snprintf(text, sizeof text, "%02Xh", v);
    return text;
}

std::string Glyph(uint8_t code) { return platform::Cp437ToUtf8(code); }

// The first letter in map order wins when several share the value. '?' is passed over because it
// matches any attribute in a map, so showing it for a real value would hide what the cell holds.
std::string AttrLetter(uint8_t attr, const AttrLegend& legend) {
    for (const auto& [letter, value] : legend)
        if (value == attr && letter != '?') return std::string(1, letter);
    return "#";
}

// Holds the screen by reference, so a Region must not outlive it; row and col are the 1-based top
// left cell.
struct Region {
    const platform::Screen& screen;
    int row, col;
};

// One compared layer (text or attributes): rows wanted, rows seen, and the
// cells that differ.
struct Layer {
    std::string name;
    // got gains one row for each row of want, so the two share an index in Describe.
    std::vector<std::string> want, got;
    std::vector<bool> rowDiffers;
    std::vector<std::string> cells;  // "row r, column c: want ..., got ..."
    // Counts every differing cell, while cells stops growing at kMaxListed.
    int differing = 0;
};

// Expects rowDiffers to be sized already. The count rises before the test, so the eighth cell is
// still listed and the ninth is only counted.
void NoteCell(Layer& layer, size_t i, int row, int col, const std::string& what) {
    layer.rowDiffers[i] = true;
    if (++layer.differing <= kMaxListed)
        layer.cells.push_back("row " + std::to_string(row) + ", column " + std::to_string(col) +
                              ": " + what);
}

// Each row is as wide as its own glyph count, so cells to the right of a short row are not looked
// at and an empty row matches. With the region at row 3, column 9, the first glyph of text[1] is
// reported as row 4, column 9 and read from cell(3, 8).
Layer CompareText(const Region& r, const std::vector<std::string>& text) {
    Layer layer{"text", text, {}, std::vector<bool>(text.size()), {}, 0};
    for (size_t i = 0; i < text.size(); ++i) {
        const std::vector<uint8_t> codes = GlyphCodes(text[i]);
        const int row = r.row + static_cast<int>(i);
        std::string got;
        for (size_t k = 0; k < codes.size(); ++k) {
            const int col = r.col + static_cast<int>(k);
            const uint8_t have = r.screen.cell(row - 1, col - 1).ch;
            // Matching cells are added too, so the report can show the whole row as it stands on
            // the screen.
            got += Glyph(have);
            if (have != codes[k])
                NoteCell(layer, i, row, col,
                         "want '" + Glyph(codes[k]) + "' (" + Hex(codes[k]) + "), got '" +
                             Glyph(have) + "' (" + Hex(have) + ")");
        }
        layer.got.push_back(got);
    }
    return layer;
}

// Works like CompareText, but one byte of the map is one cell, so letters need no decoding.
Layer CompareAttrs(const Region& r, const std::vector<std::string>& attrs,
                   const AttrLegend& legend) {
    Layer layer{"attributes", attrs, {}, std::vector<bool>(attrs.size()), {}, 0};
    for (size_t i = 0; i < attrs.size(); ++i) {
        const int row = r.row + static_cast<int>(i);
        std::string got;
        for (size_t k = 0; k < attrs[i].size(); ++k) {
            const int col = r.col + static_cast<int>(k);
            const char letter = attrs[i][k];
            const uint8_t have = r.screen.cell(row - 1, col - 1).attr;
            // Tested before the legend look-up, so '?' needs no entry there, and one that exists
            // is ignored.
            if (letter == '?') {
                got += '?';
                continue;
            }
            const auto it = legend.find(letter);
            // An unknown letter is a mistake in the test itself, so it throws instead of counting
            // as a difference on the screen.
            if (it == legend.end())
                throw std::invalid_argument(std::string("attribute map letter '") + letter +
                                            "' is not in the legend");
            got += AttrLetter(have, legend);
            // Values are compared, not letters, so two letters with the same attribute are
            // interchangeable.
            if (have != it->second)
                NoteCell(layer, i, row, col,
                         "want " + Hex(it->second) + " ('" + letter + "'), got " + Hex(have) +
                             " ('" + AttrLetter(have, legend) + "')");
        }
        layer.got.push_back(got);
    }
    return layer;
}

// Counts the bytes that are not UTF-8 continuation bytes: "┌─┐" has nine bytes but counts as 3.
// Padding by size() would push the columns out of line.
size_t GlyphCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
    return n;
}

void Describe(std::ostream& out, const Region& r, const Layer& layer) {
    size_t width = 6;  // "screen"
    for (const std::string& s : layer.got) width = std::max(width, GlyphCount(s));
    out << "\n" << layer.name << " from row " << r.row << ", column " << r.col << ": "
        << layer.differing << " cell(s) differ\n";
    // The seven blanks match the mark, the number and the bar before each row, and the 4 matches
    // the "|  |" between the columns. With rows of 11 glyphs, 9 blanks follow "screen" and
    // "wanted" starts right above the wanted rows.
    out << "       screen" << std::string(width - 6 + 4, ' ') << "wanted\n";
    for (size_t i = 0; i < layer.got.size(); ++i) {
        char number[16];
        std::snprintf(number, sizeof number, "%3d", r.row + static_cast<int>(i));
        out << (layer.rowDiffers[i] ? "> " : "  ") << number << " |" << layer.got[i]
            << std::string(width - GlyphCount(layer.got[i]), ' ') << "|  |" << layer.want[i]
            << "|\n";
    }
    for (const std::string& cell : layer.cells) out << "  " << cell << "\n";
    // With 11 differing cells, eight are listed and this line says 3 more.
    if (layer.differing > kMaxListed)
        out << "  ... and " << layer.differing - kMaxListed << " more\n";
}

::testing::AssertionResult Verdict(const Region& r, const std::vector<const Layer*>& layers) {
    bool same = true;
    for (const Layer* l : layers) same = same && l->differing == 0;
    if (same) return ::testing::AssertionSuccess();
    std::ostringstream out;
    out << "the screen differs from the golden rows";
    // A layer that matches is left out, so a failure in colours alone doesn't repeat the text.
    for (const Layer* l : layers)
        if (l->differing) Describe(out, r, *l);
    return ::testing::AssertionFailure() << out.str();
}

}  // namespace

std::vector<uint8_t> GlyphCodes(const std::string& utf8) {
    std::vector<uint8_t> codes;
    for (size_t i = 0; i < utf8.size();) {
        const char32_t c = NextCodePoint(utf8, i);
        const int code = platform::UnicodeToCp437(c);
        // Must come before the cast, which would turn a negative result into an ordinary-looking
        // byte.
        if (code < 0)
            throw std::invalid_argument("golden text holds a character outside code page 437: " +
                                        utf8);
        codes.push_back(static_cast<uint8_t>(code));
    }
    return codes;
}

::testing::AssertionResult ScreenShows(const platform::Screen& screen, int row, int col,
                                       const std::vector<std::string>& text) {
    const Region r{screen, row, col};
    const Layer t = CompareText(r, text);
    return Verdict(r, {&t});
}

::testing::AssertionResult ScreenShows(const platform::Screen& screen, int row, int col,
                                       const std::vector<std::string>& text,
                                       const std::vector<std::string>& attrs,
                                       const AttrLegend& legend) {
    const Region r{screen, row, col};
    const Layer t = CompareText(r, text);
    // Runs even when the text already differs, so one failure reports both layers.
    const Layer a = CompareAttrs(r, attrs, legend);
    return Verdict(r, {&t, &a});
}

::testing::AssertionResult ScreenColours(const platform::Screen& screen, int row, int col,
                                         const std::vector<std::string>& attrs,
                                         const AttrLegend& legend) {
    const Region r{screen, row, col};
    const Layer a = CompareAttrs(r, attrs, legend);
    return Verdict(r, {&a});
}

// Width counts cells, not bytes, so a returned row can be longer than width in size().
std::vector<std::string> ScreenLines(const platform::Screen& screen, int row, int col, int width,
                                     int height) {
    std::vector<std::string> rows;
    for (int i = 0; i < height; ++i) {
        std::string line;
        for (int k = 0; k < width; ++k) line += Glyph(screen.cell(row - 1 + i, col - 1 + k).ch);
        rows.push_back(line);
    }
    return rows;
}

// A '#' in the result has to be replaced or added to the legend before the rows can serve as a
// map, since CompareAttrs throws on letters it can't find.
std::vector<std::string> ColourLines(const platform::Screen& screen, int row, int col, int width,
                                     int height, const AttrLegend& legend) {
    std::vector<std::string> rows;
    for (int i = 0; i < height; ++i) {
        std::string line;
        for (int k = 0; k < width; ++k)
            line += AttrLetter(screen.cell(row - 1 + i, col - 1 + k).attr, legend);
        rows.push_back(line);
    }
    return rows;
}

}  // namespace testsupport
