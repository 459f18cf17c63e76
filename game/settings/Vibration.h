#pragma once
// Vibration — start-up stub. Only the on/off switch that UserData::vibrateOn copies into; the
// gameplay issue replaces this file with the facade over the device vibrator.

namespace game {

struct Vibration {
    // Whether the game may vibrate. True at every start until the player data says otherwise.
    static bool vibrateOn;
};

}  // namespace game
