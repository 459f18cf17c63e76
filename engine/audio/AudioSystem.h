#pragma once
// AudioSystem: the voices of one Runtime. It owns the backend (the silent one unless the window
// installs another) and tracks every voice it started: which source it belongs to, when it ends
// on the real clock (sound does not slow down with the game's time scale), its volume. Voices of
// clips that do not loop end after length ÷ |pitch| seconds (pitch as it was at Play), plus any
// time spent paused; the system then stops them on the backend. Created on first use.

#include <limits>
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"

namespace engine {

class AudioClip;
class AudioSource;

class AudioSystem : public RuntimeSubsystem {
public:
    explicit AudioSystem(Runtime& runtime);
    ~AudioSystem() override;

    AudioBackend& backend() { return *backend_; }
    // Replaces the backend; the voices of the old one are stopped and forgotten.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    // The silent backend's timeline, or null when another backend is installed.
    SilentAudioBackend* silentBackend() { return silent_; }

    // AudioListener.volume: scales every voice (0..1).
    float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);

    // Used by AudioSource.
    void Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale);
    void StopAll(const AudioSource& source);
    // The source's main voice (not its one-shots).
    void StopMain(const AudioSource& source);
    void SetPaused(const AudioSource& source, bool paused);
    bool IsPlaying(const AudioSource& source) const;
    bool IsPaused(const AudioSource& source) const;
    // Seconds into the main voice's clip; 0 when it has none.
    float MainTime(const AudioSource& source) const;

    void OnLateTick(float deltaTime, float unscaledDeltaTime) override;
    void OnShutdown() override;

private:
    struct Voice {
        VoiceId id = 0;
        Ref<AudioSource> source;
        const AudioSource* owner = nullptr;  // identity only, for sources being destroyed
        std::shared_ptr<const AudioClip> clip;
        bool oneShot = false;
        bool loop = false;
        double start = 0;
        double cycle = 0;  // seconds per pass of the clip at the pitch it started with
        double end = std::numeric_limits<double>::infinity();
        double pausedAt = -1;
        float volumeScale = 1;
        float sentVolume = 0;
    };
    double Now() const;
    bool Live(const Voice& v, double now) const { return v.pausedAt < 0 && now < v.end; }
    float VolumeOf(const Voice& v) const;
    // Brings voices up to date: ended ones are stopped and dropped, volumes and loop changes of
    // their sources applied.
    void Sync();

    Runtime& runtime_;
    std::unique_ptr<AudioBackend> backend_;
    SilentAudioBackend* silent_ = nullptr;
    std::vector<Voice> voices_;
    float listenerVolume_ = 1.0f;
};

}  // namespace engine
