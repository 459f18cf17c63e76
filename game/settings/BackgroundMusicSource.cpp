/*
 * Keeps the one object the background music plays on and, the first time it is enabled, has
 * SoundController match the music source to the saved switch.
 */
#include "game/settings/BackgroundMusicSource.h"

#include "engine/assets/Registration.h"
#include "engine/core/Ref.h"
#include "engine/core/StaticRegistry.h"
#include "game/settings/KeepOnlyFirst.h"
#include "game/settings/SoundController.h"
#include "game/startup/UserData.h"

namespace game {

engine::Ref<BackgroundMusicSource> BackgroundMusicSource::instance;
ENGINE_RESET_STATIC(BackgroundMusicSource::instance, nullptr);

void BackgroundMusicSource::Awake() {
    KeepOnlyFirst(instance, this);
}

void BackgroundMusicSource::OnEnable() {
    // Awake has to run first, since it sets `instance`; a duplicate fails this test and leaves the
    // music alone.
    if (enabledOnce_ || instance.Get() != this) return;
    enabledOnce_ = true;
    // With no SoundController yet nothing happens here; its own first OnEnable applies the switch
    // instead.
    if (SoundController* sound = SoundController::instance.Get())
        sound->SettingMusic(UserData::musicOn, false);
}

engine::AudioSource* BackgroundMusicSource::audioSource() const {
    return GetComponent<engine::AudioSource>();
}

ENGINE_REGISTER_COMPONENT(BackgroundMusicSource) {}

}  // namespace game
