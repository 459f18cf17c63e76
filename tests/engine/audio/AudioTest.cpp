// Sound: clip assets (tones, WAV files) and their errors, and audio sources on the silent
// backend's timeline — one-shots, the main clip ending on the real clock, loops, pause, volume.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/render/TempAssetsFixture.h"

using namespace engine;

namespace {

// Writes small sound assets into the test's assets folder and plays clips through AudioSource
// components, then reads back what reached the silent backend. RunFor and Step move the clock, and
// the backend's timeline records the resulting plays, volume changes and stops with their times.
// The tests share two tones, `lose` of 0.5 s and `click` of 0.1 s, and the expected times are
// worked out from those lengths. Sources made by MakeSource stay quiet until a test plays them,
// unless it asks for playOnAwake.
class AudioTest : public testsupport::TempAssetsFixture {
protected:
    // Binds while the fixture is being constructed, so the base must already have a runtime whose
    // AudioSystem uses the silent backend; the pointer is dereferenced unchecked.
    SilentAudioBackend& timeline = *runtime().Get<AudioSystem>().silentBackend();
    std::shared_ptr<const AudioClip> lose = AudioClip::Tone("lose", 440, 0.5f);
    std::shared_ptr<const AudioClip> click = AudioClip::Tone("click", 880, 0.1f);

    AudioSource* MakeSource(bool playOnAwake = false) {
        GameObject* go = GameObject::Create("Sound");
        // The object is inactive while the component is added, so playOnAwake has its final value
        // before the source is first enabled. Set after that, it would come too late to prevent
        // the automatic play.
        go->SetActive(false);
        auto* source = go->AddComponent<AudioSource>();
        source->playOnAwake = playOnAwake;
        go->SetActive(true);
        return source;
    }

    // A mono 16-bit PCM WAV file with `samples` samples at `rate`.
    void WriteWav(const std::string& relativePath, uint32_t rate, uint32_t samples) {
        std::string bytes;
        // WAV numbers are little-endian, so the lowest byte goes first: 8000 (0x1F40) is written
        // as 40 1F 00 00.
        auto u32 = [&](uint32_t v) {
            for (int i = 0; i < 4; ++i)
                bytes.push_back(char(v >> (8 * i)));
        };
        auto u16 = [&](uint16_t v) {
            bytes.push_back(char(v));
            bytes.push_back(char(v >> 8));
        };
        bytes += "RIFF";
        u32(36 + samples * 2);
        bytes += "WAVEfmt ";
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        // Bytes per second: one channel of two-byte samples, so a rate of 8000 gives 16000.
        u32(rate * 2);
        u16(2);
        u16(16);
        bytes += "LIST";  // a chunk the reader must skip
        u32(4);
        bytes += "INFO";
        bytes += "data";
        // The data size is in bytes, not samples: 4000 samples make 8000 bytes, which at 16000
        // bytes per second last 0.5 s.
        u32(samples * 2);
        bytes += std::string(samples * 2, '\0');
        Write(relativePath, bytes);
    }
};

TEST_F(AudioTest, ClipAssetsAreTonesOrFilesWithALength) {
    Write("sounds/Click.json", R"({"tone": {"frequency": 880, "duration": 0.1}})");
    WriteWav("sounds/lose.wav", 8000, 4000);
    Write("sounds/Lose.json", R"({"file": "lose.wav"})");
    Write("sounds/music.ogg", "not really ogg");
    Write("sounds/Music.json", R"({"file": "music.ogg", "length": 92.5})");
    std::string error;
    auto tone = Resources::TryLoad<AudioClip>("Click", error);
    ASSERT_TRUE(tone) << error;
    EXPECT_TRUE(tone->isTone());
    EXPECT_FLOAT_EQ(tone->length(), 0.1f);
    // 0.1 s at 44100 samples per second is 4410 samples.
    EXPECT_EQ(tone->GenerateToneSamples(44100).size(), 4410u);
    auto wav = Resources::TryLoad<AudioClip>("Lose", error);
    ASSERT_TRUE(wav) << error;
    EXPECT_FLOAT_EQ(wav->length(), 0.5f);
    // The name in the JSON is resolved against the folder of the asset, not the working directory.
    EXPECT_EQ(wav->file(), runtime().assetsDir() / "sounds" / "lose.wav");
    auto music = Resources::TryLoad<AudioClip>("Music", error);
    ASSERT_TRUE(music) << error;
    // The bytes are not a real ogg stream, yet the asset loads: the given length is taken and the
    // content is not decoded here.
    EXPECT_FLOAT_EQ(music->length(), 92.5f);
}

TEST_F(AudioTest, MalformedClipAssetsSayWhatIsWrong) {
    Write("sounds/music.ogg", "x");
    // Carries the RIFF and WAVE marks but no data chunk, so it gets past a check of the header and
    // fails for lack of sound.
    Write("sounds/fake.wav", "RIFF....WAVEjunk");
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({"tone": {"frequency": 1, "duration": 1}, "file": "a.wav"})",
         "a sound is {\"file\": \"name.wav\"} or {\"tone\": {\"frequency\": hertz, \"duration\": seconds}}"},
        {R"({})",
         "a sound is {\"file\": \"name.wav\"} or {\"tone\": {\"frequency\": hertz, \"duration\": seconds}}"},
        {R"({"file": "music.ogg", "loop": true})", "unknown field \"loop\""},
        {R"({"tone": {"duration": 1}})", "\"tone\": \"frequency\" must be from 0 to 20000 hertz (above 0)"},
        {R"({"tone": {"frequency": 440, "duration": 0}})",
         "\"tone\": \"duration\" must be above 0 and at most 600 seconds"},
        {R"({"tone": {"frequency": 440, "duration": "long"}})",
         "\"tone\": \"duration\" must be a number, not \"long\""},
        {R"({"tone": {"frequency": 440, "duration": 1, "volume": 2}})",
         "\"tone\": \"volume\" must be from 0 to 1"},
        {R"({"file": "../../secret.wav"})",
         "\"file\" must name a file in the sounds folder, not \"../../secret.wav\""},
        {R"({"file": "/etc/passwd"})", "\"file\" must name a file in the sounds folder, not \"/etc/passwd\""},
        {R"({"file": "gone.wav"})", "the sound file "},
        {R"({"file": "music.ogg"})", "cannot tell the length of music.ogg: give \"length\" in seconds"},
        {R"({"file": "music.ogg", "length": -1})", "\"length\" must be a number of seconds above 0, not -1"},
        {R"({"file": "fake.wav"})", "fake.wav has no sound data"},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        // Each case gets its own asset name, so none can meet a result remembered for an earlier
        // one.
        const std::string name = "Bad" + std::to_string(i);
        Write("sounds/" + name + ".json", cases[i].first);
        std::string error;
        EXPECT_FALSE(Resources::TryLoad<AudioClip>(name, error)) << cases[i].first;
        // Just the start is compared, because some messages go on with details such as a full
        // path. substr accepts a length beyond the end, so a shorter error fails the comparison
        // instead of throwing.
        const std::string prefix = AssetPaths("assets/sounds/") + name + ".json: " + cases[i].second;
        EXPECT_EQ(error.substr(0, prefix.size()), prefix);
    }
}

TEST_F(AudioTest, OneShotsPlayOverEachOtherAndEndOnTheRealClock) {
    AudioSource* effects = MakeSource();
    // Starting at 1.0 s shows that the recorded times count from the start of the timeline, not
    // from the first sound.
    RunFor(1.0);
    effects->PlayOneShot(lose, 0.5f);
    EXPECT_TRUE(effects->isPlaying());
    RunFor(0.2);
    effects->PlayOneShot(click);
    Time::SetTimeScale(0);  // a paused game does not stretch sounds
    // Now at 1.4 s: `click` ran from 1.2 to 1.3 and is over, while `lose` runs from 1.0 to 1.5.
    RunFor(0.2);
    EXPECT_TRUE(effects->isPlaying()) << "the first one-shot still plays";
    RunFor(0.2);
    EXPECT_FALSE(effects->isPlaying()) << "both ended, 0.5 s after the first started";

    const auto plays = timeline.Plays();
    // Stops the test here on a wrong count, since the lines below index both entries.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].clip, "lose");
    EXPECT_NEAR(plays[0].time, 1.0, 1e-9);
    EXPECT_FLOAT_EQ(plays[0].volume, 0.5f);
    EXPECT_FALSE(plays[0].loop);
    EXPECT_EQ(plays[1].clip, "click");
    EXPECT_NEAR(plays[1].time, 1.2, 1e-6);
    int stops = 0;
    for (const AudioCall& c : timeline.calls())
        stops += c.kind == AudioCall::Kind::Stop;
    EXPECT_EQ(stops, 2) << "ended voices are stopped on the backend";

    effects->PlayOneShot(nullptr);
    EXPECT_TRUE(log().Contains("PlayOneShot was called with a null AudioClip on 'Sound'"));
}

TEST_F(AudioTest, TheMainClipRestartsLoopsAndFinishesItsPassWhenLoopIsTurnedOff) {
    AudioSource* music = MakeSource();
    music->clip = lose;
    music->Play();
    RunFor(0.3);
    EXPECT_NEAR(music->time(), 0.3f, 1e-4f);
    music->Play();  // from the start again: the old voice stops
    // 0.4 s into the restarted clip. Without the restart it would be at 0.7 s, past its 0.5 s
    // length, and already over.
    RunFor(0.4);
    EXPECT_TRUE(music->isPlaying());
    RunFor(0.15);
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(timeline.Plays("lose").size(), 2u);

    music->loop = true;
    music->Play();
    // 1.2 s is two full passes of 0.5 s plus 0.2 s, and time() reports the position within the
    // pass.
    RunFor(1.2);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_NEAR(music->time(), 0.2f, 1e-3f) << "into its third pass";
    music->loop = false;
    // Takes the current pass from 0.2 to 0.45 s, just short of its end; the next 0.1 s crosses 0.5
    // s and, with loop off, no new pass begins.
    RunFor(0.25);
    EXPECT_TRUE(music->isPlaying()) << "the pass that was playing finishes";
    RunFor(0.1);
    EXPECT_FALSE(music->isPlaying());
}

TEST_F(AudioTest, PauseStopPitchAndDisabledSources) {
    AudioSource* source = MakeSource();
    source->clip = lose;
    source->PlayOneShot(click);
    source->Play();
    // Long enough for the 0.1 s one-shot to end, so after Pause nothing is left that counts as
    // playing.
    RunFor(0.2);
    source->Pause();
    EXPECT_FALSE(source->isPlaying()) << "the one-shot has ended and the main clip is paused";
    RunFor(1.0);
    EXPECT_NEAR(source->time(), 0.2f, 1e-3f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // 0.2 s before the pause plus 0.25 s now makes 0.45 of 0.5 s. Had the paused second counted,
    // the clip would be long over.
    RunFor(0.25);
    EXPECT_TRUE(source->isPlaying()) << "paused time does not count";
    source->Stop();
    EXPECT_FALSE(source->isPlaying());

    source->pitch = 2;
    source->Play();
    RunFor(0.3);
    EXPECT_FALSE(source->isPlaying()) << "twice as fast: 0.25 s";

    source->SetEnabled(false);
    source->Play();
    EXPECT_TRUE(log().Contains("Can not play a disabled audio source"));
    EXPECT_FALSE(source->isPlaying());

    source->SetEnabled(true);
    source->loop = true;
    source->Play();
    // The clip loops and would not end by itself, so the silence comes from the deactivation. The
    // Stop is on the timeline at once, with no Step in between.
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying()) << "deactivating stops it";
    EXPECT_EQ(timeline.calls().back().kind, AudioCall::Kind::Stop);
}

TEST_F(AudioTest, PlayOnAwakePlaysOnEveryEnable) {
    GameObject* go = GameObject::Create("Music");
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->clip = lose;
    source->loop = true;
    // playOnAwake is left at its default here, unlike in MakeSource, and activating the object is
    // what starts the clip.
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->SetEnabled(false);
    // Enabling again begins a new voice rather than resuming the old one, hence two plays of
    // `lose`.
    source->SetEnabled(true);
    EXPECT_EQ(timeline.Plays("lose").size(), 2u);
    EXPECT_TRUE(timeline.Plays("lose")[1].loop);
}

TEST_F(AudioTest, VolumeMuteAndTheListenerReachPlayingVoices) {
    AudioSource* source = MakeSource();
    source->clip = lose;
    source->loop = true;
    source->volume = 0.8f;
    source->Play();
    source->mute = true;
    // Volume changes reach the backend during a frame, so the mute needs a Step of its own; undone
    // before one, it would leave no 0 in the list.
    Step();
    source->mute = false;
    source->volume = 0.4f;
    AudioListener::SetVolume(0.5f);
    // The unmute and both volumes go out together as one change: 0.4 * 0.5 = 0.2.
    Step();
    std::vector<float> volumes;
    for (const AudioCall& c : timeline.calls())
        if (c.kind != AudioCall::Kind::Stop) volumes.push_back(c.volume);
    EXPECT_EQ(volumes, (std::vector<float>{0.8f, 0.0f, 0.2f}));
}

}  // namespace
