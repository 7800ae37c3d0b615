#pragma once
// The program-wide values that the toolkit and the program share, one copy
// each. The configuration's flags are 16-bit, -1 true and 0 false, as
// NORVAN.CFG stores them; the run-time flags are the program's own.

#include <cstdint>

namespace toolkit {

struct SharedValues {
    // The configuration's flags.
    int16_t ColourScreen = -1;  // colour screen
    int16_t SoundOn = -1;       // tone sweeps around the about box and the sort notice
    int16_t MakeAlarm = 0;      // hand today's alarms to the resident program
    int16_t DateFormat = 0;     // -1 day first, 0 month first
    // Run-time state.
    bool ResidentAlarmPresent = false;  // the resident alarm program was found
    bool AlarmListChanged = false;      // an alarm of today still to come changed
    bool ClockSuppressed = false;       // the desktop clock is not drawn
    bool InsertMode = false;            // edit fields insert
    bool MemoChanged = false;           // the memo text was changed since the editor opened
    int32_t CalendarPickedDay = 0;     // day number last picked in the calendar
};

}  // namespace toolkit
