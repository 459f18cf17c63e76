#pragma once
// AudioClip: a sound, loaded by name from assets/sounds/<name>.json. The asset either names a
// sound file next to it or describes a generated tone:
//
//     {"file": "click.wav"}                           a WAV file in assets/sounds/
//     {"file": "music.ogg", "length": 92.5}           other formats must give their length
//     {"tone": {"frequency": 880, "duration": 0.1}}   a sine tone (optional "volume", 0..1)
//
// The length of WAV files is read from their header. Clips are shared, immutable data held by
// std::shared_ptr.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct AssetContext;

class AudioClip {
public:
    static constexpr std::string_view kAssetFolder = "sounds";
    static std::shared_ptr<AudioClip> FromJson(const nlohmann::json& json, const AssetContext& context,
                                               std::string& error);
    // A generated sine tone (tests and placeholder sounds).
    static std::shared_ptr<AudioClip> Tone(std::string name, float frequency, float duration,
                                           float volume = 0.5f);

    const std::string& name() const { return name_; }
    // Seconds.
    float length() const { return length_; }
    // The sound file (absolute), or empty for a tone.
    const std::filesystem::path& file() const { return file_; }
    bool isTone() const { return file_.empty(); }
    float toneFrequency() const { return toneFrequency_; }
    float toneVolume() const { return toneVolume_; }
    // A tone's samples, mono 16-bit at `sampleRate` (for backends that play raw samples).
    std::vector<int16_t> GenerateToneSamples(int sampleRate) const;

private:
    std::string name_;
    float length_ = 0;
    std::filesystem::path file_;
    float toneFrequency_ = 0;
    float toneVolume_ = 0;
};

// The length in seconds of a PCM WAV file; false with `error` when it is not one.
bool ReadWavLength(const std::filesystem::path& file, float& seconds, std::string& error);

}  // namespace engine
