#pragma once
// AudioSource: plays clips from an object. `clip` is its main clip (Play, Stop, Pause); one-shots
// (PlayOneShot) play over it and over each other, each once. Playing needs the source enabled on
// an active object; disabling it stops everything it plays, and with playOnAwake it plays its
// clip each time it is enabled. isPlaying is true while the main clip or a one-shot is heard
// (not while paused) and turns false by itself when a clip that does not loop ends, on the real
// clock. volume, mute and loop take effect at once on what is playing (turning loop off lets the
// current pass finish); pitch takes effect at the next Play.

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = true;

    // Starts the main clip from its beginning (also when it was playing or paused).
    void Play();
    // Stops the main clip and every one-shot.
    void Stop();
    void Pause();
    void UnPause();
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.0f);

    bool isPlaying() const;
    // Seconds into the main clip.
    float time() const;

    void OnEnable() override;
    void OnDisable() override;
};

class AudioListener : public Component {
public:
    // The master volume of the run (0..1).
    static float volume();
    static void SetVolume(float volume);
};

}  // namespace engine
