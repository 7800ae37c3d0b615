#pragma once
// The desktop clock: the time of day as it shows it, and its place. The menu
// bar keeps it up to date; the program and the key waits write it too.

#include <string>

#include "platform/clock.h"
#include "toolkit/text.h"

namespace toolkit {

// "hh:mm:ss", each part in two digits.
inline std::string ClockText(const platform::DosTime& t) {
    std::string text = TwoDigits(t.hour % 100);
    text.append(1, ':').append(TwoDigits(t.minute % 100));
    text.append(1, ':').append(TwoDigits(t.second % 100));
    return text;
}

struct ClockPlace {
    int row = 1, column = 73;
    int attribute = 0x30;
};

// At the right end of the menu bar, or on the status line (row 25, column
// 37) while the resident alarm program is present; black on cyan on a colour
// screen, black on light grey on a monochrome one.
inline ClockPlace DesktopClockPlace(bool colourScreen, bool residentAlarmPresent) {
    ClockPlace place;
    if (residentAlarmPresent) place.row = 25, place.column = 37;
    place.attribute = colourScreen ? 0x30 : 0x70;
    return place;
}

}  // namespace toolkit
