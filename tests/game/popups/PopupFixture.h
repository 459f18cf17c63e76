#pragma once
// Popup tests: a headless Runtime on the shipped assets with a portrait 1080 x 1920 screen, the
// popup prefabs placed on a canvas of their own, the wall clock on 1 June 2026, the analytics facade
// recording what it hands on, the level screens' ad requests recorded, and a bare MainController
// whose loading finish step counts how often it runs.

#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/ui/UiTestSupport.h"
#include "game/level/LevelFixture.h"
#include "game/level/RecordingAnalytics.h"

namespace game {
class MainController;
}  // namespace game

namespace popuptest {

class PopupFixture : public uitest::UiFixture {
protected:
    // No network unless a test asks for one: the internet watchdog then makes no requests.
    static engine::RuntimeOptions Offline() {
        engine::RuntimeOptions options;
        options.offline = true;
        return options;
    }
    explicit PopupFixture(engine::RuntimeOptions options = Offline());

    // Instantiates the prefab `name` on a new screen-space canvas (1080 x 1920 reference); the
    // prefab keeps its own active flag.
    engine::GameObject* Place(const std::string& name);
    // Runs `seconds` in frames of at most a quarter second (longer frames are clamped on the game
    // clock).
    void Advance(double seconds);
    // Taps the middle of a UI object's rectangle.
    void TapOn(engine::GameObject* target);
    // The screen point at the middle of a UI object's rectangle.
    static engine::Vector2 CentreOf(engine::GameObject* target);

    std::shared_ptr<leveltest::RecordingLevelAds> ads = std::make_shared<leveltest::RecordingLevelAds>();
    std::shared_ptr<leveltest::RecordingAnalytics> analytics =
        std::make_shared<leveltest::RecordingAnalytics>();
    engine::Ref<game::MainController> mainController;
    int loadSceneCalls = 0;
};

}  // namespace popuptest
