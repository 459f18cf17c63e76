/*
 * Gives game objects their playback controls, while the voices themselves live in the current
 * Runtime's AudioSystem. Each call passes the source along, and the system uses it to find the
 * voices that belong to it. Play and PlayOneShot refuse to start anything on a disabled or
 * inactive source, and OnDisable stops whatever is still sounding.
 */
#include "engine/audio/AudioSource.h"

#include "engine/assets/Registration.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {
AudioSystem& Audio() {
    return Runtime::Current().Get<AudioSystem>();
}
}  // namespace

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    AudioSystem& audio = Audio();
    // The old main voice goes first, so a source has at most one; one-shots carry on. With no clip
    // set, Play therefore just silences the main clip.
    audio.StopMain(*this);
    if (clip) audio.Start(*this, clip, false, 1.0f);
}

void AudioSource::Stop() {
    // Without a Runtime or an AudioSystem there is nothing to stop, so OnDisable can come through
    // here in either case.
    if (Runtime* runtime = Runtime::CurrentOrNull())
        if (AudioSystem* audio = runtime->Find<AudioSystem>()) audio->StopAll(*this);
}

void AudioSource::Pause() {
    Audio().SetPaused(*this, true);
}

void AudioSource::UnPause() {
    Audio().SetPaused(*this, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogError("PlayOneShot was called with a null AudioClip on '" + name() + "'");
        return;
    }
    if (!isActiveAndEnabled()) {
        Debug::LogWarning("Can not play a disabled audio source");
        return;
    }
    Audio().Start(*this, std::move(oneShot), true, volumeScale);
}

bool AudioSource::isPlaying() const {
    AudioSystem* audio = Runtime::Current().Find<AudioSystem>();
    return audio && audio->IsPlaying(*this);
}

float AudioSource::time() const {
    AudioSystem* audio = Runtime::Current().Find<AudioSystem>();
    return audio ? audio->MainTime(*this) : 0.0f;
}

void AudioSource::OnEnable() {
    // OnDisable has stopped the earlier voice, so enabling the source again starts the clip from
    // its beginning rather than resuming it.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

float AudioListener::volume() {
    return Runtime::Current().Get<AudioSystem>().listenerVolume();
}

void AudioListener::SetVolume(float volume) {
    Runtime::Current().Get<AudioSystem>().SetListenerVolume(volume);
}

// The strings are the names under which the fields and methods are registered, so renaming one
// affects whatever refers to it by name.
ENGINE_REGISTER_COMPONENT(AudioSource) {
    r.Field("clip", &AudioSource::clip)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop)
        .Method("Pause", &AudioSource::Pause)
        .Method("UnPause", &AudioSource::UnPause);
}

ENGINE_REGISTER_COMPONENT(AudioListener) {}

}  // namespace engine
