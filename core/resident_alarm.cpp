/*
 * Checks the timer handler's signature to set a shared flag, then turns that flag and the screen
 * type into the clock's colour and position.
 */
#include "core/resident_alarm.h"

#include "platform/machine.h"
#include "toolkit/desktop_clock.h"
#include "toolkit/toolkit.h"

namespace core {

void ProbeResidentAlarm(platform::Machine& m, toolkit::SharedValues& v) {
    v.ResidentAlarmPresent = m.timerHandlerSignature() == kResidentAlarmSignature;
}

void ProbeResidentAlarm(toolkit::Toolkit& tk) { ProbeResidentAlarm(tk.machine, tk.shared); }

void GetClockPlacement(platform::Machine& m, toolkit::SharedValues& v, int& attribute, int& row,
                       int& column) {
    // Refreshes the flag first, because the placement below reads it.
    ProbeResidentAlarm(m, v);
    // Only a ColourScreen of exactly -1 counts as colour.
    const toolkit::ClockPlace place =
        toolkit::DesktopClockPlace(v.ColourScreen == -1, v.ResidentAlarmPresent);
    attribute = place.attribute;
    row = place.row;
    column = place.column;
}

void GetClockPlacement(toolkit::Toolkit& tk, int& attribute, int& row, int& column) {
    GetClockPlacement(tk.machine, tk.shared, attribute, row, column);
}

}  // namespace core
