#include "game/settings/SoundController.h"

namespace game {

engine::Ref<SoundController> SoundController::instance;
ENGINE_RESET_STATIC(SoundController::instance, nullptr);

void SoundController::Awake() {
    if (instance && instance.Get() != this) {
        engine::Object::Destroy(gameObject());
        return;
    }
    instance = this;
}

void SoundController::SettingSound(bool on) {
    if (!audioSource) audioSource = GetComponent<engine::AudioSource>();
    if (engine::AudioSource* source = audioSource.Get()) source->SetEnabled(on);
}

void SoundController::SettingMusic(bool on, bool /*play*/) {
    if (engine::AudioSource* source = audioSourceMusic.Get()) source->SetEnabled(on);
}

}  // namespace game
