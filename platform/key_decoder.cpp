#include "platform/key_decoder.h"

#include "platform/cp437.h"

namespace platform {

namespace {

constexpr uint8_t kEsc = 0x1B;

// Modifier bits as xterm and kitty encode them (the parameter is 1 + bits).
constexpr unsigned kShift = 1, kAlt = 2, kCtrl = 4, kCapsLock = 64;

// Kitty key numbers the decoder gives a meaning to.
constexpr int kKittyLeftAlt = 57443, kKittyRightAlt = 57449;
constexpr int kKittyKp0 = 57399, kKittyKpSeparator = 57416, kKittyKpLeft = 57417,
              kKittyKpBegin = 57427;
constexpr int kKittyEventRelease = 3;

bool IsLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char32_t ToLower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
char32_t ToUpper(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

// The shifted character of a key of the US layout.
char32_t UsShifted(char32_t c) {
    static constexpr char kPlain[] = "`1234567890-=[]\\;',./";
    static constexpr char kShifted[] = "~!@#$%^&*()_+{}|:\"<>?";
    if (IsLetter(c)) return ToUpper(c);
    for (size_t i = 0; kPlain[i]; ++i)
        if (static_cast<char32_t>(kPlain[i]) == c) return static_cast<unsigned char>(kShifted[i]);
    return c;
}

// The key a single byte stands for, or ch 0 / scan 0 for none (NUL).
DosKey ByteKey(uint8_t b) {
    switch (b) {
    case 0x00: return {0, 0};
    case 0x7F: return {0x08, 0};            // DEL is the Backspace key
    case 0x0A: return {0x0D, 0};            // LF counts as Enter
    default: return {b, 0};
    }
}

bool IsNone(DosKey k) { return k.ch == 0 && k.scan == 0; }

// Decodes one UTF-8 character at p. Returns 1 with the character and its
// length, 0 when more bytes are needed, -1 with the number of bytes to drop
// when the bytes cannot start a character.
int DecodeUtf8(const uint8_t* p, size_t n, char32_t& cp, size_t& len) {
    uint8_t b = p[0];
    size_t need;
    char32_t c;
    uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b >= 0xC2 && b <= 0xDF) {
        need = 2, c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 3, c = b & 0x0F;
        if (b == 0xE0) lo = 0xA0;   // overlong
        if (b == 0xED) hi = 0x9F;   // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 4, c = b & 0x07;
        if (b == 0xF0) lo = 0x90;   // overlong
        if (b == 0xF4) hi = 0x8F;   // beyond U+10FFFF
    } else {
        len = 1;
        return -1;
    }
    for (size_t i = 1; i < need; ++i) {
        if (i >= n) return 0;
        uint8_t x = p[i];
        uint8_t l = i == 1 ? lo : 0x80, h = i == 1 ? hi : 0xBF;
        if (x < l || x > h) {
            len = i;  // the offending byte is read again on its own
            return -1;
        }
        c = c << 6 | (x & 0x3F);
    }
    cp = c;
    len = need;
    return 1;
}

}  // namespace

uint8_t AltScanCode(char32_t c) {
    static constexpr char kRows[3][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr uint8_t kRowStart[3] = {0x10, 0x1E, 0x2C};
    c = ToLower(c);
    if (c >= 'a' && c <= 'z') {
        for (int r = 0; r < 3; ++r)
            for (int i = 0; kRows[r][i]; ++i)
                if (static_cast<char32_t>(kRows[r][i]) == c) return static_cast<uint8_t>(kRowStart[r] + i);
    }
    if (c >= '1' && c <= '9') return static_cast<uint8_t>(0x78 + (c - '1'));
    if (c == '0') return 0x81;
    if (c == '-') return 0x82;
    if (c == '=') return 0x83;
    return 0;
}

// The keys that escape sequences name, before modifiers pick the DOS code.
enum class KeyDecoder::Named : uint8_t {
    Up, Down, Left, Right, Home, End, PgUp, PgDn, Ins, Del, BackTab, Begin,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// Numeric parameters of a CSI sequence: up to four fields separated by ';',
// each of up to eight sub-fields separated by ':'. An empty one is -1.
struct KeyDecoder::Params {
    static constexpr int kFields = 4, kSubs = 8;
    int v[kFields][kSubs];
    int subs[kFields];
    int fields = 0;

    int get(int f, int s = 0, int dflt = -1) const {
        if (f >= fields || s >= subs[f] || v[f][s] < 0) return dflt;
        return v[f][s];
    }
    // Parses digits, ';' and ':'; false for anything else or too many fields.
    bool parse(const uint8_t* p, size_t n) {
        fields = 0;
        if (n == 0) return true;
        fields = 1;
        subs[0] = 1;
        v[0][0] = -1;
        for (size_t i = 0; i < n; ++i) {
            uint8_t b = p[i];
            if (b >= '0' && b <= '9') {
                int& x = v[fields - 1][subs[fields - 1] - 1];
                if (x < 0) x = 0;
                if (x > 9999999) return false;  // no real parameter is this large
                x = x * 10 + (b - '0');
            } else if (b == ';') {
                if (fields == kFields) return false;
                ++fields;
                subs[fields - 1] = 1;
                v[fields - 1][0] = -1;
            } else if (b == ':') {
                if (subs[fields - 1] == kSubs) return false;
                v[fields - 1][subs[fields - 1]++] = -1;
            } else {
                return false;
            }
        }
        return true;
    }
};

void KeyDecoder::feed(const uint8_t* data, size_t n, int64_t nowMicros, DecodedInput& out) {
    if ((!buf_.empty() || skipping_) && nowMicros >= deadline_) resolvePending(out);
    if (n > 0) {
        buf_.append(reinterpret_cast<const char*>(data), n);
        process(out);
        if (!buf_.empty() || skipping_) deadline_ = nowMicros + kEscDelayMicros;
    }
    out.altAloneSupported = out.altAloneSupported || kitty_;
}

void KeyDecoder::timeout(int64_t nowMicros, DecodedInput& out) {
    if ((!buf_.empty() || skipping_) && nowMicros >= deadline_) resolvePending(out);
    out.altAloneSupported = out.altAloneSupported || kitty_;
}

int64_t KeyDecoder::pendingDeadline() const {
    return (buf_.empty() && !skipping_) ? -1 : deadline_;
}

std::string KeyDecoder::KittyEnable() { return "\x1b[>31u"; }
std::string KeyDecoder::KittyDisable() { return "\x1b[<u"; }
std::string KeyDecoder::MouseEnable() { return "\x1b[?1002h\x1b[?1006h"; }
std::string KeyDecoder::MouseDisable() { return "\x1b[?1006l\x1b[?1002l"; }

void KeyDecoder::process(DecodedInput& out) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(buf_.data());
    size_t n = buf_.size(), pos = 0;
    while (pos < n) {
        if (skipping_) {
            // The rest of an overlong sequence: parameter and intermediate
            // bytes up to the final byte are dropped; a control or a
            // non-ASCII byte ends it early and is read normally.
            uint8_t b = p[pos];
            if (b >= 0x20 && b <= 0x3F) {
                ++pos;
            } else {
                skipping_ = false;
                if (b >= 0x40 && b <= 0x7E) ++pos;
            }
            continue;
        }
        size_t used = parseOne(p + pos, n - pos, out);
        if (used == 0) break;  // unfinished: wait for more bytes
        pos += used;
    }
    buf_.erase(0, pos);
}

void KeyDecoder::resolvePending(DecodedInput& out) {
    if (buf_ == "\x1b") {
        emitKey({kEsc, 0}, false, out);
    } else if (buf_ == "\x1b[") {
        emitKey({'[', 0}, true, out);
    } else if (buf_ == "\x1bO") {
        emitKey({0, AltScanCode('O')}, true, out);
    }
    // Anything else is an unfinished sequence or character: dropped.
    buf_.clear();
    skipping_ = false;
}

size_t KeyDecoder::parseOne(const uint8_t* p, size_t n, DecodedInput& out) {
    uint8_t b = p[0];
    if (b == kEsc) {
        pasteCr_ = false;
        return parseEscape(p, n, out);
    }
    if (b < 0x80) {
        bool lfAfterCr = paste_ && pasteCr_ && b == 0x0A;
        pasteCr_ = paste_ && b == 0x0D;
        if (!lfAfterCr) emitKey(ByteKey(b), false, out);
        return 1;
    }
    pasteCr_ = false;
    char32_t cp = 0;
    size_t len = 0;
    int r = DecodeUtf8(p, n, cp, len);
    if (r == 0) return 0;
    if (r > 0) emitUnicode(cp, false, out);
    return len;
}

size_t KeyDecoder::parseEscape(const uint8_t* p, size_t n, DecodedInput& out) {
    if (n < 2) return 0;
    uint8_t c = p[1];
    if (c == kEsc) {  // Esc, and the second one starts anew
        emitKey({kEsc, 0}, false, out);
        return 1;
    }
    if (c == '[') return parseCsi(p, n, out);
    if (c == 'O') return parseSs3(p, n, out);
    if (c < 0x80) {  // meta: Alt with the key of the next byte
        uint8_t s = AltScanCode(c);
        emitKey(s ? DosKey{0, s} : ByteKey(c), true, out);
        return 2;
    }
    char32_t cp = 0;
    size_t len = 0;
    int r = DecodeUtf8(p + 1, n - 1, cp, len);
    if (r == 0) return 0;
    if (r > 0) emitUnicode(cp, true, out);
    return 1 + len;
}

size_t KeyDecoder::parseCsi(const uint8_t* p, size_t n, DecodedInput& out) {
    if (n < 3) return 0;
    if (p[2] == '[') {  // Linux console: CSI [ A to CSI [ E are F1 to F5
        if (n < 4) return 0;
        uint8_t f = p[3];
        if (f >= 'A' && f <= 'E') {
            emitNamed(static_cast<Named>(static_cast<int>(Named::F1) + (f - 'A')), 0, out);
            return 4;
        }
        return (f >= 0x40 && f <= 0x7E) ? 4 : 3;
    }
    if (p[2] == 'M') {  // X10 mouse: three raw bytes follow
        for (size_t i = 3; i < 6; ++i) {
            if (i >= n) return 0;
            if (p[i] < 0x20) return i;  // not a mouse report after all
        }
        // Button 3 there means "released" without telling which: all are up.
        mouseReport(p[3] - 32, p[4] - 33, p[5] - 33, false, out);
        return 6;
    }
    size_t i = 2;
    for (;; ++i) {
        if (i >= kMaxSequence) {  // overlong: drop it up to its final byte
            skipping_ = true;
            return i;
        }
        if (i >= n) return 0;
        uint8_t b = p[i];
        if (b >= 0x40 && b <= 0x7E) break;
        if (b == '$' && i > 2) {
            // rxvt ends Shift-modified keys with '$' right after the number.
            bool digits = true;
            for (size_t j = 2; j < i; ++j) digits = digits && p[j] >= '0' && p[j] <= '9';
            if (digits) break;
        }
        if (b >= 0x20 && b <= 0x3F) continue;
        return i;  // a control or non-ASCII byte: the sequence is dropped, the byte read again
    }
    dispatchCsi(p + 2, i - 2, p[i], out);
    return i + 1;
}

size_t KeyDecoder::parseSs3(const uint8_t* p, size_t n, DecodedInput& out) {
    size_t i = 2;
    for (;; ++i) {
        if (i >= kMaxSequence) {
            skipping_ = true;
            return i;
        }
        if (i >= n) return 0;
        uint8_t b = p[i];
        if (b >= 0x20 && b <= 0x3F) continue;
        if (b < 0x40 || b > 0x7E) return i;
        break;
    }
    Params prm;
    if (!prm.parse(p + 2, i - 2)) return i + 1;
    // Old xterm puts the modifier alone ("SS3 5 A") or after a 1 ("SS3 1;5 A").
    int m = prm.get(prm.fields > 0 ? prm.fields - 1 : 0, 0, 1);
    unsigned mods = m > 1 ? static_cast<unsigned>(m - 1) : 0;
    uint8_t f = p[i];
    switch (f) {
    case 'A': emitNamed(Named::Up, mods, out); break;
    case 'B': emitNamed(Named::Down, mods, out); break;
    case 'C': emitNamed(Named::Right, mods, out); break;
    case 'D': emitNamed(Named::Left, mods, out); break;
    case 'H': emitNamed(Named::Home, mods, out); break;
    case 'F': emitNamed(Named::End, mods, out); break;
    case 'P': emitNamed(Named::F1, mods, out); break;
    case 'Q': emitNamed(Named::F2, mods, out); break;
    case 'R': emitNamed(Named::F3, mods, out); break;
    case 'S': emitNamed(Named::F4, mods, out); break;
    // rxvt: Ctrl with the arrows.
    case 'a': emitNamed(Named::Up, mods | kCtrl, out); break;
    case 'b': emitNamed(Named::Down, mods | kCtrl, out); break;
    case 'c': emitNamed(Named::Right, mods | kCtrl, out); break;
    case 'd': emitNamed(Named::Left, mods | kCtrl, out); break;
    // Application keypad.
    case 'M': emitKey({0x0D, 0}, (mods & kAlt) != 0, out); break;
    case 'X': emitKey({'=', 0}, (mods & kAlt) != 0, out); break;
    default:
        if (f >= 'j' && f <= 'y') {
            static constexpr char kKeypad[] = "*+,-./0123456789";
            emitKey({static_cast<uint8_t>(kKeypad[f - 'j']), 0}, (mods & kAlt) != 0, out);
        }
        break;
    }
    return i + 1;
}

void KeyDecoder::dispatchCsi(const uint8_t* body, size_t len, uint8_t final, DecodedInput& out) {
    uint8_t prefix = 0;
    if (len > 0 && body[0] >= 0x3C && body[0] <= 0x3F) {
        prefix = body[0];
        ++body, --len;
    }
    Params prm;
    if (!prm.parse(body, len)) return;  // intermediates or stray bytes: not a key

    if (prefix == '<') {
        if (final == 'M' || final == 'm') sgrMouse(prm, final == 'm', out);
        return;
    }
    if (prefix == '?') {
        if (final == 'u') out.keyboardQueryAnswered = true;
        // Answer to the kitty flags query: reporting all keys means the
        // Alt key itself is reported.
        if (final == 'u' && (prm.get(0, 0, 0) & 8)) {
            kitty_ = true;
            out.altAloneSupported = true;
        }
        return;
    }
    if (prefix) return;  // device attributes and other answers

    int first = prm.get(0, 0, 1);
    int m = prm.get(1, 0, 1);
    unsigned mods = m > 1 ? static_cast<unsigned>(m - 1) : 0;
    bool release = prm.get(1, 1, 1) == kKittyEventRelease;

    Named key;
    switch (final) {
    case 'A': key = Named::Up; break;
    case 'B': key = Named::Down; break;
    case 'C': key = Named::Right; break;
    case 'D': key = Named::Left; break;
    case 'H': key = Named::Home; break;
    case 'F': key = Named::End; break;
    case 'E': key = Named::Begin; break;
    case 'P': key = Named::F1; break;
    case 'Q': key = Named::F2; break;
    case 'S': key = Named::F4; break;
    case 'Z': key = Named::BackTab; break;
    case 'R':
        // "CSI 1 ; m R" is F3 with modifiers; any other R is a cursor position report.
        if (prm.fields < 2 || prm.get(0) != 1 || m < 2 || m > 8) return;
        key = Named::F3;
        break;
    case 'a': case 'b': case 'c': case 'd':  // rxvt: Shift with the arrows
        if (prm.fields != 0) return;
        key = final == 'a' ? Named::Up : final == 'b' ? Named::Down
            : final == 'c' ? Named::Right : Named::Left;
        mods = kShift;
        break;
    case 'u':
        if (prm.fields == 0) return;
        kittyKey(prm, out);
        return;
    case 'O':  // focus lost: an Alt held there is never seen released
        if (prm.fields == 0 && altHeld_) {
            altHeld_ = 0;
            out.keys.push_back(KeyEvent::AltUp());
        }
        return;
    case '~': case '^': case '@': case '$': {
        if (prm.fields == 0) return;
        // xterm and VT220 numbers, with the rxvt and VT220 shifted function
        // keys (their F13 to F20 are Shift-F3 to Shift-F10).
        struct TildeKey {
            int number;
            Named key;
            unsigned mods;  // modifiers the number itself carries
        };
        static constexpr TildeKey kTilde[] = {
            {1, Named::Home, 0},   {2, Named::Ins, 0},    {3, Named::Del, 0},
            {4, Named::End, 0},    {5, Named::PgUp, 0},   {6, Named::PgDn, 0},
            {7, Named::Home, 0},   {8, Named::End, 0},    {11, Named::F1, 0},
            {12, Named::F2, 0},    {13, Named::F3, 0},    {14, Named::F4, 0},
            {15, Named::F5, 0},    {17, Named::F6, 0},    {18, Named::F7, 0},
            {19, Named::F8, 0},    {20, Named::F9, 0},    {21, Named::F10, 0},
            {23, Named::F11, 0},   {24, Named::F12, 0},   {25, Named::F3, kShift},
            {26, Named::F4, kShift}, {28, Named::F5, kShift}, {29, Named::F6, kShift},
            {31, Named::F7, kShift}, {32, Named::F8, kShift}, {33, Named::F9, kShift},
            {34, Named::F10, kShift},
        };
        if (final == '~' && (first == 200 || first == 201)) {
            paste_ = first == 200;
            pasteCr_ = false;
            return;
        }
        const TildeKey* hit = nullptr;
        for (const TildeKey& t : kTilde)
            if (t.number == first) hit = &t;
        if (!hit) return;
        key = hit->key;
        mods |= hit->mods;
        if (final == '^') mods |= kCtrl;             // rxvt
        if (final == '@') mods |= kCtrl | kShift;    // rxvt
        if (final == '$') mods |= kShift;            // rxvt
        break;
    }
    default:
        return;  // focus in, device status and the like
    }
    if (final != '~' && final != '^' && final != '@' && final != '$' && first != 1) return;
    if (release) return;
    emitNamed(key, mods, out);
}

void KeyDecoder::kittyKey(const Params& prm, DecodedInput& out) {
    int code = prm.get(0, 0, 0);
    int m = prm.get(1, 0, 1);
    unsigned mods = m > 1 ? static_cast<unsigned>(m - 1) : 0;
    int event = prm.get(1, 1, 1);
    kitty_ = true;
    out.altAloneSupported = true;

    if (code == kKittyLeftAlt || code == kKittyRightAlt) {
        unsigned bit = code == kKittyLeftAlt ? 1u : 2u;
        if (event == kKittyEventRelease) {
            if (altHeld_ & bit) {
                altHeld_ &= ~bit;
                if (!altHeld_) out.keys.push_back(KeyEvent::AltUp());
            }
        } else if (!(altHeld_ & bit)) {
            if (!altHeld_) out.keys.push_back(KeyEvent::AltDown());
            altHeld_ |= bit;
        }
        return;
    }
    if (event == kKittyEventRelease) return;  // repeats count as presses
    bool alt = (mods & kAlt) != 0;

    switch (code) {
    case 27: emitKey({kEsc, 0}, alt, out); return;
    case 13: emitKey({0x0D, 0}, alt, out); return;
    case 127: case 8: emitKey({0x08, 0}, alt, out); return;
    case 9:
        if (mods & kShift) emitNamed(Named::BackTab, mods, out);
        else emitKey({0x09, 0}, alt, out);
        return;
    default: break;
    }
    if (code >= kKittyKpLeft && code < kKittyKpBegin) {
        static constexpr Named kPad[] = {Named::Left, Named::Right, Named::Up,   Named::Down,
                                         Named::PgUp, Named::PgDn,  Named::Home, Named::End,
                                         Named::Ins,  Named::Del};
        emitNamed(kPad[code - kKittyKpLeft], mods, out);
        return;
    }
    if (code == 57414) {  // keypad Enter
        emitKey({0x0D, 0}, alt, out);
        return;
    }
    if (code >= kKittyKp0 && code <= kKittyKpSeparator) {
        static constexpr char kPad[] = "0123456789./*-+\r=,";
        code = static_cast<unsigned char>(kPad[code - kKittyKp0]);
    } else if (code >= 0xE000 && code <= 0xF8FF) {
        return;  // other functional keys (modifiers, media, F13 and up)
    }

    // A key that types a character. Alt and Ctrl go by the key's place on
    // the US layout where the terminal says it (base layout key).
    char32_t key = static_cast<char32_t>(code);
    char32_t base = ToLower(prm.get(0, 2, -1) >= 0 ? static_cast<char32_t>(prm.get(0, 2)) : key);
    if (alt) {
        if (uint8_t s = AltScanCode(base)) {
            emitKey({0, s}, true, out);
            return;
        }
    }
    if (mods & kCtrl) {
        uint8_t c = 0;
        if (base >= 'a' && base <= 'z') c = static_cast<uint8_t>(base - 'a' + 1);
        else if (base == '[') c = 0x1B;
        else if (base == '\\') c = 0x1C;
        else if (base == ']') c = 0x1D;
        if (c) {
            emitKey({c, 0}, alt, out);
            return;
        }
    }
    if (prm.fields >= 3 && !alt) {  // the text the key typed, as the terminal says
        for (int s = 0; s < prm.subs[2]; ++s)
            if (prm.v[2][s] >= 0) emitUnicode(static_cast<char32_t>(prm.v[2][s]), false, out);
        return;
    }
    if (key == 0) return;
    char32_t c = key;
    if (mods & kShift) {
        int shifted = prm.get(0, 1, -1);
        c = shifted >= 0 ? static_cast<char32_t>(shifted) : UsShifted(key);
    } else if ((mods & kCapsLock) && IsLetter(c)) {
        c = ToUpper(c);
    }
    emitUnicode(c, alt, out);
}

void KeyDecoder::sgrMouse(const Params& prm, bool release, DecodedInput& out) {
    if (prm.fields != 3) return;
    int b = prm.get(0), x = prm.get(1), y = prm.get(2);
    if (b < 0 || x < 0 || y < 0) return;
    mouseReport(b, x - 1, y - 1, release, out);
}

void KeyDecoder::mouseReport(int buttons, int col, int row, bool release, DecodedInput& out) {
    if (buttons >= 64) return;  // wheel and extra buttons
    MouseEvent e = mouse_;
    e.col = col < 0 ? 0 : col;
    e.row = row < 0 ? 0 : row;
    bool motion = (buttons & 32) != 0;
    int button = buttons & 3;
    bool click = false;
    if (!motion) {
        if (button == 0) e.left = !release, click = true;
        if (button == 2) e.right = !release, click = true;
        if (button == 3) e.left = e.right = false, click = true;
    }
    // Motion is reported only where it moves the pointer to another cell.
    bool changed = !mouseSeen_ || e.row != mouse_.row || e.col != mouse_.col ||
                   e.left != mouse_.left || e.right != mouse_.right;
    mouse_ = e;
    mouseSeen_ = true;
    if (changed || click) out.mouse.push_back(e);
}

void KeyDecoder::emitNamed(Named k, unsigned mods, DecodedInput& out) {
    bool alt = (mods & kAlt) != 0, ctrl = (mods & kCtrl) != 0, shift = (mods & kShift) != 0;
    uint8_t s = 0;
    switch (k) {
    case Named::Up: s = scan::Up; break;
    case Named::Down: s = scan::Down; break;
    case Named::Left: s = ctrl ? scan::CtrlLeft : scan::Left; break;
    case Named::Right: s = ctrl ? scan::CtrlRight : scan::Right; break;
    case Named::Home: s = ctrl ? scan::CtrlHome : scan::Home; break;
    case Named::End: s = ctrl ? scan::CtrlEnd : scan::End; break;
    case Named::PgUp: s = ctrl ? scan::CtrlPgUp : scan::PgUp; break;
    case Named::PgDn: s = ctrl ? scan::CtrlPgDn : scan::PgDn; break;
    case Named::Ins: s = scan::Ins; break;
    case Named::Del: s = scan::Del; break;
    case Named::BackTab: s = scan::ShiftTab; break;
    case Named::Begin: return;  // keypad 5 without Num Lock: nothing
    case Named::F11: s = scan::F11; break;
    case Named::F12: emitAltTap(out); return;
    default: {
        int i = static_cast<int>(k) - static_cast<int>(Named::F1);  // F1 to F10
        uint8_t first = alt ? scan::AltF1 : ctrl ? scan::CtrlF1 : shift ? scan::ShiftF1 : scan::F1;
        s = static_cast<uint8_t>(first + i);
        break;
    }
    }
    emitKey({0, s}, alt, out);
}

void KeyDecoder::emitKey(DosKey k, bool alt, DecodedInput& out) {
    if (IsNone(k)) return;
    if (paste_) {
        // Pasted text is typed as characters; controls and keys with Alt
        // that a paste may carry are not commands.
        if (alt || k.extended() || (k.ch < 0x20 && k.ch != 0x09 && k.ch != 0x0D)) return;
    }
    bool wrap = alt && !altHeld_;
    if (wrap) out.keys.push_back(KeyEvent::AltDown());
    out.keys.push_back(KeyEvent{KeyEvent::Kind::Key, k});
    if (wrap) out.keys.push_back(KeyEvent::AltUp());
}

void KeyDecoder::emitUnicode(char32_t c, bool alt, DecodedInput& out) {
    int code = UnicodeToCp437(c);
    // Missing characters, and the glyphs of the control codes, type nothing.
    if (code < 0x20 || code == 0x7F) return;
    emitKey({static_cast<uint8_t>(code), 0}, alt, out);
}

void KeyDecoder::emitAltTap(DecodedInput& out) {
    if (paste_) return;
    out.keys.push_back(KeyEvent::AltDown());
    out.keys.push_back(KeyEvent::AltUp());
}

}  // namespace platform
