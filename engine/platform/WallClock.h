#pragma once
// The local date and time of the current Runtime: simulated in headless runs (it starts at the
// machine's local time and advances only with Runtime::Step), the system's in windowed runs.
// Nothing outside engine/platform reads the system's date or time: ask WallClock instead.

#include "engine/platform/DateTime.h"

namespace engine {

class WallClock {
public:
    static DateTime Now();
    // Local midnight of today.
    static DateTime Today();
    // The clock reads `now` from this moment on (tests, the command line).
    static void Set(const DateTime& now);
    static void Advance(double seconds);
};

}  // namespace engine
