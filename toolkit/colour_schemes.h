#pragma once
// The colour schemes that give each kind of box its look. The list box of the
// toolkit uses two of them; the program's boxes use the rest.

#include "toolkit/shared_values.h"
#include "toolkit/window_types.h"

namespace toolkit {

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

// The same schemes as one value.
inline ColourSet GetSchemeWhiteOnRed(const toolkit::SharedValues& v) {
    ColourSet c;
    GetSchemeWhiteOnRed(v, c.textFore, c.textBack, c.frameFore, c.frameBack);
    return c;
}
inline ColourSet GetSchemeWhiteOnLightGreen(const toolkit::SharedValues& v) {
    ColourSet c;
    GetSchemeWhiteOnLightGreen(v, c.textFore, c.textBack, c.frameFore, c.frameBack);
    return c;
}
inline ColourSet GetSchemeWhiteOnYellow(const toolkit::SharedValues& v) {
    ColourSet c;
    GetSchemeWhiteOnYellow(v, c.textFore, c.textBack, c.frameFore, c.frameBack);
    return c;
}
inline ColourSet GetSchemeWhiteOnLightCyan(const toolkit::SharedValues& v) {
    ColourSet c;
    GetSchemeWhiteOnLightCyan(v, c.textFore, c.textBack, c.frameFore, c.frameBack);
    return c;
}
inline ColourSet GetSchemeBlackOnLightCyan(const toolkit::SharedValues& v) {
    ColourSet c;
    GetSchemeBlackOnLightCyan(v, c.textFore, c.textBack, c.frameFore, c.frameBack);
    return c;
}
inline ColourSet GetSchemeWhiteOnMagenta(const toolkit::SharedValues& v) {
    ColourSet c;
    GetSchemeWhiteOnMagenta(v, c.textFore, c.textBack, c.frameFore, c.frameBack);
    return c;
}
inline ColourSet GetSchemeBlackOnWhite(const toolkit::SharedValues& v) {
    ColourSet c;
    GetSchemeBlackOnWhite(v, c.textFore, c.textBack, c.frameFore, c.frameBack);
    return c;
}

}  // namespace toolkit
