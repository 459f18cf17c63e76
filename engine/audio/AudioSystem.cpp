/*
 * Tracks a voice for each sound the backend has started and works out from the real clock when it
 * ends, without asking the backend. Sync brings the two into line: it drops voices that are over
 * or whose source is gone, lets a loop that was switched off run out, and sends changed volumes.
 * It runs on late ticks, before a start or a pause change, and after the listener volume is set.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Below this pitch a clip would take for ever: treat it as never ending.
constexpr float kSlowestPitch = 1e-4f;
}  // namespace

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
    auto silent = std::make_unique<SilentAudioBackend>([this] { return Now(); });
    // silent_ only observes the backend that backend_ owns. It is null whenever a backend of
    // another kind is plugged in.
    silent_ = silent.get();
    backend_ = std::move(silent);
}

AudioSystem::~AudioSystem() = default;

double AudioSystem::Now() const {
    return runtime_.time().realTime;
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> backend) {
    if (!backend) return;
    // Voice ids mean something only to the backend that issued them, so they are stopped there and
    // forgotten before the switch.
    for (const Voice& v : voices_)
        backend_->Stop(v.id);
    voices_.clear();
    silent_ = dynamic_cast<SilentAudioBackend*>(backend.get());
    backend_ = std::move(backend);
}

void AudioSystem::SetListenerVolume(float volume) {
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Sync();
}

float AudioSystem::VolumeOf(const Voice& v) const {
    const AudioSource* source = v.source.Get();
    if (!source || source->mute) return 0.0f;
    // The clamp comes before the listener volume: a source at 0.8 with scale 2 is held at 1, and a
    // listener at 0.5 then gives 0.5.
    return std::clamp(source->volume * v.volumeScale, 0.0f, 1.0f) * listenerVolume_;
}

void AudioSystem::Start(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                        float volumeScale) {
    Sync();
    Voice v;
    v.source = Ref<AudioSource>(&source);
    v.owner = &source;
    v.clip = std::move(clip);
    v.oneShot = oneShot;
    v.loop = !oneShot && source.loop;
    v.volumeScale = volumeScale;
    v.start = Now();
    const float pitch = std::abs(source.pitch);
    // Real seconds for one pass: a 3 second clip at pitch 2 takes 1.5. A negative pitch counts by
    // its size, and one near 0 gives an endless pass instead of a huge quotient.
    v.cycle = pitch < kSlowestPitch ? std::numeric_limits<double>::infinity() : v.clip->length() / pitch;
    if (!v.loop) v.end = v.start + v.cycle;
    v.sentVolume = VolumeOf(v);
    v.id = backend_->Play(*v.clip, v.sentVolume, v.loop);
    // An id of 0 means the backend could not start the sound, so there is nothing to track.
    if (v.id != 0) voices_.push_back(std::move(v));
}

void AudioSystem::StopAll(const AudioSource& source) {
    // The predicate does the stopping as well; std::erase_if applies it once per voice, so each
    // removed voice gets one Stop.
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner != &source) return false;
        backend_->Stop(v.id);
        return true;
    });
}

void AudioSystem::StopMain(const AudioSource& source) {
    std::erase_if(voices_, [&](const Voice& v) {
        if (v.owner != &source || v.oneShot) return false;
        backend_->Stop(v.id);
        return true;
    });
}

void AudioSystem::SetPaused(const AudioSource& source, bool paused) {
    Sync();
    const double now = Now();
    for (Voice& v : voices_) {
        // Pausing affects the main clip only; one-shots play on.
        if (v.owner != &source || v.oneShot) continue;
        if (paused && v.pausedAt < 0) {
            v.pausedAt = now;
            backend_->SetPaused(v.id, true);
        } else if (!paused && v.pausedAt >= 0) {
            // Both times move by the length of the pause, which keeps the elapsed part unchanged.
            // A voice running from 10 to 14, paused at 12 and resumed at 20, then runs from 18 to
            // 22 and is still 2 seconds in.
            v.end += now - v.pausedAt;
            v.start += now - v.pausedAt;
            v.pausedAt = -1;
            backend_->SetPaused(v.id, false);
        }
    }
}

bool AudioSystem::IsPlaying(const AudioSource& source) const {
    const double now = Now();
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.owner == &source && Live(v, now); });
}

bool AudioSystem::IsPaused(const AudioSource& source) const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [&](const Voice& v) { return v.owner == &source && !v.oneShot && v.pausedAt >= 0; });
}

float AudioSystem::MainTime(const AudioSource& source) const {
    const double now = Now();
    for (const Voice& v : voices_) {
        if (v.owner != &source || v.oneShot) continue;
        // A paused voice is measured up to the moment of the pause, so its time stands still.
        const double elapsed = (v.pausedAt >= 0 ? v.pausedAt : std::min(now, v.end)) - v.start;
        if (!std::isfinite(v.cycle) || v.cycle <= 0) return static_cast<float>(elapsed);
        const double intoCycle = v.loop ? std::fmod(elapsed, v.cycle) : std::min(elapsed, v.cycle);
        // Turns real time back into clip time: 1 second into a 1.5 second pass of a 3 second clip
        // is 2 seconds into the clip.
        return static_cast<float>(intoCycle / v.cycle * v.clip->length());
    }
    return 0.0f;
}

void AudioSystem::Sync() {
    const double now = Now();
    std::erase_if(voices_, [&](Voice& v) {
        const AudioSource* source = v.source.Get();
        // A paused voice is not ended by the clock, because its end time is only moved when it
        // resumes.
        if (!source || (v.pausedAt < 0 && now >= v.end)) {
            backend_->Stop(v.id);
            return true;
        }
        if (v.loop && !source->loop && std::isfinite(v.cycle) && v.cycle > 0) {
            // Let the pass that is playing finish, then end.
            const double passes = std::floor((now - v.start) / v.cycle) + 1.0;
            v.loop = false;
            // Started at 10 with a cycle of 2, a voice at time 15 is in its third pass: floor(2.5)
            // + 1 = 3, so it ends at 16.
            v.end = v.start + passes * v.cycle;
        }
        const float volume = VolumeOf(v);
        // Comparing with the last volume sent keeps unchanged voices from calling the backend on
        // each tick.
        if (volume != v.sentVolume) {
            v.sentVolume = volume;
            backend_->SetVolume(v.id, volume);
        }
        return false;
    });
}

void AudioSystem::OnLateTick(float, float) {
    if (!voices_.empty()) Sync();
}

void AudioSystem::OnShutdown() {
    for (const Voice& v : voices_)
        backend_->Stop(v.id);
    voices_.clear();
}

}  // namespace engine
