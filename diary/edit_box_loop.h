#pragma once
// The event loop of the diary's small edit dialogs (one edit field, id 2,
// with OK, id 7, and Stop, id 8), and the Insert indicator on a dialog's
// top line.

#include <string>

#include "toolkit/window.h"

namespace diary {

inline constexpr int EDIT_BOX_FIELD = 2, EDIT_BOX_OK = 7, EDIT_BOX_STOP = 8;

// Where an edit dialog's loop stands: the focus (a button or the field, the
// other 0) and the field's cursor and editing mode between events.
struct EditBoxFocus {
    int button = 0;
    int field = EDIT_BOX_FIELD;
    int cursor = 0;
    int mode = 0;
};

// Runs the top window's events until the entry is accepted (OK, or Enter on
// the field or OK) or cancelled (Stop, Enter on Stop, Esc); cancelled is
// set then and never cleared. Control-A opens the chooser while the field
// has the focus, unless controlA is false. The field's text stays in the
// field for the caller to read.
void RunEditBoxLoop(toolkit::Toolkit& tk, EditBoxFocus& focus, bool& cancelled,
                    bool controlA = true);

using toolkit::WriteAt;

// The Insert indicator of the diary's dialogs, at column 2 of the top line.
inline void WriteInsertIndicator(toolkit::Toolkit& tk) { toolkit::WriteInsertIndicator(tk, 2); }

}  // namespace diary
