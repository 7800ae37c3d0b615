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
inline ColourSet SchemePair(const toolkit::SharedValues& v, int colourFore, int colourBack) {
    const bool colour = v.ColourScreen != 0;
    const int fore = colour ? colourFore : 0, back = colour ? colourBack : 7;
    return ColourSet{fore, back, fore, back};
}
}  // namespace detail

// Errors, warnings, refusals, the about box.
inline ColourSet GetSchemeWhiteOnRed(const toolkit::SharedValues& v) {
    return detail::SchemePair(v, 15, 4);
}
// Ordinary notices and confirmations, small choice dialogs.
inline ColourSet GetSchemeWhiteOnLightGreen(const toolkit::SharedValues& v) {
    return detail::SchemePair(v, 15, 10);
}
// The diary's field change dialogs and list dialogs, the calendar entry form.
inline ColourSet GetSchemeWhiteOnYellow(const toolkit::SharedValues& v) {
    return detail::SchemePair(v, 15, 14);
}
// Help texts, search forms, the address change form and other work dialogs.
inline ColourSet GetSchemeWhiteOnLightCyan(const toolkit::SharedValues& v) {
    return detail::SchemePair(v, 15, 11);
}
// The Information window.
inline ColourSet GetSchemeBlackOnLightCyan(const toolkit::SharedValues& v) {
    return detail::SchemePair(v, 0, 11);
}
// List box colour scheme 2 (the special-character chooser).
inline ColourSet GetSchemeWhiteOnMagenta(const toolkit::SharedValues& v) {
    return detail::SchemePair(v, 15, 5);
}
// List boxes of any other scheme, the carry-through dialog; the same on every screen.
inline ColourSet GetSchemeBlackOnWhite(const toolkit::SharedValues& v) {
    return detail::SchemePair(v, 0, 7);
}

}  // namespace toolkit
