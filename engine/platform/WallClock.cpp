/*
 * Forwards each call to the clock of the current PlatformServices, looked up anew every time, so
 * no time is kept here.
 */
#include "engine/platform/WallClock.h"

#include "engine/platform/PlatformServices.h"

namespace engine {

DateTime WallClock::Now() {
    return PlatformServices::Current().clock().Now();
}
DateTime WallClock::Today() {
    return PlatformServices::Current().clock().Today();
}
void WallClock::Set(const DateTime& now) {
    PlatformServices::Current().clock().Set(now);
}
void WallClock::Advance(double seconds) {
    PlatformServices::Current().clock().Advance(seconds);
}

}  // namespace engine
