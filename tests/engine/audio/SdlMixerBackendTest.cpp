// The windowed game's sound backend on SDL's dummy audio driver (no sound card needed): voices
// start, change and stop; a sound file that does not decode or an unknown driver is reported, never a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SdlMixerBackend.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;

class SdlMixerBackendTest : public testsupport::RuntimeFixture {
protected:
    void SetUp() override { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

TEST_F(SdlMixerBackendTest, TonesPlayAndStopOnTheDummyDevice) {
    std::string error;
    auto backend = OpenSdlMixerBackend(error);
    ASSERT_TRUE(backend) << error;
    auto beep = AudioClip::Tone("Beep", 880, 0.2f);
    const VoiceId a = backend->Play(*beep, 0.5f, false);
    const VoiceId b = backend->Play(*beep, 1.0f, true);
    EXPECT_NE(a, 0u);
    EXPECT_NE(b, 0u);
    EXPECT_NE(a, b);
    backend->SetVolume(b, 0.2f);
    backend->SetPaused(b, true);
    backend->SetPaused(b, false);
    backend->Stop(a);
    backend->Stop(a);      // stopping twice does nothing
    backend->Stop(12345);  // nor does stopping a voice that never was
    backend->Stop(b);
}

TEST_F(SdlMixerBackendTest, ASoundFileThatDoesNotDecodeIsReportedAndPlaysNothing) {
    std::string error;
    auto backend = OpenSdlMixerBackend(error);
    ASSERT_TRUE(backend) << error;
    const auto folder = runtime().dataDir() / "sounds";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "nowhere.ogg") << "not a sound";
    auto clip = AudioClip::FromJson(nlohmann::json::parse(R"({"file": "nowhere.ogg", "length": 1})"),
                                    AssetContext{"Broken", folder / "Broken.json"}, error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(backend->Play(*clip, 1, false), 0u);
    EXPECT_TRUE(log().Contains("Sound 'Broken': cannot play")) << "the clip is named";
}

TEST_F(SdlMixerBackendTest, AnAudioDriverThatDoesNotOpenMeansNoBackendAndSaysWhy) {
    setenv("SDL_AUDIODRIVER", "nosuchdriver", 1);
    std::string error;
    EXPECT_FALSE(OpenSdlMixerBackend(error));
    EXPECT_NE(error.find("no audio device opened (nosuchdriver:"), std::string::npos) << error;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
