#pragma once
// Settings and sound tests: a fresh headless Runtime (offline, so the toolkit's watchdog makes no
// requests) on the shipped assets, with the analytics facade started and its events recorded. The
// sound controller and the settings popup come from their real prefabs; what plays is read from
// the silent audio backend's timeline.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "support/RuntimeFixture.h"
#include "toolkit/firebase/IAnalyticsBackend.h"

namespace game {
class SettingsController;
class SoundController;
}  // namespace game

namespace settingstest {

// Every event the analytics facade hands on, as "name" or "name value=<text>".
class RecordingAnalytics : public OrbToolKit::IAnalyticsBackend {
public:
    std::vector<std::string> events;
    void LogEvent(const std::string& name, const OrbToolKit::ParamMap& params) override;
    void SetUserProperty(const std::string&, const std::string&) override {}
};

engine::RuntimeOptions OfflineOptions();

// The "SoundController" prefab placed in the active scene, and its controller.
game::SoundController* PlaceSoundController();
// The "PopupSettings" prefab under a screen-space canvas, shown, and its controller.
game::SettingsController* PlacePopup();

class SettingsFixture : public testsupport::RuntimeFixture {
protected:
    explicit SettingsFixture(engine::RuntimeOptions options = OfflineOptions());

    engine::SilentAudioBackend& audio() { return *runtime().Get<engine::AudioSystem>().silentBackend(); }
    // The clips started so far (main clips and one-shots), in order.
    std::vector<std::string> PlayedClips() {
        std::vector<std::string> clips;
        for (const engine::AudioCall& call : audio().Plays())
            clips.push_back(call.clip);
        return clips;
    }

    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
};

}  // namespace settingstest
