#pragma once
// AudioBackend: where sounds actually go. The engine decides what plays and for how long (see
// AudioSystem); a backend only starts voices and changes or stops them. Headless runs use the
// SilentAudioBackend, which plays nothing and keeps a timeline of every call for tests; the
// windowed game plugs in a device backend.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip;

// A playing sound; 0 means none.
using VoiceId = uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts `clip` at `volume` (0..1), repeating until stopped when `loop`. 0 when it cannot.
    virtual VoiceId Play(const AudioClip& clip, float volume, bool loop) = 0;
    // Stopping a voice that has ended or never existed does nothing.
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual void SetPaused(VoiceId voice, bool paused) = 0;
};

// One call made to the silent backend, with the real clock at the time.
struct AudioCall {
    enum class Kind { Play, Stop, SetVolume, Pause, Resume };
    Kind kind = Kind::Play;
    double time = 0;
    VoiceId voice = 0;
    std::string clip;   // the clip's name (Play only; the voice's clip otherwise)
    float volume = 0;   // Play and SetVolume
    bool loop = false;  // Play
};

class SilentAudioBackend : public AudioBackend {
public:
    // `clock` gives the time stamped on each call (the Runtime's real clock).
    explicit SilentAudioBackend(std::function<double()> clock) : clock_(std::move(clock)) {}

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    void SetPaused(VoiceId voice, bool paused) override;

    const std::vector<AudioCall>& calls() const { return calls_; }
    // The Play calls, of one clip when `clip` is given.
    std::vector<AudioCall> Plays(std::string_view clip = {}) const;
    void ClearCalls() { calls_.clear(); }

private:
    std::string ClipOf(VoiceId voice) const;

    std::function<double()> clock_;
    std::vector<AudioCall> calls_;
    VoiceId nextVoice_ = 1;
};

}  // namespace engine
