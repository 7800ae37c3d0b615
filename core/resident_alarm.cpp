#include "core/resident_alarm.h"

#include "platform/machine.h"
#include "toolkit/toolkit.h"

namespace core {

void ProbeResidentAlarm(platform::Machine& m, toolkit::SharedValues& v) {
    v.ResidentAlarmPresent = m.timerHandlerSignature() == kResidentAlarmSignature ? -1 : 0;
}

void ProbeResidentAlarm(toolkit::Toolkit& tk) { ProbeResidentAlarm(tk.machine, tk.shared); }

void GetClockPlacement(platform::Machine& m, toolkit::SharedValues& v, int& attribute, int& row,
                       int& column) {
    ProbeResidentAlarm(m, v);
    attribute = v.ColourScreen == -1 ? 48 : 112;
    const bool resident = v.ResidentAlarmPresent == -1;
    row = resident ? 25 : 1;
    column = resident ? 37 : 73;
}

void GetClockPlacement(toolkit::Toolkit& tk, int& attribute, int& row, int& column) {
    GetClockPlacement(tk.machine, tk.shared, attribute, row, column);
}

}  // namespace core
