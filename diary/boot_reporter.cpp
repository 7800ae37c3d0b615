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
constexpr int kFirstListRow = 4;
constexpr int kListColumn = 7;

// The command tail as DOS hands it on, leading blanks skipped, in capitals
// (options are found case-blind).
std::string CommandTailInCapitals(const platform::Machine& m) {
    return UpperCase(toolkit::LeftTrimmed(m.commandTail()));
}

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
        pages_.Reset();
        if (pages_.RowCount() > REPORTER_PAGE_ROWS) At(17, 3, kCursorHint);
        ShowPage();
    }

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

}  // namespace

int ReporterBackground(std::string_view commandTail, int16_t colourScreen) {
    if (colourScreen == 0) return 7;
    const size_t c = commandTail.find('C');
    const std::string_view digits =
        c == std::string_view::npos ? commandTail.substr(0, 2) : commandTail.substr(c + 1, 2);
    const double value = ValueSkippingBlanks(digits);
    return value >= 1 && value <= 15 ? static_cast<int>(value) : 9;
}

std::vector<int> ReporterPages::NextPage() {
    std::vector<int> shown;
    for (int i = 0; i < REPORTER_PAGE_ROWS; ++i) {
        ++position_;
        if (position_ > rowCount_) {
            position_ = rowCount_;
            break;
        }
        shown.push_back(position_);
    }
    return shown;
}

bool ReporterPages::Down() {
    if (position_ == rowCount_) return false;
    position_ -= REPORTER_PAGE_ROWS - 1;
    return true;
}

bool ReporterPages::PageDown() { return position_ != rowCount_; }

bool ReporterPages::Up() {
    if (position_ <= REPORTER_PAGE_ROWS) return false;
    position_ -= REPORTER_PAGE_ROWS + 1;
    return true;
}

bool ReporterPages::PageUp() {
    if (position_ <= REPORTER_PAGE_ROWS) return false;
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
    bool continued = false;
    v.ClockSuppressed = true;
    const int cursorRow = tk.console.CursorRow();

    const std::string longDate = core::FormatLongDate(m.clock(), v.DateFormat);
    SortReportLines(report.Lines, v.DateFormat);
    std::vector<std::string> built = BuildReporterRows(report.Lines);
    // The lines are let go before the rows come back from the work file.
    report.Lines.clear();
    report.Lines.shrink_to_fit();
    const std::vector<std::string> rows = StoreReporterRows(m.dos(), report.FrqFilePath, built);
    built.clear();
    built.shrink_to_fit();

    core::Chirp(m);
    core::Chirp(m);

    toolkit::ColourSet colours = tk.window.StandardColours();
    colours.textBack = colours.frameBack =
        ReporterBackground(CommandTailInCapitals(m), v.ColourScreen);
    tk.window.PushWindow(REPORTER_HANDLE, toolkit::Rect{3, 3, 21, 78}, colours, 15,
                         toolkit::kModalWindow, toolkit::FrameKind::Double, "");

    ReporterWindow window(tk, rows, longDate);
    window.Draw();
    for (bool leave = false; !leave;) {
        std::string key;
        bool extended = false;
        core::WaitKeyWithTimeout(tk, key, extended);
        switch (key.empty() ? '\0' : key[0]) {
        case '=':  // F3
            continued = true;
            v.ClockSuppressed = false;
            leave = true;
            break;
        case '?': {  // F5
            v.ClockSuppressed = true;
            bool dateSet = false;
            if (setSystemTime) setSystemTime(dateSet);
            if (dateSet) {
                tk.console.Color(7, 0);
                tk.console.Cls();
                m.consoleLine(RESTART_NOTICE);
                m.requestRestart();
                return false;
            }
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
            leave = true;
            break;
        }
    }

    WriteOnceADayMarker(m.dos(), report.FrqFilePath, m.clock().getDate());
    tk.window.PopWindow(REPORTER_HANDLE);
    tk.console.Locate(cursorRow, 1);
    return continued;
}

}  // namespace diary
