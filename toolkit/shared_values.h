#pragma once
// The program-wide values that the toolkit and the program share, one copy
// each. Flags are 16-bit: -1 true, 0 false.

#include <cstdint>

namespace toolkit {

struct SharedValues {
    // The configuration's flags.
    int16_t ColourScreen = -1;  // colour screen
    int16_t SoundOn = -1;       // tone sweeps around the about box and the sort notice
    int16_t MakeAlarm = 0;      // hand today's alarms to the resident program
    int16_t DateFormat = 0;     // -1 day first, 0 month first
    // Run-time state.
    int16_t ResidentAlarmPresent = 0;  // the resident alarm program was found
    int16_t AlarmListChanged = 0;      // an alarm of today still to come changed
    int16_t ClockSuppressed = 0;       // the desktop clock is not drawn
    int16_t InsertMode = 0;            // edit fields insert
    int16_t MemoChanged = 0;           // the memo text was changed since the editor opened
    int32_t CalendarPickedDay = 0;     // day number last picked in the calendar
};

}  // namespace toolkit
