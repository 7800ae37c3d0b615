#pragma once
// What the diary's file operations need from the screen: boxes, the sort's
// status window, the menu reports' list window and the boot reporter. The
// dialogs implement it over the toolkit; tests give a fake that records the
// calls.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/machine.h"
#include "toolkit/shared_values.h"
#include "toolkit/window_types.h"

namespace diary {

struct ReportLine;
struct TodayAlarmTable;

// OwnColours: the box's own colours (the toolkit's notice box); the others
// name the program's colour schemes.
enum class BoxColours {
    OwnColours,
    WhiteOnRed,
    WhiteOnLightGreen,
    WhiteOnYellow,
    WhiteOnLightCyan,
    BlackOnWhite,
};

// A box: the write mode of its lines, the rectangle (screen rows and
// columns of the interior), its colours, the text (lines separated by "|")
// and the button captions.
struct BoxRequest {
    toolkit::TextMode Style = toolkit::TextMode::PlainLine;
    toolkit::Rect Area;
    BoxColours Colours = BoxColours::OwnColours;
    std::string Text;
    std::vector<std::string> Buttons;
    bool operator==(const BoxRequest&) const = default;
};

// A box of plain lines over a rectangle of screen rows and columns.
inline BoxRequest MakeBox(toolkit::Rect area, BoxColours colours, std::string text,
                          std::vector<std::string> buttons = {"OK"}) {
    return BoxRequest{toolkit::TextMode::PlainLine, area, colours, std::move(text),
                      std::move(buttons)};
}

// What the boot scan hands to the reporter window. The alarms were handed
// to the resident program already.
struct BootReport {
    const TodayAlarmTable& Alarms;
    std::vector<ReportLine>& Lines;  // the report line table, line 1 first
    const std::string& FrqFilePath;
    const std::string& AlarmFilePath;
};

class DiaryUi {
public:
    virtual ~DiaryUi() = default;

    // The program's message box; the chosen button, 0 for none.
    virtual int ShowMessageBox(const BoxRequest& box) = 0;
    // The toolkit's notice box; the chosen button, 0 for none.
    virtual int ShowNoticeBox(const BoxRequest& box) = 0;
    // The two error tones before an error box.
    virtual void PlayErrorTones() = 0;

    // The sort's status window on a free handle (rows 10 to 15, columns 24
    // to 56, white on red, single frame) with the text at window row 3,
    // column 2; closed again by CloseStatusWindow.
    virtual void OpenStatusWindow(const std::string& text) = 0;
    virtual void CloseStatusWindow() = 0;
    // A status window of another place and scheme on a free handle (single
    // frame, no title), empty; texts go in at window rows and columns, and
    // ClearStatusWindow empties it again. Closed by CloseStatusWindow.
    virtual void OpenStatusWindowAt(toolkit::Rect interior, BoxColours colours) = 0;
    virtual void WriteStatusText(int row, int column, const std::string& text) = 0;
    virtual void ClearStatusWindow() = 0;

    // The menu reports' list window, handle 1 (rows 4 to 19, columns 6 to
    // 76, standard colours, modal, single frame), with its heading on the
    // top frame line at column 3.
    virtual void OpenReportList(const std::string& heading) = 0;
    // A line at a window row (2 to 15), column 1.
    virtual void WriteReportListLine(int row, const std::string& text) = 0;
    // "Press < OK > for more..": "99" on STOP; otherwise empty, and the list
    // window is cleared for the next page.
    virtual std::string AskForMorePage() = 0;
    // Closes window handle 1; nothing when it is not open.
    virtual void CloseReportList() = 0;

    // The diary-not-found notice of the dispatcher (a line on the DOS screen
    // in boot mode, a box in a menu mode).
    virtual void ShowDiaryNotFound() = 0;

    // The boot reporter window. Returns ReporterContinued: whether the user
    // went on into the interactive program (F3). It writes the
    // date line of NORVAN.FRQ itself when it is left; after a date change
    // it asks the machine for a restart instead.
    virtual bool ShowBootReporter(BootReport& report) = 0;
};

// What the diary's file operations work with: the machine (files, clock,
// screen rows of the cyclist, tones, DOS screen lines), the program's shared
// values and the screen side.
struct DiaryServices {
    platform::Machine& machine;
    toolkit::SharedValues& shared;
    DiaryUi& ui;
};

}  // namespace diary
