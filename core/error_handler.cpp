/*
 * Turns run-time failures into an offer to try again. RunStepWithRetry reduces a RuntimeFailure or
 * a failed allocation to a code and passes it to HandleRuntimeError, which either returns, so that
 * the loop runs the step again, or throws ProgramExit. A retry starts from the top, so a step must
 * tolerate being repeated after it was partly done.
 */
#include "core/error_handler.h"

#include <new>

#include "core/message_box.h"
#include "core/program_exit.h"
#include "platform/runtime_failure.h"
#include "toolkit/text.h"
#include "toolkit/toolkit.h"

namespace core {

namespace {

// Null means the code has no text here, and RuntimeErrorText then builds one from the number.
const char* KnownErrorText(int code) {
    switch (code) {
    case 7: return "Out Of Memory";
    case 14: return "Out of String Space";
    case 24: return "Device Timeout";
    case 25: return "Device Fault";
    case 27: return "Out of Paper";
    case 51: return "Internal Error";
    case 52: return "Bad file name or number";
    case 53: return "File not found";
    case 54: return "Bad file mode";
    case 55: return "File already open";
    case 57: return "Device I/O Error";
    case 58: return "File already exists";
    case 61: return "Disk Full";
    case 64: return "Bad File name";
    case 67: return "Too Many Files";
    case 68: return "Device unavailable";
    case 70: return "Permission denied, file locked";
    case 71: return "Disk not ready";
    case 72: return "Disk media Error";
    case 75: return "Path/File acces error";
    case 76: return "Path not found";
    default: return nullptr;
    }
}

constexpr int kExitAfterHandlerFailure = 1;

}  // namespace

std::string RuntimeErrorText(int code) {
    if (const char* text = KnownErrorText(code)) return text;
    std::string text = "Unexpected error : Code ";
    text += toolkit::NumberText(code);
    return text;
}

bool HandleRuntimeError(toolkit::Toolkit& tk, int code) {
    const std::string name = RuntimeErrorText(code);
    tk.window.PopWindow(0);
    const std::string text =
        "DOS interrupts Norvane|with an error-message :||" + name + "||Try again ?";
    PlayErrorTones(tk);
    // Only answer 1, the first button, retries; every other answer falls through to the exit.
    if (ShowMessageBox(tk, toolkit::TextMode::PlainLine, text, toolkit::Rect{9, 25, 16, 55},
                       GetSchemeWhiteOnRed(tk.shared), "Yes", "No") == 1)
        return true;

    tk.console.Color(7, 0);
    tk.mouse.HideMousePointer();
    tk.console.Cls();
    tk.machine.consoleLine("Program aborted on user's request");
    throw ProgramExit{0};
}

void RunStepWithRetry(toolkit::Toolkit& tk, const std::function<void()>& step) {
    for (;;) {
        // Declared outside the try block so that the code outlives the catch clauses and the
        // handler can run after them.
        int code = 0;
        try {
            step();
            return;
        } catch (const platform::RuntimeFailure& failure) {
            code = failure.code();
        } catch (const std::bad_alloc&) {
            code = platform::FAIL_OUT_OF_MEMORY;
        }
        // Outside the catch: a failure of the handler itself is not one of
        // the step and ends the program.
        try {
            // The result needs no test: a return means "Yes", because refusal leaves by the
            // exception.
            HandleRuntimeError(tk, code);
        } catch (const platform::RuntimeFailure& inner) {
            // A failure while the box is up is not handled again.
            tk.machine.consoleLine(RuntimeErrorText(inner.code()));
            // Exit code 1 tells this end apart from the user's own "No", which exits with 0.
            throw ProgramExit{kExitAfterHandlerFailure};
        }
    }
}

}  // namespace core
