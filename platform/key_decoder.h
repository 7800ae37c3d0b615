#pragma once
// Turns the bytes a terminal sends into DOS keys and mouse changes. Pure code:
// the terminal backend reads the bytes and feeds them in with the time they
// arrived; nothing here touches the terminal or the clock.
//
// Understood: plain text in UTF-8 (taken into code page 437; characters it
// lacks are dropped), C0 controls, ESC-prefixed meta keys, the xterm, VT220,
// Linux console, screen/tmux and rxvt sequences for the cursor, editing and
// function keys with their modifiers, the kitty keyboard protocol (including
// the bare Alt press and release), SGR and X10 mouse reports, and bracketed
// paste. Everything else a terminal may send (focus reports, device
// attributes, cursor position reports, unknown or malformed sequences) is
// swallowed whole and never shows up as keys.
//
// Alt: a key typed with Alt arrives as three events, AltDown, the key, AltUp,
// so the program sees the Alt bit of the shift flags while it reads the key,
// as under the BIOS. Where the terminal reports the Alt key itself (kitty
// protocol), its press and release are AltDown and AltUp and keys typed while
// it is held come alone. F12 always stands for pressing and releasing Alt
// alone (AltDown, AltUp, no key): the program has no use for F12, and this
// makes the menu bar reachable in every terminal.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/mouse_driver.h"

namespace platform {

struct DecodedInput {
    std::vector<KeyEvent> keys;
    std::vector<MouseEvent> mouse;
    // Set once the terminal has shown that it reports the Alt key itself.
    bool altAloneSupported = false;
    // The terminal answered the kitty keyboard query ("CSI ? flags u"): it
    // speaks the protocol.
    bool keyboardQueryAnswered = false;
};

// The scan code of Alt with a key of the US layout (letters either case,
// digits, '-', '='), or 0 when the BIOS has none.
uint8_t AltScanCode(char32_t c);

class KeyDecoder {
public:
    // How long a lone Esc (or an unfinished sequence) waits for more bytes.
    static constexpr int64_t kEscDelayMicros = 25000;
    // Longest escape sequence accepted; a longer one is dropped whole.
    static constexpr size_t kMaxSequence = 32;

    // Feed bytes as they arrive; decoded events are appended to out.
    // nowMicros is monotonic time. A pending sequence whose deadline has
    // passed is resolved first, as timeout() would have.
    void feed(const uint8_t* data, size_t n, int64_t nowMicros, DecodedInput& out);
    // No bytes came for a while: once the deadline is reached, a pending lone
    // Esc becomes the Esc key, "ESC [" and "ESC O" become Alt+[ and Alt+O,
    // and any other unfinished sequence is dropped. Earlier calls do nothing.
    void timeout(int64_t nowMicros, DecodedInput& out);
    // The monotonic time (same base as nowMicros) at which timeout() should be
    // called, or -1 when nothing is pending.
    int64_t pendingDeadline() const;

    bool altAloneSupported() const { return kitty_; }

    // Turn the kitty keyboard protocol on (pushed onto the terminal's mode
    // stack: disambiguate, event types, alternate keys, all keys as escape
    // codes, associated text) and off again (popped).
    static std::string KittyEnable();
    static std::string KittyDisable();
    // Button-event mouse tracking with SGR reports, and off again.
    static std::string MouseEnable();
    static std::string MouseDisable();

private:
    struct Params;
    enum class Named : uint8_t;

    void process(DecodedInput& out);
    void resolvePending(DecodedInput& out);
    size_t parseOne(const uint8_t* p, size_t n, DecodedInput& out);
    size_t parseEscape(const uint8_t* p, size_t n, DecodedInput& out);
    size_t parseCsi(const uint8_t* p, size_t n, DecodedInput& out);
    size_t parseSs3(const uint8_t* p, size_t n, DecodedInput& out);
    void dispatchCsi(const uint8_t* body, size_t len, uint8_t final, DecodedInput& out);
    void kittyKey(const Params& prm, DecodedInput& out);
    void sgrMouse(const Params& prm, bool release, DecodedInput& out);
    void mouseReport(int buttons, int col, int row, bool release, DecodedInput& out);

    void emitNamed(Named k, unsigned mods, DecodedInput& out);
    void emitKey(DosKey k, bool alt, DecodedInput& out);
    void emitUnicode(char32_t c, bool alt, DecodedInput& out);
    void emitAltTap(DecodedInput& out);

    std::string buf_;          // bytes of an unfinished sequence or character
    int64_t deadline_ = 0;     // when that unfinished input is given up
    bool skipping_ = false;    // inside an overlong sequence, up to its final byte
    bool paste_ = false;       // between the bracketed-paste markers
    bool pasteCr_ = false;     // last pasted byte was CR (a CR LF is one Enter)
    bool kitty_ = false;       // the terminal reports the Alt key itself
    unsigned altHeld_ = 0;     // kitty: bit 0 left Alt, bit 1 right Alt held
    MouseEvent mouse_{};       // the last mouse state reported
    bool mouseSeen_ = false;
};

}  // namespace platform
