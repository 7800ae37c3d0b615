#pragma once
// The boot reporter: the window a boot run shows over the DOS screen with
// the picked events grouped by item, eleven rows at a time. Enter (or any
// key without a meaning here, or five minutes without a key) ends it, F3
// goes on into the interactive program, F5 opens the system-time dialog;
// a new date there makes the program run itself again for the new day.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "diary/diary_ui.h"

namespace toolkit {
class Toolkit;
}

namespace diary {

inline constexpr int REPORTER_HANDLE = 1;
inline constexpr int REPORTER_PAGE_ROWS = 11;
inline constexpr size_t REPORTER_SHOWN_WIDTH = 69;
inline constexpr const char* RESTART_NOTICE = "New day specified: Restarting Norvane....";

// The system-time dialog; its argument is set when a new date was set.
using SystemTimeDialog = std::function<void(bool& dateSet)>;

// The window's background from the command tail: the two characters after
// its first "C", or its first two characters when it holds none, read as a
// number; 1 to 15 is taken, anything else gives 9. Always 7 on a monochrome
// screen.
int ReporterBackground(std::string_view commandTail, int16_t colourScreen);

// The rows on screen and the scroll position: Position is the number of the
// last row shown (0 before the first page).
class ReporterPages {
public:
    explicit ReporterPages(int rowCount) : rowCount_(rowCount) {}
    // The rows of the next page, from Position + 1 on, at most eleven; the
    // position moves to the last of them.
    std::vector<int> NextPage();
    // The keys that move the view; false when the key changes nothing.
    bool Down();
    bool PageDown();
    bool Up();
    bool PageUp();
    void Reset() { position_ = 0; }
    int Position() const { return position_; }
    int RowCount() const { return rowCount_; }
    // The two characters at the left of the last list row: a blank and the
    // down arrow on the first page, both arrows in between, the up arrow
    // and a blank at the end; empty when everything fits one page.
    std::string ScrollMark() const;

private:
    int rowCount_;
    int position_ = 0;
};

// The reporter window over the lines of a boot scan. Sorts the lines, makes
// the rows and carries them through the work file, then shows them. Returns
// ReporterContinued: whether F3 left it. Leaving writes the once-a-day
// marker into the work file; a date changed with F5 asks the machine for the
// restart instead and leaves the marker unwritten.
bool ShowBootReporter(toolkit::Toolkit& tk, BootReport& report,
                      const SystemTimeDialog& setSystemTime);

}  // namespace diary
