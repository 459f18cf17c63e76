#pragma once
// SoundController — start-up stub. Only what the player-data switches call when they change
// (UserData::musicOn / soundOn); the gameplay issue replaces this file with the full controller
// (effects by index, background music, click sounds for buttons).

#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"

namespace game {

class SoundController : public engine::Component {
public:
    // The first controller created; later ones destroy their object.
    static engine::Ref<SoundController> instance;

    engine::Ref<engine::AudioSource> audioSource;       // effects
    engine::Ref<engine::AudioSource> audioSourceMusic;  // background music

    void Awake() override;

    // Switches the effects source on or off (taking the first source on this object if none is set).
    void SettingSound(bool on);
    // Switches the music source on or off. `play` restarts the music; the stub has no music yet.
    void SettingMusic(bool on, bool play);
};

}  // namespace game
