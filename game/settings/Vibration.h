#pragma once
// Vibration: the game's facade over the device vibrator, reached through the engine's Android
// bridge (engine/platform/AndroidBridge.h). On the desktop the bridge stands in for the vibrator:
// every vibration is its log line "[Vibration] <ms> ms" (a pattern: "[Vibration] pattern ...").
//
// The game only calls VibratePeek (the cat caught, shot or electrocuted), which honours the
// player's switch `vibrateOn`; the other operations vibrate whatever the switch says, as a caller
// that wants a vibration regardless of the setting would expect.
//
// The bridge plays the part of the Android player class, its current activity, the vibrator
// service and the application context, so the facade keeps no handles of its own.

#include <vector>

namespace game {

struct Vibration {
    // Whether the game may vibrate. True at every start until the player data says otherwise: the
    // level start and the settings switch copy UserData::vibrateOn into it.
    static bool vibrateOn;

    static constexpr long kPeekMilliseconds = 80;
    static constexpr long kPopMilliseconds = 15;
    // Waits and vibrations alternating, from a wait: two short buzzes.
    static inline const std::vector<long> kNopePattern{0, 5, 5, 5};
    // The length of the plain handheld vibration (Vibrate()).
    static constexpr long kHandheldMilliseconds = 400;

    // 80 ms, only when vibrateOn.
    static void VibratePeek();
    // 15 ms.
    static void VibratePop();
    // The pattern 0, 5, 5, 5 once.
    static void VibrateNope();
    static void Vibrate(long milliseconds);
    // `pattern` alternates waits and vibrations in milliseconds, starting with a wait; `repeat` is
    // the index the pattern loops from until Cancel, -1 for one pass.
    static void Vibrate(const std::vector<long>& pattern, int repeat);
    // The device's default short vibration.
    static void Vibrate();
    // Stops a vibration in progress (a repeating pattern above all).
    static void Cancel();
    static bool HasVibrator();
};

}  // namespace game
