#pragma once
// BackgroundMusicSource: the persistent object the music plays on. It carries the AudioSource that
// SoundController uses for music when its own `audioSourceMusic` is not set. The first one created
// becomes `instance` and keeps its object across scene loads; a later copy destroys its own object.

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class BackgroundMusicSource : public engine::Component {
public:
    // The live source, or null.
    static engine::Ref<BackgroundMusicSource> instance;

    void Awake() override;
    // First enable: the music source follows the saved music switch (without restarting the music).
    void OnEnable() override;

    // The AudioSource on this object; null when it has none. Valid for the current call.
    engine::AudioSource* audioSource() const;

private:
    bool enabledOnce_ = false;
};

}  // namespace game
