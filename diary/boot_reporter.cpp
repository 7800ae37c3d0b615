// The boot reporter window.

#include "diary/boot_reporter.h"

#include "core/dates.h"
#include "core/device_services.h"
#include "core/key_waits.h"
#include "diary/report_scan.h"
#include "toolkit/toolkit.h"

namespace diary {

namespace {

// "  └──» Cursor Up/Down" in code page 437.
const std::string kCursorHint = "  \xC0\xC4\xC4\xAF Cursor Up/Down";
constexpr char kArrowUp = '\x18';
constexpr char kArrowDown = '\x19';
// Eleven rows from here end on window row 14, the row on which ShowPage puts the scroll mark.
constexpr int kFirstListRow = 4;
constexpr int kListColumn = 7;

// The command tail as DOS hands it on, leading blanks skipped, in capitals
// (options are found case-blind).
std::string CommandTailInCapitals(const platform::Machine& m) {
    return UpperCase(toolkit::LeftTrimmed(m.commandTail()));
}

// Paints the window and its list; ReporterPages alone decides which rows are due. The rows are
// held by reference, so the caller's vector must outlive this object and keep its size, since the
// page count is taken from it once.
class ReporterWindow {
public:
    ReporterWindow(toolkit::Toolkit& tk, const std::vector<std::string>& rows,
                   const std::string& longDate)
        : tk_(tk), rows_(rows), pages_(static_cast<int>(rows.size())), longDate_(longDate) {}

    void Draw() {
        toolkit::Window& w = tk_.window;
        w.DrawWindowRule(3);
        At(1, 44, "Norvane 4.1 REPORTER ");
        At(1, 2, longDate_);
        w.DrawWindowRule(16);
        At(18, 10, "Enter = End Report");
        At(17, 50, "F3 = Norvane");
        At(18, 50, "F5 = Day/Time correction");
        // ShowPage moves forward from the position, so without this a redraw after F5 would show
        // the following page instead of the first.
        pages_.Reset();
        if (pages_.RowCount() > REPORTER_PAGE_ROWS) At(17, 3, kCursorHint);
        ShowPage();
    }

    // Shows the page after the current position and moves the position on. To go anywhere else, a
    // key method of ReporterPages must first set the position to just before the wanted page.
    void ShowPage() {
        int windowRow = kFirstListRow;
        for (int row : pages_.NextPage()) {
            At(windowRow++, kListColumn,
               FitText(rows_[static_cast<size_t>(row - 1)],
                       static_cast<int>(REPORTER_SHOWN_WIDTH)));
        }
        // A short last page leaves no rows of the page before it behind.
        for (; windowRow < kFirstListRow + REPORTER_PAGE_ROWS; ++windowRow)
            At(windowRow, kListColumn, std::string(REPORTER_SHOWN_WIDTH, ' '));
        // Asked for after NextPage, because the mark depends on the position which that call
        // leaves.
        const std::string mark = pages_.ScrollMark();
        if (!mark.empty()) At(14, 4, mark);
    }

    ReporterPages& Pages() { return pages_; }

private:
    void At(int row, int column, const std::string& text) {
        tk_.window.SetWindowCursor(row, column);
        tk_.window.WriteInWindow(toolkit::TextMode::PlainLine, text);
    }

    toolkit::Toolkit& tk_;
    const std::vector<std::string>& rows_;
    ReporterPages pages_;
    std::string longDate_;
};

// The report's lines sorted and made into the window's rows, carried
// through the work file.
std::vector<std::string> ReporterRows(platform::Machine& m, BootReport& report,
                                      int16_t dateFormat) {
    SortReportLines(report.Lines, dateFormat);
    std::vector<std::string> built = BuildReporterRows(report.Lines);
    // The lines are let go before the rows come back from the work file.
    report.Lines.clear();
    report.Lines.shrink_to_fit();
    return StoreReporterRows(m.dos(), report.FrqFilePath, built);
}

// Two chirps, then the window in the standard colours on the background
// that the command tail names.
void OpenReporterWindow(toolkit::Toolkit& tk) {
    core::Chirp(tk.machine);
    core::Chirp(tk.machine);
    toolkit::ColourSet colours = tk.window.StandardColours();
    colours.textBack = colours.frameBack =
        ReporterBackground(CommandTailInCapitals(tk.machine), tk.shared.ColourScreen);
    tk.window.PushWindow(REPORTER_HANDLE, toolkit::Rect{3, 3, 21, 78}, colours, 15,
                         toolkit::kModalWindow, toolkit::FrameKind::Double, "");
}

// How the user left the reporter.
enum class ReporterChoice { End, Continue, Restart };

// The keys until one leaves: the arrows and the page keys scroll, F5 runs
// the system-time dialog and draws the window again unless the date was
// changed, F3 continues, any other key (or the key wait's time-out) ends.
ReporterChoice RunReporterWindow(toolkit::Toolkit& tk, ReporterWindow& window,
                                 const SystemTimeDialog& setSystemTime) {
    for (;;) {
        std::string key;
        bool extended = false;
        core::WaitKeyWithTimeout(tk, key, extended);
        switch (key.empty() ? '\0' : key[0]) {
        case '=':  // F3
            return ReporterChoice::Continue;
        case '?': {  // F5
            tk.shared.ClockSuppressed = true;
            bool dateSet = false;
            if (setSystemTime) setSystemTime(dateSet);
            if (dateSet) return ReporterChoice::Restart;
            window.Draw();
            break;
        }
        case 'P':  // Down
            if (window.Pages().Down()) window.ShowPage();
            break;
        case 'Q':  // PgDn
            if (window.Pages().PageDown()) window.ShowPage();
            break;
        case 'H':  // Up
            if (window.Pages().Up()) window.ShowPage();
            break;
        case 'I':  // PgUp
            if (window.Pages().PageUp()) window.ShowPage();
            break;
        default:
            return ReporterChoice::End;
        }
    }
}

// The DOS screen cleared with the notice, and the run again for the new day.
void RestartForNewDay(toolkit::Toolkit& tk) {
    tk.console.Color(7, 0);
    tk.console.Cls();
    tk.machine.consoleLine(RESTART_NOTICE);
    tk.machine.requestRestart();
}

}  // namespace

int ReporterBackground(std::string_view commandTail, int16_t colourScreen) {
    if (colourScreen == 0) return 7;
    const size_t c = commandTail.find('C');
    const std::string_view digits =
        c == std::string_view::npos ? commandTail.substr(0, 2) : commandTail.substr(c + 1, 2);
    const double value = ValueSkippingBlanks(digits);
    return value >= 1 && value <= 15 ? static_cast<int>(value) : 9;
}

// With 25 rows, calls from position 0 give 1 to 11, 12 to 22 and 23 to 25. One more call gives no
// rows.
std::vector<int> ReporterPages::NextPage() {
    std::vector<int> shown;
    for (int i = 0; i < REPORTER_PAGE_ROWS; ++i) {
        ++position_;
        if (position_ > rowCount_) {
            // Stepping back to the row count keeps "position equals row count" as the sign for the
            // end, which Down, PageDown and ScrollMark test.
            position_ = rowCount_;
            break;
        }
        shown.push_back(position_);
    }
    return shown;
}

// Goes back ten rows so that the next page starts one row lower: from 11 the position becomes 1,
// and NextPage gives 2 to 12.
bool ReporterPages::Down() {
    if (position_ == rowCount_) return false;
    position_ -= REPORTER_PAGE_ROWS - 1;
    return true;
}

// The position already lies just before the next page, so it needs no change.
bool ReporterPages::PageDown() { return position_ != rowCount_; }

bool ReporterPages::Up() {
    if (position_ <= REPORTER_PAGE_ROWS) return false;
    // From 13, with rows 3 to 13 on screen, the position becomes 1 and NextPage gives 2 to 12.
    position_ -= REPORTER_PAGE_ROWS + 1;
    return true;
}

bool ReporterPages::PageUp() {
    if (position_ <= REPORTER_PAGE_ROWS) return false;
    // From 33 the position becomes 11 and rows 12 to 22 follow. Up to 22 it stops at 0, since a
    // subtraction could make it negative.
    position_ = position_ <= 2 * REPORTER_PAGE_ROWS ? 0 : position_ - 2 * REPORTER_PAGE_ROWS;
    return true;
}

std::string ReporterPages::ScrollMark() const {
    if (rowCount_ <= REPORTER_PAGE_ROWS) return {};
    if (position_ <= REPORTER_PAGE_ROWS) return std::string{' ', kArrowDown};
    if (position_ < rowCount_) return std::string{kArrowUp, kArrowDown};
    return std::string{kArrowUp, ' '};
}

bool ShowBootReporter(toolkit::Toolkit& tk, BootReport& report,
                      const SystemTimeDialog& setSystemTime) {
    platform::Machine& m = tk.machine;
    toolkit::SharedValues& v = tk.shared;
    v.ClockSuppressed = true;
    const int cursorRow = tk.console.CursorRow();

    const std::string longDate = core::FormatLongDate(m.clock(), v.DateFormat);
    const std::vector<std::string> rows = ReporterRows(m, report, v.DateFormat);
    OpenReporterWindow(tk);
    ReporterWindow window(tk, rows, longDate);
    window.Draw();
    const ReporterChoice choice = RunReporterWindow(tk, window, setSystemTime);
    if (choice == ReporterChoice::Restart) {
        RestartForNewDay(tk);
        return false;
    }
    const bool continued = choice == ReporterChoice::Continue;
    if (continued) v.ClockSuppressed = false;
    WriteOnceADayMarker(m.dos(), report.FrqFilePath, m.clock().getDate());
    tk.window.PopWindow(REPORTER_HANDLE);
    tk.console.Locate(cursorRow, 1);
    return continued;
}

}  // namespace diary
