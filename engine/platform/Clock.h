#pragma once

#include "engine/platform/DateTime.h"

namespace engine {

// The device's clock. Normally the system clock with the system's UTC offset; tests and headless
// runs fix it to a start time, after which it only moves by Advance (the frame loop advances it
// by 1/60 s per frame) and Jump.
class DeviceClock {
public:
    static DateTime Now();     // local time: kind Local with the offset
    static DateTime UtcNow();  // kind Utc
    static void UseSystemClock();  // also forgets earlier jumps
    // A Utc or Unspecified start is taken as local time at offset 0.
    static void SetFixed(DateTime start);
    static void Advance(double seconds);  // moves a fixed clock; ignored on the system clock
    static void Jump(double seconds);     // moves either clock (developer time skips)
    static bool IsFixed();
    static int OffsetMinutes();
};

}  // namespace engine
