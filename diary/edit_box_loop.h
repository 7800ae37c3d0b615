#pragma once
// The event loop of the diary's small edit dialogs (one edit field, id 2,
// with OK, id 7, and Stop, id 8), and the Insert indicator on a dialog's
// top line.

#include <string>

#include "toolkit/window.h"

namespace diary {

inline constexpr int EDIT_BOX_FIELD = 2, EDIT_BOX_OK = 7, EDIT_BOX_STOP = 8;

// Runs the top window's events from the focus given (the field, OK or Stop)
// until the entry is accepted (OK, or Enter on the field or OK) or cancelled
// (Stop, Enter on Stop, Esc); cancelled is set then and never cleared.
// Control-A opens the chooser while the field has the focus, unless controlA
// is false. The field's text stays in the field for the caller to read.
void RunEditBoxLoop(toolkit::Toolkit& tk, toolkit::DialogFocus& focus, bool& cancelled,
                    bool controlA = true);

using toolkit::WriteAt;

// The Insert indicator of the diary's dialogs, at column 2 of the top line.
inline void WriteInsertIndicator(toolkit::Toolkit& tk) { toolkit::WriteInsertIndicator(tk, 2); }

}  // namespace diary
