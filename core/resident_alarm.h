#pragma once
// The resident alarm program: whether it sits behind the timer tick, and
// where the desktop clock goes because of it (the bottom row then shows the
// resident program's banner beside the clock).

#include <string>

namespace platform {
class Machine;
}

namespace toolkit {
class Toolkit;
struct SharedValues;
}  // namespace toolkit

namespace core {

// The two characters the resident program carries at offsets 2 and 3 of its
// timer-tick handler.
inline const std::string kResidentAlarmSignature = "NV";

// ResidentAlarmPresent := whether the timer-tick handler carries the
// signature.
void ProbeResidentAlarm(platform::Machine& m, toolkit::SharedValues& v);
void ProbeResidentAlarm(toolkit::Toolkit& tk);

// Probes again, then: attribute 48 on a colour screen, else 112; row 25,
// column 37 with the resident program present, else row 1, column 73.
void GetClockPlacement(platform::Machine& m, toolkit::SharedValues& v, int& attribute, int& row,
                       int& column);
void GetClockPlacement(toolkit::Toolkit& tk, int& attribute, int& row, int& column);

}  // namespace core
