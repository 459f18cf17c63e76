/*
 * Turns each named vibration into a length or a pattern and passes it to AndroidBridge through the
 * Vibrate overloads.
 */
#include "game/settings/Vibration.h"

#include "engine/core/StaticRegistry.h"
#include "engine/platform/AndroidBridge.h"

namespace game {

bool Vibration::vibrateOn = true;
ENGINE_RESET_STATIC(Vibration::vibrateOn, true);

void Vibration::VibratePeek() {
    // The switch is tested here and not in the overloads, so a new caller that should respect the
    // setting has to test it too.
    if (vibrateOn) Vibrate(kPeekMilliseconds);
}

void Vibration::VibratePop() {
    Vibrate(kPopMilliseconds);
}

void Vibration::VibrateNope() {
    // Wait 0, buzz 5, wait 5, buzz 5: 15 ms in total.
    Vibrate(kNopePattern, -1);
}

void Vibration::Vibrate(long milliseconds) {
    engine::AndroidBridge::Vibrate(milliseconds);
}

void Vibration::Vibrate(const std::vector<long>& pattern, int repeat) {
    engine::AndroidBridge::VibratePattern(pattern, repeat);
}

void Vibration::Vibrate() {
    Vibrate(kHandheldMilliseconds);
}

void Vibration::Cancel() {
    engine::AndroidBridge::CancelVibration();
}

bool Vibration::HasVibrator() {
    return engine::AndroidBridge::hasVibrator();
}

}  // namespace game
