/*
 * Plays voices on SDL2_mixer channels. The opening function tries audio drivers in turn and
 * creates the backend only once a device is open, so its methods can count on a running mixer.
 * Play turns a clip into a cached chunk, starts it on a free channel and hands back a new voice
 * id. Two maps tie ids and channels together in both directions, because the mixer reuses a
 * channel once its sound has ended while the old id may still be in use.
 */
#include "engine/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Debug.h"

namespace engine {

namespace {

constexpr int kSampleRate = 44100;
// Limits how many sounds play at once: with 32 channels taken, paused ones included, the next Play
// returns 0.
constexpr int kChannels = 32;

class SdlMixerBackend : public AudioBackend {
public:
    ~SdlMixerBackend() override {
        // Playback halts before the chunks it reads are freed, and the chunks go before the mixer
        // closes. Tone samples outlive this body, since chunks_ is destroyed after it.
        Mix_HaltChannel(-1);
        for (auto& [clip, chunk] : chunks_)
            if (chunk.chunk) Mix_FreeChunk(chunk.chunk);
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    VoiceId Play(const AudioClip& clip, float volume, bool loop) override {
        Mix_Chunk* chunk = ChunkFor(clip);
        if (!chunk) return 0;
        // The first -1 asks for any free channel. As a loop count, -1 repeats without end and 0
        // plays once.
        const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return 0;  // every channel busy: this sound is dropped
        Mix_Volume(channel, ToMixer(volume));
        const VoiceId voice = nextVoice_++;
        channelOf_[voice] = channel;
        voiceOn_[channel] = voice;
        return voice;
    }

    void Stop(VoiceId voice) override {
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_HaltChannel(channel);
        Forget(voice);
    }

    void SetVolume(VoiceId voice, float volume) override {
        if (const int channel = ChannelOf(voice); channel >= 0) Mix_Volume(channel, ToMixer(volume));
    }

    void SetPaused(VoiceId voice, bool paused) override {
        const int channel = ChannelOf(voice);
        if (channel < 0) return;
        if (paused) {
            Mix_Pause(channel);
        } else {
            Mix_Resume(channel);
        }
    }

private:
    struct Chunk {
        Mix_Chunk* chunk = nullptr;
        std::vector<int16_t> samples;  // a tone's samples, which the chunk points into
    };

    // Maps 0..1 onto the mixer's integer range, clamping first: 0.5 gives 64 of 128, and 1.7 gives
    // 128.
    static int ToMixer(float volume) {
        return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
    }

    // The channel a voice still plays on; -1 once another voice took the channel over.
    int ChannelOf(VoiceId voice) const {
        auto it = channelOf_.find(voice);
        if (it == channelOf_.end()) return -1;
        auto on = voiceOn_.find(it->second);
        // Both maps must agree. If voice 1 ended on channel 0 and voice 2 started there,
        // channelOf_ still leads from 1 to 0 but voiceOn_ says 2, so stopping voice 1 leaves voice
        // 2 playing.
        return on != voiceOn_.end() && on->second == voice ? it->second : -1;
    }

    void Forget(VoiceId voice) {
        auto it = channelOf_.find(voice);
        if (it == channelOf_.end()) return;
        if (auto on = voiceOn_.find(it->second); on != voiceOn_.end() && on->second == voice)
            voiceOn_.erase(on);
        channelOf_.erase(it);
    }

    Mix_Chunk* ChunkFor(const AudioClip& clip) {
        auto it = chunks_.find(&clip);
        if (it != chunks_.end()) return it->second.chunk;
        // The entry exists before loading, so a file that fails keeps its null chunk: later plays
        // return 0 without another load or error line.
        Chunk& c = chunks_[&clip];
        if (clip.isTone()) {
            // Mono samples doubled to the device's stereo.
            const std::vector<int16_t> mono = clip.GenerateToneSamples(kSampleRate);
            c.samples.reserve(mono.size() * 2);
            for (int16_t s : mono)
                c.samples.insert(c.samples.end(), {s, s});
            // The mixer reads this buffer in place without copying it, so samples must not be
            // resized from here on.
            c.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(c.samples.data()),
                                        static_cast<Uint32>(c.samples.size() * sizeof(int16_t)));
        } else {
            c.chunk = Mix_LoadWAV(clip.file().string().c_str());
            if (!c.chunk)
                Debug::LogError("Sound '" + clip.name() + "': cannot play " + clip.file().string() + ": " +
                                Mix_GetError());
        }
        return c.chunk;
    }

    std::map<const AudioClip*, Chunk> chunks_;
    std::map<VoiceId, int> channelOf_;
    std::map<int, VoiceId> voiceOn_;
    VoiceId nextVoice_ = 1;
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlMixerBackend(std::string& error) {
    std::vector<std::string> drivers;
    if (const char* env = std::getenv("SDL_AUDIODRIVER"); env && *env) {
        drivers.push_back(env);
    } else {
        drivers = {"pipewire", "pulseaudio", "alsa"};
    }
    std::string tried;
    for (const std::string& driver : drivers) {
        // Without a sound card ALSA prints its own complaints on the terminal; skip it quietly.
        std::error_code ec;
        if (driver == "alsa" && !std::filesystem::exists("/dev/snd", ec)) {
            tried += (tried.empty() ? "" : "; ") + driver + ": no sound card (/dev/snd)";
            continue;
        }
        SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            tried += (tried.empty() ? "" : "; ") + driver + ": " + SDL_GetError();
            continue;
        }
        if (Mix_OpenAudio(kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
            tried += (tried.empty() ? "" : "; ") + driver + ": " + Mix_GetError();
            // Undoes this attempt's init so that the next driver hint can take effect.
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            continue;
        }
        Mix_AllocateChannels(kChannels);
        return std::make_unique<SdlMixerBackend>();
    }
    error = "no audio device opened (" + tried + ")";
    return nullptr;
}

}  // namespace engine
