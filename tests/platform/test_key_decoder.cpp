/*
 * Feeds a key decoder the byte strings terminals send for keys, pastes and mouse actions, and
 * compares the events that come out with expected lists. Time is a plain microsecond number handed
 * to feed() and timeout(), so the Esc delay is tested without sleeping. A table of named sequences
 * serves twice: one sequence at a time on a fresh decoder, then joined at random with garbage
 * between and cut into random reads. The last test drops the table and checks only what must hold
 * for arbitrary bytes. Output is appended to the DecodedInput passed in, so tests that reuse one
 * clear it first or expect the accumulated list.
 */
#include "platform/key_decoder.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace platform {
// Readable failure messages.
void PrintTo(const KeyEvent& e, std::ostream* os) {
    // The Alt kinds are tested first because the key is looked at only for a real key event. The
    // int casts matter: a uint8_t would be streamed as a raw character, not as a number.
    // GoogleTest finds this function by argument-dependent lookup, so it has to stay in the
    // namespace of KeyEvent.
    if (e.kind == KeyEvent::Kind::AltDown) *os << "AltDown";
    else if (e.kind == KeyEvent::Kind::AltUp) *os << "AltUp";
    else if (e.key.extended()) *os << "Ext(" << std::hex << int(e.key.scan) << ")";
    else *os << "Key(" << std::hex << int(e.key.ch) << ")";
}
}  // namespace platform

using namespace platform;

namespace {

// These are macros so that they join neighbouring literals at compile time. Keeping the escape in
// a literal of its own also ends it: ESC "a" is two bytes, while "\x1ba" would read the a as a
// further hex digit.
#define ESC "\x1b"
#define CSI "\x1b["

using Keys = std::vector<KeyEvent>;
// Alt going down and up are events of their own, so a key typed with Alt is expected as three
// entries: down, key, up.
const KeyEvent AD = KeyEvent::AltDown();
const KeyEvent AU = KeyEvent::AltUp();
KeyEvent K(uint8_t ch) { return KeyEvent::Key(ch); }
KeyEvent X(uint8_t scan) { return KeyEvent::Extended(scan); }
Keys Alt(KeyEvent k) { return {AD, k, AU}; }

// The length comes from the string, not from a terminator, so a zero byte in a random stream is
// fed like any other byte.
void Feed(KeyDecoder& d, const std::string& s, int64_t now, DecodedInput& out) {
    d.feed(reinterpret_cast<const uint8_t*>(s.data()), s.size(), now, out);
}

// All bytes at once, then the input goes quiet.
DecodedInput Decode(const std::string& s) {
    // A new decoder for each call keeps a held Alt, an open paste or half a sequence from leaking
    // into the next case. The timeout one second later settles whatever the bytes left unfinished.
    KeyDecoder d;
    DecodedInput out;
    Feed(d, s, 0, out);
    d.timeout(1000000, out);
    return out;
}

// The bytes are a std::string because some cases are built at run time from repeated characters.
// An empty key list means that the sequence must be swallowed whole.
struct Case {
    const char* name;
    std::string bytes;
    Keys keys;
};

// The random stream test joins these cases end to end, so an entry must be complete in itself: no
// Alt left held, no paste left open, and no ending that needs a timeout. A modifier field is one
// plus a sum of bits (Shift 1, Alt 2, Ctrl 4, Caps Lock 64): 5 is Ctrl, 7 is Ctrl with Alt, 65 is
// Caps Lock. The length cases count the two bytes of CSI: 2 + 27 + 3 = 32 still decodes as F5,
// while one more zero makes 33 and the sequence is dropped.
const std::vector<Case>& Cases() {
    // Built on the first call and kept for the whole run, so callers may hold the returned
    // reference.
    static const std::vector<Case> cases = {
        // xterm
        {"up", CSI "A", {X(0x48)}},
        {"down", CSI "B", {X(0x50)}},
        {"right", CSI "C", {X(0x4D)}},
        {"left", CSI "D", {X(0x4B)}},
        {"home", CSI "H", {X(0x47)}},
        {"end", CSI "F", {X(0x4F)}},
        {"ss3 up", ESC "OA", {X(0x48)}},
        {"ss3 home", ESC "OH", {X(0x47)}},
        {"ss3 end", ESC "OF", {X(0x4F)}},
        {"F1", ESC "OP", {X(0x3B)}},
        {"F2", ESC "OQ", {X(0x3C)}},
        {"F3", ESC "OR", {X(0x3D)}},
        {"F4", ESC "OS", {X(0x3E)}},
        {"F5", CSI "15~", {X(0x3F)}},
        {"F6", CSI "17~", {X(0x40)}},
        {"F7", CSI "18~", {X(0x41)}},
        {"F8", CSI "19~", {X(0x42)}},
        {"F9", CSI "20~", {X(0x43)}},
        {"F10", CSI "21~", {X(0x44)}},
        {"F11", CSI "23~", {X(0x85)}},
        {"F12 is Alt alone", CSI "24~", {AD, AU}},
        {"Shift-F12 is Alt alone", CSI "24;2~", {AD, AU}},
        {"Ins", CSI "2~", {X(0x52)}},
        {"Del", CSI "3~", {X(0x53)}},
        {"PgUp", CSI "5~", {X(0x49)}},
        {"PgDn", CSI "6~", {X(0x51)}},
        {"Ctrl-Left", CSI "1;5D", {X(0x73)}},
        {"Ctrl-Right", CSI "1;5C", {X(0x74)}},
        {"Ctrl-Home", CSI "1;5H", {X(0x77)}},
        {"Ctrl-End", CSI "1;5F", {X(0x75)}},
        {"Ctrl-PgUp", CSI "5;5~", {X(0x84)}},
        {"Ctrl-PgDn", CSI "6;5~", {X(0x76)}},
        {"Shift-F1", CSI "1;2P", {X(0x54)}},
        {"Ctrl-F1", CSI "1;5P", {X(0x5E)}},
        {"Shift-F5", CSI "15;2~", {X(0x58)}},
        {"Ctrl-F10", CSI "21;5~", {X(0x67)}},
        {"Ctrl-F3", CSI "1;5R", {X(0x60)}},
        {"Ctrl-Shift-F2: Ctrl wins", CSI "1;6Q", {X(0x5F)}},
        {"Alt-F1", CSI "1;3P", Alt(X(0x68))},
        {"Alt-F10", CSI "21;3~", Alt(X(0x71))},
        {"Ctrl-Alt-F1: Alt wins", CSI "1;7P", Alt(X(0x68))},
        {"Shift-Up has no code of its own", CSI "1;2A", {X(0x48)}},
        {"Ctrl-Up has no code of its own", CSI "1;5A", {X(0x48)}},
        {"Alt-Up", CSI "1;3A", Alt(X(0x48))},
        {"Shift-Tab", CSI "Z", {X(0x0F)}},
        {"old xterm SS3 modifier", ESC "O5P", {X(0x5E)}},
        // VT220, screen and tmux
        {"vt220 F1", CSI "11~", {X(0x3B)}},
        {"vt220 F2", CSI "12~", {X(0x3C)}},
        {"vt220 F3", CSI "13~", {X(0x3D)}},
        {"vt220 F4", CSI "14~", {X(0x3E)}},
        {"tmux home", CSI "1~", {X(0x47)}},
        {"tmux end", CSI "4~", {X(0x4F)}},
        // Linux console
        {"linux F1", CSI "[A", {X(0x3B)}},
        {"linux F2", CSI "[B", {X(0x3C)}},
        {"linux F3", CSI "[C", {X(0x3D)}},
        {"linux F4", CSI "[D", {X(0x3E)}},
        {"linux F5", CSI "[E", {X(0x3F)}},
        // rxvt
        {"rxvt home", CSI "7~", {X(0x47)}},
        {"rxvt end", CSI "8~", {X(0x4F)}},
        {"rxvt Ctrl-Home", CSI "7^", {X(0x77)}},
        {"rxvt Ctrl-End", CSI "8^", {X(0x75)}},
        {"rxvt Ctrl-PgUp", CSI "5^", {X(0x84)}},
        {"rxvt Shift-Ins", CSI "2$", {X(0x52)}},
        {"rxvt Ctrl-F1", CSI "11^", {X(0x5E)}},
        {"rxvt Shift-F3", CSI "25~", {X(0x56)}},
        {"rxvt Shift-F10", CSI "34~", {X(0x5D)}},
        {"rxvt Ctrl-Shift-F3", CSI "13@", {X(0x60)}},
        {"rxvt Ctrl-Left", ESC "Od", {X(0x73)}},
        {"rxvt Ctrl-Right", ESC "Oc", {X(0x74)}},
        {"rxvt Shift-Up", CSI "a", {X(0x48)}},
        {"keypad Enter", ESC "OM", {K(0x0D)}},
        {"keypad 0", ESC "Op", {K('0')}},
        // single bytes
        {"letters", "aZ", {K('a'), K('Z')}},
        {"space", " ", {K(0x20)}},
        {"CR", "\r", {K(0x0D)}},
        {"LF", "\n", {K(0x0D)}},
        {"Tab", "\t", {K(0x09)}},
        {"DEL is Backspace", "\x7f", {K(0x08)}},
        {"BS", "\x08", {K(0x08)}},
        {"Ctrl-A", "\x01", {K(0x01)}},
        {"Ctrl-Q", "\x11", {K(0x11)}},
        {"Ctrl-Z", "\x1a", {K(0x1A)}},
        // ESC-prefixed meta
        {"Alt-A", ESC "a", Alt(X(0x1E))},
        {"Alt-Shift-A", ESC "A", Alt(X(0x1E))},
        {"Alt-Q", ESC "q", Alt(X(0x10))},
        {"Alt-P", ESC "p", Alt(X(0x19))},
        {"Alt-L", ESC "l", Alt(X(0x26))},
        {"Alt-Z", ESC "z", Alt(X(0x2C))},
        {"Alt-M", ESC "m", Alt(X(0x32))},
        {"Alt-1", ESC "1", Alt(X(0x78))},
        {"Alt-0", ESC "0", Alt(X(0x81))},
        {"Alt-minus", ESC "-", Alt(X(0x82))},
        {"Alt-equals", ESC "=", Alt(X(0x83))},
        {"Alt-period", ESC ".", Alt(K('.'))},
        {"Alt-Backspace", ESC "\x7f", Alt(K(0x08))},
        {"Alt-Enter", ESC "\r", Alt(K(0x0D))},
        {"Alt-e-acute", ESC "\xc3\xa9", Alt(K(0x82))},
        {"Esc before ESC", ESC CSI "A", {K(0x1B), X(0x48)}},
        // kitty keyboard protocol
        {"kitty a", CSI "97u", {K('a')}},
        {"kitty Shift-a, US shift", CSI "97;2u", {K('A')}},
        {"kitty Shift-a, shifted key", CSI "97:65;2u", {K('A')}},
        {"kitty Shift-1, shifted key", CSI "49:33;2u", {K('!')}},
        {"kitty Shift-2, US shift", CSI "50;2u", {K('@')}},
        {"kitty Caps Lock a", CSI "97;65u", {K('A')}},
        {"kitty text", CSI "97;2;65u", {K('A')}},
        {"kitty text without key", CSI "0;;233u", {K(0x82)}},
        {"kitty e-acute key", CSI "233u", {K(0x82)}},
        {"kitty character outside the page", CSI "8364u", {}},
        {"kitty Ctrl-a", CSI "97;5u", {K(0x01)}},
        {"kitty Ctrl-q", CSI "113;5u", {K(0x11)}},
        {"kitty Ctrl by base layout key", CSI "1089::99;5u", {K(0x03)}},
        {"kitty Alt-a", CSI "97;3u", Alt(X(0x1E))},
        {"kitty Ctrl-Alt-a: Alt wins", CSI "97;7u", Alt(X(0x1E))},
        {"kitty Alt-[", CSI "91;3u", Alt(K('['))},
        {"kitty release", CSI "97;1:3u", {}},
        {"kitty repeat", CSI "97;1:2u", {K('a')}},
        {"kitty Esc", CSI "27u", {K(0x1B)}},
        {"kitty Enter", CSI "13u", {K(0x0D)}},
        {"kitty Tab", CSI "9u", {K(0x09)}},
        {"kitty Shift-Tab", CSI "9;2u", {X(0x0F)}},
        {"kitty Backspace", CSI "127u", {K(0x08)}},
        {"kitty Space", CSI "32u", {K(0x20)}},
        {"kitty keypad 0", CSI "57399u", {K('0')}},
        {"kitty keypad Enter", CSI "57414u", {K(0x0D)}},
        {"kitty keypad Left", CSI "57417u", {X(0x4B)}},
        {"kitty keypad Ctrl-Home", CSI "57423;5u", {X(0x77)}},
        {"kitty Shift key", CSI "57441;2u", {}},
        {"kitty Caps Lock key", CSI "57358u", {}},
        {"kitty arrow release", CSI "1;1:3A", {}},
        {"kitty Ctrl-Left repeat", CSI "1;5:2D", {X(0x73)}},
        {"kitty Ctrl-Del", CSI "3;5~", {X(0x53)}},
        {"kitty F12 release", CSI "24;1:3~", {}},
        {"kitty bare Alt", CSI "57443;3u" CSI "57443;1:3u", {AD, AU}},
        {"kitty Alt repeat", CSI "57443;3u" CSI "57443;3:2u" CSI "57443;1:3u", {AD, AU}},
        {"kitty both Alts", CSI "57443;3u" CSI "57449;3u" CSI "57443;3:3u" CSI "57449;1:3u", {AD, AU}},
        {"kitty Alt held with x", CSI "57443;3u" CSI "120;3u" CSI "57443;1:3u", {AD, X(0x2D), AU}},
        {"kitty Alt held with meta x", CSI "57449;3u" ESC "x" CSI "57449;1:3u", {AD, X(0x2D), AU}},
        {"kitty Alt released unseen press", CSI "57449;1:3u", {}},
        {"kitty Alt held, focus lost", CSI "57443;3u" CSI "O", {AD, AU}},
        // answers and reports: swallowed
        {"focus in", CSI "I", {}},
        {"focus out", CSI "O", {}},
        {"device attributes", CSI "?62;22c", {}},
        {"secondary attributes", CSI ">1;10;0c", {}},
        {"cursor position", CSI "24;80R", {}},
        {"cursor position at home", CSI "1;1R", {}},
        {"kitty flags answer", CSI "?31u", {}},
        {"unknown tilde", CSI "99~", {}},
        {"unknown final", CSI "5q", {}},
        {"too many fields", CSI "1;2;3;4;5x", {}},
        {"cursor movement form", CSI "2A", {}},
        {"intermediate byte", CSI "1 q", {}},
        {"unknown console key", CSI "[Z", {}},
        {"unknown SS3", ESC "Oz", {}},
        {"mouse report", CSI "<0;1;1M", {}},
        // bracketed paste: text only
        {"paste", CSI "200~hi" CSI "201~", {K('h'), K('i')}},
        {"paste with controls and keys",
         CSI "200~a" CSI "Ab\r\n\r\nc\x01" CSI "24~" ESC "x" CSI "201~d",
         {K('a'), K('b'), K(0x0D), K(0x0D), K('c'), K('d')}},
        // malformed
        {"control inside a sequence", CSI "1;5\x01", {K(0x01)}},
        {"UTF-8 inside a sequence", CSI "12\xc3\xa9", {K(0x82)}},
        {"32 bytes are a sequence", CSI + std::string(27, '0') + "15~", {X(0x3F)}},
        {"33 bytes are too long", CSI + std::string(28, '0') + "15~x", {K('x')}},
        {"far too long", CSI "?" + std::string(60, '1') + "~x", {K('x')}},
    };
    return cases;
}

TEST(KeyDecoder, SequencesGiveDosKeys) {
    // EXPECT lets the loop go on after a mismatch, so one run names all the failing cases.
    for (const Case& c : Cases()) EXPECT_EQ(Decode(c.bytes).keys, c.keys) << c.name;
}

TEST(KeyDecoder, AltAloneSupportIsSeenFromKittyReports) {
    // Ordinary sequences prove nothing about the terminal, not even the F12 one that is turned
    // into Alt alone.
    EXPECT_FALSE(Decode(CSI "A" ESC "a" CSI "24~").altAloneSupported);
    EXPECT_TRUE(Decode(CSI "97u").altAloneSupported);
    // The flags in the answer are a bit sum: 31 is 1 + 2 + 4 + 8 + 16, everything the protocol
    // offers, while 1 stands for the lowest bit alone.
    EXPECT_TRUE(Decode(CSI "?31u").altAloneSupported);
    EXPECT_FALSE(Decode(CSI "?1u").altAloneSupported);  // kitty, but modifier keys not reported

    KeyDecoder d;
    DecodedInput out;
    // The decoder's own accessor must answer as soon as the report is fed, with no timeout in
    // between.
    Feed(d, CSI "57443;3u", 0, out);
    EXPECT_TRUE(d.altAloneSupported());
}

TEST(KeyDecoder, LoneEscWaitsForTheDelay) {
    KeyDecoder d;
    DecodedInput out;
    // A deadline of -1 means that nothing is waiting; otherwise it is the time at which timeout()
    // has to be called.
    EXPECT_EQ(d.pendingDeadline(), -1);
    Feed(d, ESC, 1000, out);
    EXPECT_TRUE(out.keys.empty());
    EXPECT_EQ(d.pendingDeadline(), 1000 + KeyDecoder::kEscDelayMicros);
    // The deadline is inclusive: one microsecond before it the Esc is still held back, and at
    // exactly that time it comes out as a key.
    d.timeout(1000 + KeyDecoder::kEscDelayMicros - 1, out);
    EXPECT_TRUE(out.keys.empty());
    d.timeout(1000 + KeyDecoder::kEscDelayMicros, out);
    EXPECT_EQ(out.keys, Keys{K(0x1B)});
    EXPECT_EQ(d.pendingDeadline(), -1);
}

// The two gaps, 5000 and 30000 microseconds, must lie on either side of kEscDelayMicros; a change
// of that constant beyond them breaks this test.
TEST(KeyDecoder, EscThenKeyDependsOnTheGap) {
    {  // within the delay: Alt with the key
        KeyDecoder d;
        DecodedInput out;
        Feed(d, ESC, 0, out);
        Feed(d, "a", 5000, out);
        EXPECT_EQ(out.keys, Alt(X(0x1E)));
    }
    {  // after it, even when timeout() was not called in time: Esc, then the key
        KeyDecoder d;
        DecodedInput out;
        Feed(d, ESC, 0, out);
        // Here feed() has to compare the new time with the old deadline itself and release the Esc
        // before it looks at the new byte. Otherwise a late read would turn Esc, a into Alt-A.
        Feed(d, "a", 30000, out);
        EXPECT_EQ(out.keys, (Keys{K(0x1B), K('a')}));
    }
}

TEST(KeyDecoder, UnfinishedSequenceAtTimeout) {
    struct TimeoutCase {
        const char* bytes;
        Keys keys;
    };
    // An introducer with nothing after it is also what Alt with that character sends, so ESC [
    // becomes Alt-[ and ESC O becomes Alt-O. Once more bytes have followed, no such reading is
    // left and the fragment is dropped, as are a mouse report cut short and a partial UTF-8
    // character.
    const TimeoutCase cases[] = {
        {CSI, Alt(K('['))},
        {ESC "O", Alt(X(0x18))},
        {CSI "1;5", {}},
        {CSI "[", {}},
        {CSI "M!", {}},
        {ESC "\xc3", {}},
        {"\xe2\x94", {}},
    };
    for (const TimeoutCase& c : cases) {
        KeyDecoder d;
        DecodedInput out;
        Feed(d, c.bytes, 0, out);
        std::string label = testing::PrintToString(std::string(c.bytes));
        EXPECT_TRUE(out.keys.empty()) << label;
        // A partial UTF-8 character needs a deadline as much as an escape sequence does, or its
        // first byte would stay pending until the next key.
        EXPECT_NE(d.pendingDeadline(), -1) << label;
        d.timeout(KeyDecoder::kEscDelayMicros, out);
        EXPECT_EQ(out.keys, c.keys) << label;
        // The next bytes start afresh.
        Feed(d, "A", 100000, out);
        // Stops the test here if nothing came out, because back() on an empty vector is undefined.
        ASSERT_FALSE(out.keys.empty());
        EXPECT_EQ(out.keys.back(), K('A')) << label;
    }
}

TEST(KeyDecoder, SequenceSplitAcrossReads) {
    KeyDecoder d;
    DecodedInput out;
    Feed(d, ESC, 0, out);
    Feed(d, "[1;", 1000, out);
    Feed(d, "5", 2000, out);
    EXPECT_TRUE(out.keys.empty());
    // One read both finishes Ctrl-Left and begins a two-byte character, so state must survive
    // between calls for escape sequences and for UTF-8 alike.
    Feed(d, "D\xc3", 3000, out);
    Feed(d, "\xa9", 4000, out);
    EXPECT_EQ(out.keys, (Keys{X(0x73), K(0x82)}));
    EXPECT_EQ(d.pendingDeadline(), -1);
}

TEST(KeyDecoder, Utf8BecomesCodePage437) {
    struct Utf8Case {
        const char* bytes;
        Keys keys;
    };
    // Some literals are split because a following a or b would be taken as another hex digit. The
    // rejected forms would otherwise decode to real values: C0 AF and E0 80 AF both spell 2F, a
    // slash, in too many bytes; ED A0 80 is U+D800 and F4 90 80 80 is U+110000.
    const Utf8Case cases[] = {
        {"\xc3\xa9", {K(0x82)}},                  // e acute
        {"\xc2\xa3", {K(0x9C)}},                  // pound
        {"\xc3\xb1", {K(0xA4)}},                  // n tilde
        {"\xe2\x95\x94", {K(0xC9)}},              // box corner
        {"\xe2\x82\xac", {}},                     // euro: not in the page
        {"\xf0\x9f\x98\x80x", {K('x')}},          // emoji dropped
        {"\xe2\x98\xba", {}},                     // glyph of code 1 is not Ctrl-A
        {"\xff" "a\x80\xbf" "b", {K('a'), K('b')}},  // stray bytes dropped
        {"\xc3(", {K('(')}},                      // broken character: the next byte survives
        {"\xc0\xaf\xe0\x80\xaf", {}},             // overlong forms
        {"\xed\xa0\x80", {}},                     // surrogate
        {"\xf4\x90\x80\x80", {}},                 // beyond U+10FFFF
    };
    for (const Utf8Case& c : cases) EXPECT_EQ(Decode(c.bytes).keys, c.keys) << testing::PrintToString(c.bytes);
}

// One decoder runs through all the steps, so their order matters: each expected event carries the
// buttons still held from earlier reports. Reports give column before row, counted from 1, and
// events give row before column, counted from 0, so 10;5 becomes row 4, column 9. In the button
// number 0 is left, 2 is right, 32 is added for motion and 64 for the wheel; a final M is a press
// and a final m a release.
TEST(KeyDecoder, SgrMousePressDragRelease) {
    KeyDecoder d;
    DecodedInput out;
    // Clearing first makes the result the events of this step alone, and it is returned as a copy,
    // so the next step cannot change it.
    auto step = [&](const std::string& s) {
        out.mouse.clear();
        Feed(d, s, 0, out);
        return out.mouse;
    };
    auto one = [](int row, int col, bool left, bool right) {
        return std::vector<MouseEvent>{MouseEvent{row, col, left, right}};
    };
    auto same = [](const std::vector<MouseEvent>& a, const std::vector<MouseEvent>& b) {
        // The sizes are compared first, so the loop can index both vectors by the length of one.
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].row != b[i].row || a[i].col != b[i].col || a[i].left != b[i].left ||
                a[i].right != b[i].right)
                return false;
        return true;
    };
    EXPECT_TRUE(same(step(CSI "<0;10;5M"), one(4, 9, true, false)));
    EXPECT_TRUE(same(step(CSI "<32;12;6M"), one(5, 11, true, false)));   // drag
    EXPECT_TRUE(step(CSI "<32;12;6M").empty());                        // same cell
    EXPECT_TRUE(step(CSI "<64;12;6M").empty());                        // wheel
    EXPECT_TRUE(same(step(CSI "<2;12;6M"), one(5, 11, true, true)));    // right as well
    // The release names only the left button, so the right one, pressed a step earlier, must still
    // be reported as held.
    EXPECT_TRUE(same(step(CSI "<0;13;6m"), one(5, 12, false, true)));   // left released
    EXPECT_TRUE(same(step(CSI "<2;13;6m"), one(5, 12, false, false)));
    EXPECT_TRUE(step(CSI "<0;13M").empty());                           // malformed
    // X10: press at column 10, row 5, then the button-less release.
    EXPECT_TRUE(same(step(CSI "M" "\x20\x2a\x25"), one(4, 9, true, false)));
    // X10 adds 32 to each value: 2A is 42, column 10, and 25 is 37, row 5. The button byte 23 is
    // 35, so 3, a release that does not say which button, and both must be reported up.
    EXPECT_TRUE(same(step(CSI "M" "\x23\x2a\x25"), one(4, 9, false, false)));
    // The X10 payload bytes are printable characters such as * and %, and would show up here as
    // typed keys if the decoder lost count of them.
    EXPECT_TRUE(out.keys.empty());
}

TEST(KeyDecoder, ControlStrings) {
    // The strings are compared byte for byte because the terminal acts on them. Kitty flags are
    // pushed and later popped, which gives back the earlier setting, and the mouse modes are
    // switched off in the reverse order of switching on.
    EXPECT_EQ(KeyDecoder::KittyEnable(), CSI ">31u");
    EXPECT_EQ(KeyDecoder::KittyDisable(), CSI "<u");
    EXPECT_EQ(KeyDecoder::MouseEnable(), CSI "?1002h" CSI "?1006h");
    EXPECT_EQ(KeyDecoder::MouseDisable(), CSI "?1006l" CSI "?1002l");
}

// Sequences that decode to nothing, whatever comes before or after them.
std::string Garbage(std::mt19937& rng) {
    // Gives 0 to n - 1; n must be positive, since it is the divisor.
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Makes 0 to max characters, about one in five of them a semicolon, so empty fields and empty
    // parameter lists occur as well.
    auto digits = [&](int max) {
        std::string s;
        for (int i = pick(max + 1); i > 0; --i) s += pick(5) ? char('0' + pick(10)) : ';';
        return s;
    };
    switch (pick(9)) {
    case 0: return CSI "?" + digits(10) + "cnRu"[pick(4)];
    case 1: return CSI ">" + digits(10) + "c";
    // The first number starts at 2 because a 1 there could make a key: CSI 1;5R is Ctrl-F3, not a
    // cursor position.
    case 2: return CSI + std::to_string(2 + pick(50)) + ";" + std::to_string(pick(200)) + "R";
    case 3: return pick(2) ? CSI "I" : CSI "O";
    case 4: return CSI + std::to_string(900 + pick(100)) + "~";
    case 5: {  // overlong
        std::string s = pick(2) ? CSI : ESC "O";
        // At least 33 characters follow the two-byte prefix, which is past the 32-byte limit. They
        // come from 30 to 3F, the parameter range, so none of them can end the sequence early.
        for (int i = 33 + pick(30); i > 0; --i) s += static_cast<char>(0x30 + pick(16));
        return s + "~ABDu"[pick(5)];
    }
    case 6: {  // bytes that are no UTF-8
        // The last two are characters cut short. They stay garbage only because no table case
        // begins with a continuation byte: C3 followed by A9 would become a real e acute.
        static const char* const kBad[] = {"\x80", "\xbf", "\xc0", "\xc1", "\xf5", "\xff", "\xe2\x82", "\xc3"};
        return kBad[pick(8)];
    }
    case 7: return CSI + std::to_string(97 + pick(26)) + ";1:3u";  // kitty releases
    // Mouse reports do produce mouse events; they count as garbage here because the caller
    // compares keys alone.
    default: return CSI "<" + std::to_string(pick(3)) + ";" + std::to_string(1 + pick(80)) + ";" +
                    std::to_string(1 + pick(25)) + "Mm"[pick(2)];
    }
}

// Feeds a stream in random reads with random gaps between them (and, with
// timeouts, calls timeout() now and then as the backend would), then lets the
// input go quiet. Returns the time at the end.
int64_t FeedInPieces(KeyDecoder& d, const std::string& stream, std::mt19937& rng, size_t maxRead,
                     int64_t maxGap, bool timeouts, DecodedInput& out) {
    int64_t now = 0;
    size_t pos = 0;
    while (pos < stream.size()) {
        // Reads are 1 to maxRead bytes long, cut off at the end of the stream, and the gaps below
        // run from 0 to maxGap - 1. Both limits must be above zero, as they are divisors.
        size_t len = std::min<size_t>(stream.size() - pos, 1 + rng() % maxRead);
        d.feed(reinterpret_cast<const uint8_t*>(stream.data() + pos), len, now, out);
        pos += len;
        now += static_cast<int64_t>(rng() % static_cast<uint64_t>(maxGap));
        if (timeouts && rng() % 4 == 0) d.timeout(now, out);
        int64_t deadline = d.pendingDeadline();
        // The deadline may already have passed, since timeout() is called only now and then, but
        // it may never lie further ahead than one full delay, or a lone Esc would come late.
        EXPECT_TRUE(deadline == -1 || deadline <= now + KeyDecoder::kEscDelayMicros);
    }
    now += 1000000;
    d.timeout(now, out);
    // The caller needs this to go on feeding the same decoder without turning its clock back.
    return now;
}

// Known sequences in random order, garbage between them, the stream cut into
// random reads: the keys come out exactly, in order.
TEST(KeyDecoder, RandomStreamsOfKnownSequences) {
    // The fixed seed lets a failing iteration be repeated.
    std::mt19937 rng(20240611);
    const std::vector<Case>& cases = Cases();
    for (int iter = 0; iter < 2000; ++iter) {
        std::string stream;
        Keys expected;
        int items = 1 + static_cast<int>(rng() % 12);
        for (int i = 0; i < items; ++i) {
            // Garbage adds nothing to the expected list, so a single byte of it leaking out as a
            // key, or swallowing part of its neighbour, makes the lists differ.
            if (rng() % 3 == 0) stream += Garbage(rng);
            const Case& c = cases[rng() % cases.size()];
            stream += c.bytes;
            expected.insert(expected.end(), c.keys.begin(), c.keys.end());
        }
        if (rng() % 3 == 0) stream += Garbage(rng);

        KeyDecoder d;
        DecodedInput out;
        // Timeouts are off and each gap is under 2000 microseconds, so an ESC at the end of one
        // read must still join the bytes of the next. With longer gaps the expected keys would
        // depend on where the cuts fall.
        FeedInPieces(d, stream, rng, 8, 2000, false, out);  // gaps well inside the Esc delay
        ASSERT_EQ(out.keys, expected) << "iteration " << iter << ": " << testing::PrintToString(stream);
        ASSERT_EQ(d.pendingDeadline(), -1);
    }
}

// Random bytes: nothing crashes or hangs, nothing stays pending, every key
// could come from some byte of the stream, and the decoder recovers.
TEST(KeyDecoder, RandomBytes) {
    std::mt19937 rng(77);
    // Repeated characters are drawn more often, so escape introducers turn up far more than in
    // uniform noise. One byte in four is still taken from the full range.
    static const std::string kAlphabet = std::string("\x1b\x1b\x1b[[[OO;;::<?~$^@u0123456789MmRPAZaq\r\n\x7f\x01") +
                                         "\xc3\xa9\xe2\x80\xff";
    // Holds the scan codes an extended key may carry. The ranges are a little wider than the real
    // keys: 10 to 32 spans the Alt letters with the gaps between their rows. 54 to 71 is thirty
    // codes, F1 to F10 with Shift, then Ctrl, then Alt.
    std::set<uint8_t> scans;
    for (int s : {0x0F, 0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x73, 0x74, 0x75, 0x76,
                  0x77, 0x84, 0x85})
        scans.insert(static_cast<uint8_t>(s));
    for (int s = 0x10; s <= 0x32; ++s) scans.insert(static_cast<uint8_t>(s));  // Alt letters
    for (int s = 0x3B; s <= 0x44; ++s) scans.insert(static_cast<uint8_t>(s));
    for (int s = 0x54; s <= 0x71; ++s) scans.insert(static_cast<uint8_t>(s));
    for (int s = 0x78; s <= 0x83; ++s) scans.insert(static_cast<uint8_t>(s));

    for (int iter = 0; iter < 2000; ++iter) {
        std::string stream;
        // The length is 0 to 79, so the empty stream is tried too.
        for (int i = static_cast<int>(rng() % 80); i > 0; --i)
            stream += rng() % 4 ? kAlphabet[rng() % kAlphabet.size()] : static_cast<char>(rng() % 256);
        std::set<uint8_t> bytes(stream.begin(), stream.end());
        auto has = [&](uint8_t b) { return bytes.count(b) > 0; };
        // The set is sorted, so the first element not below 80 tells whether any high byte exists.
        bool anyHigh = bytes.lower_bound(0x80) != bytes.end();

        KeyDecoder d;
        DecodedInput out;
        // Gaps reach almost 40000 microseconds, longer than the Esc delay, so here sequences do
        // get cut off in the middle, by timeout() or by a late feed().
        int64_t now = FeedInPieces(d, stream, rng, 16, 40000, true, out);
        ASSERT_EQ(d.pendingDeadline(), -1);

        for (const KeyEvent& e : out.keys) {
            SCOPED_TRACE(testing::PrintToString(stream));
            if (e.kind != KeyEvent::Kind::Key || e.key.extended()) {
                ASSERT_TRUE(has(0x1B));  // Alt changes and extended keys need a sequence
                if (e.kind == KeyEvent::Kind::Key) {
                    ASSERT_TRUE(scans.count(e.key.scan)) << int(e.key.scan);
                }
                continue;
            }
            uint8_t ch = e.key.ch;
            // A kitty report spells its character as a number, so CSI 97u gives an a with no such
            // byte in the stream. With an ESC and a u present, the character can't be traced to a
            // byte of its own.
            bool fromKitty = has(0x1B) && has('u');
            if (ch >= 0x80) {
                ASSERT_TRUE(anyHigh || fromKitty) << int(ch);
            } else {
                // Besides a byte that stands for itself, a line feed comes out as Enter (0D) and
                // DEL as Backspace (08).
                bool direct = has(ch) || (ch == 0x0D && has('\n')) || (ch == 0x08 && has(0x7F));
                // Keypad keys arrive as ESC O and a letter, so ESC O p gives 0 though the stream
                // holds no 0.
                bool keypad = has(0x1B) && has('O') && std::string("*+,-./0123456789=\r").find(char(ch)) != std::string::npos;
                ASSERT_TRUE(direct || fromKitty || keypad) << int(ch);
            }
        }

        // Whatever came before, the decoder reads the next key right.
        out.keys.clear();
        // The paste end comes first because the random bytes may have opened a paste, inside which
        // the Up sequence would be swallowed. With no paste open it gives no key, so exactly one
        // Up is expected either way.
        Feed(d, CSI "201~" CSI "A", now + 2000000, out);
        ASSERT_EQ(out.keys, Keys{X(0x48)}) << testing::PrintToString(stream);
    }
}

}  // namespace
