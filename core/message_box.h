#pragma once
// The program's message box for messages, warnings and questions, the colour
// schemes that give each kind of box its look, and the two low tones that
// come before error and warning boxes.

#include <string>

#include "toolkit/shared_values.h"

namespace toolkit {
class Toolkit;
}

namespace core {

// ---- Colour schemes ----
// Each gives text foreground, text background, frame foreground and frame
// background: its colour pair twice on a colour screen, black on light grey
// on a monochrome one.
namespace detail {
inline void SchemePair(const toolkit::SharedValues& v, int colourFore, int colourBack,
                       int& textFore, int& textBack, int& fore, int& back) {
    const bool colour = v.ColourScreen != 0;
    textFore = fore = colour ? colourFore : 0;
    textBack = back = colour ? colourBack : 7;
}
}  // namespace detail

// Errors, warnings, refusals, the about box.
inline void GetSchemeWhiteOnRed(const toolkit::SharedValues& v, int& tf, int& tb, int& f, int& b) {
    detail::SchemePair(v, 15, 4, tf, tb, f, b);
}
// Ordinary notices and confirmations, small choice dialogs.
inline void GetSchemeWhiteOnLightGreen(const toolkit::SharedValues& v, int& tf, int& tb, int& f,
                                       int& b) {
    detail::SchemePair(v, 15, 10, tf, tb, f, b);
}
// The diary's field change dialogs and list dialogs, the calendar entry form.
inline void GetSchemeWhiteOnYellow(const toolkit::SharedValues& v, int& tf, int& tb, int& f,
                                   int& b) {
    detail::SchemePair(v, 15, 14, tf, tb, f, b);
}
// Help texts, search forms, the address change form and other work dialogs.
inline void GetSchemeWhiteOnLightCyan(const toolkit::SharedValues& v, int& tf, int& tb, int& f,
                                      int& b) {
    detail::SchemePair(v, 15, 11, tf, tb, f, b);
}
// The Information window.
inline void GetSchemeBlackOnLightCyan(const toolkit::SharedValues& v, int& tf, int& tb, int& f,
                                      int& b) {
    detail::SchemePair(v, 0, 11, tf, tb, f, b);
}
// List box colour scheme 2 (the special-character chooser).
inline void GetSchemeWhiteOnMagenta(const toolkit::SharedValues& v, int& tf, int& tb, int& f,
                                    int& b) {
    detail::SchemePair(v, 15, 5, tf, tb, f, b);
}
// List boxes of any other scheme, the carry-through dialog; the same on every screen.
inline void GetSchemeBlackOnWhite(const toolkit::SharedValues& v, int& tf, int& tb, int& f,
                                  int& b) {
    detail::SchemePair(v, 0, 7, tf, tb, f, b);
}

// ---- Message box ----
// The lines of text (separated by "|") are written in the write mode style;
// up to three command buttons share the last interior row. Gives the number
// of the button chosen, 0 when the box was not shown or was left with Esc and
// no "CANCEL" button. When shown, the caller's text is emptied; an empty b1
// becomes "OK" and empties b2 and b3, an empty b2 empties b3.
int ShowMessageBox(toolkit::Toolkit& tk, int style, std::string& text, int top, int left,
                   int bottom, int right, int textFore, int textBack, int fore, int back,
                   std::string& b1, std::string& b2, std::string& b3);
// The same for texts the caller keeps no variables for.
int ShowMessageBox(toolkit::Toolkit& tk, int style, const std::string& text, int top, int left,
                   int bottom, int right, int textFore, int textBack, int fore, int back,
                   const std::string& b1 = "", const std::string& b2 = "",
                   const std::string& b3 = "");

// A tone of 100 Hz, then one of 50 Hz, each 2.5 clock ticks, before an error
// or warning box; the sound switch does not silence it.
void PlayErrorTones(toolkit::Toolkit& tk);

}  // namespace core
