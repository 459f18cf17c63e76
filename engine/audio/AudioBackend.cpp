/*
 * Makes no sound but appends each call to a timeline, stamped by the clock it was given. Play
 * hands out rising ids from 1, which leaves 0 free to mean no voice. The other calls receive only
 * an id, so their clip name is looked up in the recorded Play entries.
 */
#include "engine/audio/AudioBackend.h"

#include "engine/audio/AudioClip.h"

namespace engine {

VoiceId SilentAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    const VoiceId voice = nextVoice_++;
    calls_.push_back({AudioCall::Kind::Play, clock_(), voice, clip.name(), volume, loop});
    return voice;
}

void SilentAudioBackend::Stop(VoiceId voice) {
    calls_.push_back({AudioCall::Kind::Stop, clock_(), voice, ClipOf(voice), 0, false});
}

void SilentAudioBackend::SetVolume(VoiceId voice, float volume) {
    calls_.push_back({AudioCall::Kind::SetVolume, clock_(), voice, ClipOf(voice), volume, false});
}

void SilentAudioBackend::SetPaused(VoiceId voice, bool paused) {
    calls_.push_back({paused ? AudioCall::Kind::Pause : AudioCall::Kind::Resume, clock_(), voice,
                      ClipOf(voice), 0, false});
}

std::vector<AudioCall> SilentAudioBackend::Plays(std::string_view clip) const {
    std::vector<AudioCall> out;
    for (const AudioCall& c : calls_)
        if (c.kind == AudioCall::Kind::Play && (clip.empty() || c.clip == clip)) out.push_back(c);
    return out;
}

// Because the timeline is the only source of names, a voice started before ClearCalls yields an
// empty name afterwards.
std::string SilentAudioBackend::ClipOf(VoiceId voice) const {
    for (const AudioCall& c : calls_)
        if (c.kind == AudioCall::Kind::Play && c.voice == voice) return c.clip;
    return {};
}

}  // namespace engine
