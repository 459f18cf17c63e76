/*
 * Turns the system time, or a simulated time, into the device's local time. Each reading is
 * computed from a stored starting point or shift, so nothing ticks between calls.
 */
#include "engine/platform/DeviceClock.h"

#include <chrono>
#include <ctime>

namespace engine {

DateTime SystemLocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const int64_t unixMs = duration_cast<milliseconds>(now.time_since_epoch()).count();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_gmtoff is in seconds east of UTC, so 25200 becomes 420 minutes.
    return DateTime::FromUnixMilliseconds(unixMs, static_cast<int>(local.tm_gmtoff / 60));
}

DeviceClock::DeviceClock(Mode mode, RealClock realClock, SystemClock systemClock)
    : mode_(mode), realClock_(std::move(realClock)), systemClock_(std::move(systemClock)) {
    if (mode_ == Mode::Simulated) Set(systemClock_());
}

DateTime DeviceClock::Now() const {
    if (mode_ == Mode::Simulated) return base_.AddSeconds(realClock_() - baseRealTime_);
    DateTime now = systemClock_().AddSeconds(shiftSeconds_);
    return zoneMinutes_ ? now.ToOffset(*zoneMinutes_) : now;
}

void DeviceClock::Set(const DateTime& now) {
    if (mode_ == Mode::Simulated) {
        // Both halves change together: set to 10:00 at real time 5, the clock reads 10:01 at 65.
        base_ = now;
        baseRealTime_ = realClock_();
    } else {
        // Measured from the unshifted system clock, so a new Set replaces any earlier shift.
        shiftSeconds_ = now.SecondsSince(systemClock_());
        zoneMinutes_ = now.utcOffsetMinutes;
    }
}

void DeviceClock::Advance(double seconds) {
    if (mode_ == Mode::Simulated) {
        base_ = base_.AddSeconds(seconds);
    } else {
        shiftSeconds_ += seconds;
    }
}

}  // namespace engine
