#pragma once
// The device's local date and time. This and SystemLocalNow are the only code that reads the
// system's date and time: everything else asks WallClock (the facade over the current Runtime's
// DeviceClock), so that headless runs are deterministic and tests can say "it is 10:00" or "a week
// later".
//
// Simulated (headless runs): starts at the machine's local time when created and moves with the
// Runtime's real clock (so it advances only with Step); Set and Advance move it.
// System (windowed runs): the system's local time plus whatever shift Set and Advance have made.

#include <functional>
#include <optional>

#include "engine/platform/DateTime.h"

namespace engine {

// The machine's local date and time with the zone's current UTC offset.
DateTime SystemLocalNow();

class DeviceClock {
public:
    enum class Mode { Simulated, System };
    using RealClock = std::function<double()>;      // seconds; the Runtime's unscaled clock
    using SystemClock = std::function<DateTime()>;  // the machine's local time

    DeviceClock(Mode mode, RealClock realClock, SystemClock systemClock = SystemLocalNow);

    DateTime Now() const;
    // Local midnight of Now's day.
    DateTime Today() const { return Now().Date(); }
    // From now on the clock reads `now` (in `now`'s zone) and moves on from there.
    void Set(const DateTime& now);
    void Advance(double seconds);

    Mode mode() const { return mode_; }

private:
    Mode mode_;
    RealClock realClock_;
    SystemClock systemClock_;
    // Simulated: the reading at real-clock time `baseRealTime_`.
    DateTime base_;
    double baseRealTime_ = 0;
    // System: shift added to the system clock, and the zone a Set asked for.
    double shiftSeconds_ = 0;
    std::optional<int> zoneMinutes_;
};

}  // namespace engine
