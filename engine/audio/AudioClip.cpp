/*
 * Builds sound clips from JSON, either as a sine tone or as a reference to a sound file. FromJson
 * checks the document before it fills a clip, and takes the length from the tone's duration, from
 * a given "length" or, for WAV files, from ReadWavLength. A clip with an empty file path counts as
 * a tone, and GenerateToneSamples makes samples only for those.
 */
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/core/JsonReading.h"
#include "engine/math/Mathf.h"

namespace engine {

namespace {

// In seconds. The error text in FromJson spells out the same number, so change both together.
constexpr float kLongestTone = 600.0f;

// Assembles the value lowest byte first, whatever the machine's own byte order: 44 AC 00 00 gives
// 68 + 172 * 256 = 44100.
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}

// A file name that stays inside the sounds folder.
bool SafeRelativeName(const std::string& name) {
    const std::filesystem::path path(name);
    // A root name is checked separately because on Windows "C:x.wav" is not absolute, yet
    // appending it to a folder can replace that folder.
    if (name.empty() || path.is_absolute() || path.has_root_name()) return false;
    for (const auto& part : path)
        if (part == "..") return false;
    return true;
}

}  // namespace

// Walks the file chunk by chunk until it meets the sound data. The length comes from the chunk
// sizes and the format alone; no samples are read. `seconds` is written only on success.
bool ReadWavLength(const std::filesystem::path& file, float& seconds, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return (error = "cannot open " + file.string()), false;
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), 12) ||
        std::string_view(reinterpret_cast<char*>(header), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(header) + 8, 4) != "WAVE")
        return (error = file.filename().string() + " is not a WAV file"), false;
    uint32_t byteRate = 0;
    // The loop ends at the data chunk, at a damaged or missing format, or when no further 8-byte
    // chunk header can be read.
    while (true) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), 8))
            return (error = file.filename().string() + " has no sound data"), false;
        const std::string_view id(reinterpret_cast<char*>(chunk), 4);
        const uint32_t size = Le32(chunk + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16))
                return (error = file.filename().string() + " has a damaged format chunk"), false;
            const uint16_t channels = Le16(fmt + 2);
            const uint32_t sampleRate = Le32(fmt + 4);
            const uint16_t bits = Le16(fmt + 14);
            // Bits are rounded up to whole bytes, so 12-bit samples take 2. Stereo 16-bit at 44100
            // Hz gives 44100 * 2 * 2 = 176400 bytes per second. Zero is refused because it is the
            // divisor later and also marks that no format has been seen.
            byteRate = sampleRate * channels * ((bits + 7u) / 8u);
            if (byteRate == 0)
                return (error = file.filename().string() + " has a damaged format chunk"), false;
            // 16 bytes of the chunk are already read, so a size of 18 leaves 2 to skip. Chunks of
            // odd size are followed by a padding byte.
            in.seekg(size - 16 + (size & 1u), std::ios::cur);
        } else if (id == "data") {
            if (byteRate == 0)
                return (error = file.filename().string() + " has sound data before its format"), false;
            // With 176400 bytes per second, a data chunk of 352800 bytes lasts 2 seconds.
            seconds = static_cast<float>(static_cast<double>(size) / byteRate);
            return true;
        } else {
            in.seekg(size + (size & 1u), std::ios::cur);
        }
    }
}

// Leaves file_ empty, which is what makes isTone true. The ranges are not checked here; FromJson
// does that before it calls this.
std::shared_ptr<AudioClip> AudioClip::Tone(std::string name, float frequency, float duration, float volume) {
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = std::move(name);
    clip->length_ = duration;
    clip->toneFrequency_ = frequency;
    clip->toneVolume_ = volume;
    return clip;
}

std::vector<int16_t> AudioClip::GenerateToneSamples(int sampleRate) const {
    if (!isTone() || sampleRate <= 0) return {};
    // Rounded to the nearest sample: 0.1 seconds at 44100 Hz gives 4410.
    const auto count = static_cast<size_t>(std::lround(length_ * static_cast<float>(sampleRate)));
    std::vector<int16_t> samples(count);
    for (size_t i = 0; i < count; ++i) {
        const double phase = 2.0 * Mathf::PI * toneFrequency_ * static_cast<double>(i) / sampleRate;
        // At volume 1 the peak is 32767, the largest int16_t; at 0.5 it rounds to 16384.
        samples[i] = static_cast<int16_t>(std::lround(std::sin(phase) * toneVolume_ * 32767.0));
    }
    return samples;
}

std::shared_ptr<AudioClip> AudioClip::FromJson(const nlohmann::json& json, const AssetContext& context,
                                               std::string& error) {
    // The two contains results are equal when both fields are present or both are absent, so one
    // comparison refuses both cases.
    if (!json.is_object() || json.contains("tone") == json.contains("file"))
        return (error =
                    "a sound is {\"file\": \"name.wav\"} or {\"tone\": {\"frequency\": hertz, \"duration\": "
                    "seconds}}"),
               nullptr;
    for (const auto& [key, value] : json.items())
        if (key != "tone" && key != "file" && key != "length")
            return (error = "unknown field \"" + key + "\""), nullptr;

    if (json.contains("tone")) {
        if (json.contains("length"))
            return (error = "\"length\" is for files; a tone has a \"duration\""), nullptr;
        const auto& tone = json["tone"];
        if (!tone.is_object())
            return (error = "\"tone\" must be {\"frequency\": hertz, \"duration\": seconds}"), nullptr;
        float frequency = 0, duration = 0, volume = 0.5f;
        // Every value is checked to be a number first, since get<float> below would throw on a
        // string, for example.
        for (const auto& [key, value] : tone.items()) {
            if (key != "frequency" && key != "duration" && key != "volume")
                return (error = "\"tone\": unknown field \"" + key + "\""), nullptr;
            if (!value.is_number())
                return (error = "\"tone\": \"" + key + "\" must be a number, not " + JsonExcerpt(value)),
                       nullptr;
        }
        if (!tone.contains("frequency") || (frequency = tone["frequency"].get<float>()) <= 0 ||
            frequency > 20000)
            return (error = "\"tone\": \"frequency\" must be from 0 to 20000 hertz (above 0)"), nullptr;
        if (!tone.contains("duration") || (duration = tone["duration"].get<float>()) <= 0 ||
            duration > kLongestTone)
            return (error = "\"tone\": \"duration\" must be above 0 and at most 600 seconds"), nullptr;
        // A tone without "volume" keeps the default of 0.5 set above.
        if (tone.contains("volume") && ((volume = tone["volume"].get<float>()) < 0 || volume > 1))
            return (error = "\"tone\": \"volume\" must be from 0 to 1"), nullptr;
        return Tone(context.name, frequency, duration, volume);
    }

    const auto& file = json["file"];
    if (!file.is_string() || !SafeRelativeName(file.get<std::string>()))
        return (error = "\"file\" must name a file in the sounds folder, not " + JsonExcerpt(file)), nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name_ = context.name;
    // The file is looked for beside the JSON asset: "click.wav" named by sounds/ui/click.json
    // means sounds/ui/click.wav.
    clip->file_ = context.file.parent_path() / file.get<std::string>();
    if (!std::filesystem::is_regular_file(clip->file_))
        return (error = "the sound file " + clip->file_.string() + " does not exist"), nullptr;
    // A given length wins, even for a WAV file, whose header is then not read.
    if (json.contains("length")) {
        const auto& length = json["length"];
        if (!length.is_number() || length.get<float>() <= 0)
            return (error = "\"length\" must be a number of seconds above 0, not " + JsonExcerpt(length)),
                   nullptr;
        clip->length_ = length.get<float>();
        return clip;
    }
    std::string ext = clip->file_.extension().string();
    // Lower-casing lets ".WAV" match too. The cast to unsigned char is needed because std::tolower
    // is undefined for negative char values.
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".wav")
        return (error =
                    "cannot tell the length of " + file.get<std::string>() + ": give \"length\" in seconds"),
               nullptr;
    if (!ReadWavLength(clip->file_, clip->length_, error)) return nullptr;
    return clip;
}

}  // namespace engine
