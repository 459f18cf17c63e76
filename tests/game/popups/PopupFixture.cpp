/*
 * Sets up the surroundings a popup test runs in and the means to drive it. The constructor fixes
 * the clock and connects the recorders and the main controller before a test places any popup.
 * Tests then call Place, let time pass with Advance and tap through TapOn, and read loadSceneCalls
 * to see whether loading went on.
 */
#include "PopupFixture.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/platform/WallClock.h"
#include "engine/ui/CanvasScaler.h"
#include "game/startup/MainController.h"

namespace popuptest {

PopupFixture::PopupFixture(engine::RuntimeOptions options) : UiFixture(std::move(options)) {
    engine::WallClock::Set(*engine::DateTime::ParseIso8601("2026-06-01T10:00:00+00:00"));
    game::LevelAds::Install(ads);
    leveltest::StartToolkitRecording(analytics);
    mainController = leveltest::MakeBareMainController();
    mainController->actionLoadScene = [this] { ++loadSceneCalls; };
}

engine::GameObject* PopupFixture::Place(const std::string& name) {
    engine::GameObject* canvas = MakeCanvas("Canvas " + name);
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    const engine::Prefab prefab = engine::Resources::LoadPrefab(name);
    EXPECT_TRUE(prefab) << name;
    // A missing prefab is reported and gives null, so callers check the result before using it.
    return prefab ? engine::Instantiate(prefab, canvas->transform()) : nullptr;
}

void PopupFixture::Advance(double seconds) {
    // The margin keeps rounding left by the subtractions from adding a tiny extra frame.
    while (seconds > 1e-9) {
        const double dt = std::min(seconds, 0.25);
        Step(dt);
        seconds -= dt;
    }
}

engine::Vector2 PopupFixture::CentreOf(engine::GameObject* target) {
    const auto corners = Rect(target)->GetWorldCorners();
    return {(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
}

void PopupFixture::TapOn(engine::GameObject* target) {
    Tap(CentreOf(target));
}

}  // namespace popuptest
