/*
 * Prepares the settings and sound tests: the fixture starts the Firebase facade and gives its
 * analytics a backend that turns events into lines of text. Two helpers place the sound controller
 * and the popup from their prefabs and return null if that fails.
 */
#include "SettingsFixture.h"

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/settings/SettingsController.h"
#include "game/settings/SoundController.h"
#include "toolkit/firebase/OrbAnalytics.h"
#include "toolkit/firebase/OrbFirebase.h"

namespace settingstest {

void RecordingAnalytics::LogEvent(const std::string& name, const OrbToolKit::ParamMap& params) {
    std::string line = name;
    // Parameters are appended in the map's order, so a switch turned off gives "setting_music
    // value=False".
    for (const auto& [param, value] : params)
        line += " " + param + "=" + OrbToolKit::ParamValueText(value);
    events.push_back(line);
}

engine::RuntimeOptions OfflineOptions() {
    engine::RuntimeOptions options;
    options.offline = true;
    return options;
}

SettingsFixture::SettingsFixture(engine::RuntimeOptions options) : RuntimeFixture(std::move(options)) {
    OrbToolKit::OrbFirebase::Instance().Initialize();
    // The recorder already exists here, since default member initialisers run before the
    // constructor's body.
    if (OrbToolKit::OrbAnalytics* facade = OrbToolKit::OrbFirebase::Analytics())
        facade->SetBackend(analytics);
}

game::SoundController* PlaceSoundController() {
    engine::GameObject* go = engine::Instantiate(engine::Resources::LoadPrefab("SoundController"));
    return go ? go->GetComponent<game::SoundController>() : nullptr;
}

game::SettingsController* PlacePopup() {
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* popup =
        engine::Instantiate(engine::Resources::LoadPrefab("PopupSettings"), canvas->transform());
    return popup ? popup->GetComponent<game::SettingsController>() : nullptr;
}

}  // namespace settingstest
