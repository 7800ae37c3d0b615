// The small edit dialogs' event loop and what they share with the forms.

#include "diary/edit_box_loop.h"

#include "core/shared_dialogs.h"
#include "toolkit/toolkit.h"

namespace diary {

// Waits for one event after another in the top window and turns each into a focus move, a return
// or nothing. The caller's focus is passed in and updated in place, so the cursor and editing mode
// carry over from one event to the next. Returning with cancelled untouched means the entry was
// accepted, so the caller must set it to false beforehand.
void RunEditBoxLoop(toolkit::Toolkit& tk, EditBoxFocus& focus, bool& cancelled, bool controlA) {
    using namespace toolkit;
    // Both helpers set the two ids together, since exactly one of them may be non-zero while
    // events run.
    auto focusField = [&] {
        focus.field = EDIT_BOX_FIELD;
        focus.button = 0;
    };
    auto focusButton = [&](int id) {
        focus.field = 0;
        focus.button = id;
    };
    for (;;) {
        tk.events.RunWindowEvents(focus.button, focus.field, focus.cursor, focus.mode);
        switch (tk.events.TakeDialogEvent(0)) {
        case EVENT_BUTTON: {
            const int id = tk.events.TakeDialogEvent(kTakeButton);
            if (id == EDIT_BOX_OK) return;
            if (id == EDIT_BOX_STOP) {
                cancelled = true;
                return;
            }
            break;
        }
        case EVENT_EDIT_FIELD: focusField(); break;
        case EVENT_ENTER:
            if (focus.field == EDIT_BOX_FIELD || focus.button == EDIT_BOX_OK) return;
            if (focus.button == EDIT_BOX_STOP) {
                cancelled = true;
                return;
            }
            break;
        case EVENT_TAB:
            if (focus.button == EDIT_BOX_OK)
                focusButton(EDIT_BOX_STOP);
            else if (focus.button == EDIT_BOX_STOP)
                focusField();
            else
                focusButton(EDIT_BOX_STOP);
            break;
        case EVENT_ESCAPE: cancelled = true; return;
        case EVENT_UP:
        case EVENT_DOWN:
            // From either button, Up and Down both lead back to the field; from the field both
            // lead to OK.
            if (focus.button != 0)
                focusField();
            else
                focusButton(EDIT_BOX_OK);
            break;
        case EVENT_LEFT:
        case EVENT_RIGHT:
            // With the field focused neither branch matches, so the focus stays.
            if (focus.button == EDIT_BOX_OK)
                focusButton(EDIT_BOX_STOP);
            else if (focus.button == EDIT_BOX_STOP)
                focusButton(EDIT_BOX_OK);
            break;
        case EVENT_INSERT_TOGGLED: WriteInsertIndicator(tk); break;
        case EVENT_CTRL_A:
            if (controlA && focus.button == 0) core::InsertSpecialCharacter(tk, EDIT_BOX_FIELD, focus.cursor);
            break;
        default: break;
        }
    }
}

}  // namespace diary
