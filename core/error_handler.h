#pragma once
// The one handler of run-time failures of the main program: it closes every
// window, names the failure and offers to run the interrupted step again.

#include <functional>
#include <string>

namespace toolkit {
class Toolkit;
}

namespace core {

// The text for a run-time failure code.
std::string RuntimeErrorText(int code);

// Shows the failure; true when the user chose to try again. "No" and Esc
// clear the screen, print "Program aborted on user's request" and throw
// ProgramExit{0}.
bool HandleRuntimeError(toolkit::Toolkit& tk, int code);

// Runs a step of the main program; a run-time failure inside it goes to
// HandleRuntimeError, and "Yes" runs the step again from its start.
void RunStepWithRetry(toolkit::Toolkit& tk, const std::function<void()>& step);

}  // namespace core
