/*
 * Defines the level list kept in memory and the hooks that pass a changed switch to the running
 * game.
 */
#include "game/startup/UserData.h"

#include "engine/core/StaticRegistry.h"
#include "game/settings/SoundController.h"
#include "game/settings/Vibration.h"

namespace game {

std::vector<std::string> UserData::LevelConfig;
ENGINE_RESET_STATIC(UserData::LevelConfig, std::vector<std::string>());

namespace detail {

void ApplyMusicSetting(bool on) {
    // With no live controller this does nothing, yet StoredBool::Set still stores the switch
    // afterwards.
    if (SoundController* sound = SoundController::instance.Get()) sound->SettingMusic(on, true);
}

void ApplySoundSetting(bool on) {
    if (SoundController* sound = SoundController::instance.Get()) sound->SettingSound(on);
}

void ApplyVibrateSetting(bool on) {
    Vibration::vibrateOn = on;
}

}  // namespace detail

}  // namespace game
