// Fitting a canvas to the screen's shape: phones match the width, tablets and landscape screens
// the height; the camera binding and keeping the canvas across scenes.

#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiTestSupport.h"
#include "game/popups/CanvasMatch.h"

namespace {

using engine::CanvasScaler;
using game::CanvasMatch;

// Each MakeMatchedCanvas call builds a new canvas and points `scaler` at its scaler, so a test
// that makes several canvases sees only the latest one there.
class CanvasMatchTest : public uitest::UiFixture {
protected:
    // A canvas with a 1080 x 1920 scaler and a CanvasMatch set up by `setup` before it wakes.
    CanvasMatch* MakeMatchedCanvas(void (*setup)(CanvasMatch&) = nullptr) {
        engine::GameObject* go = engine::GameObject::CreateUI("Canvas");
        // Kept inactive while it is built, so that CanvasMatch wakes with the scaler's settings
        // and the fields changed by `setup` already in place.
        go->SetActive(false);
        go->AddComponent<engine::Canvas>();
        scaler = go->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = engine::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        // Halfway is neither of the values the tests expect (0 or 1), so a CanvasMatch that left
        // the scaler alone would fail every case.
        scaler->matchWidthOrHeight = 0.5f;
        auto* match = go->AddComponent<CanvasMatch>();
        if (setup) setup(*match);
        go->SetActive(true);
        return match;
    }

    CanvasScaler* scaler = nullptr;
};

TEST_F(CanvasMatchTest, PhonesMatchTheWidthTabletsAndLandscapeTheHeight) {
    struct Case {
        int width, height;
        float match;
        float scale;  // screen pixels per canvas unit
    };
    // With match 0 the scale is width / 1080, with match 1 it is height / 1920: 1242 / 1080 = 1.15
    // for the tall phone, 2048 / 1920 = 1.0667 for the tablet and 1080 / 1920 = 0.5625 for
    // landscape.
    const Case cases[] = {
        {1080, 1920, 0, 1.0f},     // 0.5625, the reference phone
        {1242, 2688, 0, 1.15f},    // a tall phone
        {1300, 2000, 0, 1.2037f},  // 0.65 exactly is still a phone
        {1536, 2048, 1, 1.0667f},  // 0.75, a tablet
        {1920, 1080, 1, 0.5625f},  // landscape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height);
        // Set before the canvas is made, because the match value is checked straight after it
        // wakes, with no frame in between.
        engine::Screen::SetResolution(c.width, c.height);
        CanvasMatch* match = MakeMatchedCanvas();
        // IsIpad goes by the shape alone, so the landscape screen counts as one too.
        EXPECT_EQ(CanvasMatch::IsIpad(), c.match == 1);
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
        // Applies the new match to the canvas at once; without it the scale factor would be read
        // before a frame had worked it out.
        engine::Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(match->_canvas->appliedScaleFactor(), c.scale, 1e-3f);
        engine::Object::DestroyImmediate(match->gameObject());
    }
}

TEST_F(CanvasMatchTest, FetchCameraBindsTheMainCameraEachTimeItIsEnabled) {
    engine::GameObject* first = engine::GameObject::Create("Main Camera");
    first->SetTag(engine::Camera::kMainCameraTag);
    first->AddComponent<engine::Camera>();
    CanvasMatch* match = MakeMatchedCanvas([](CanvasMatch& m) { m.fetchCamera = true; });
    engine::Canvas* canvas = match->_canvas.Get();
    EXPECT_EQ(canvas->worldCamera.Get(), first->GetComponent<engine::Camera>());
    EXPECT_EQ(canvas->planeDistance, 10.0f);
    EXPECT_EQ(canvas->sortingLayerName, "UI");

    // The first camera goes before the second is made, so that only one object carries the main
    // camera tag when the canvas looks again.
    engine::Object::DestroyImmediate(first);
    engine::GameObject* second = engine::GameObject::Create("Main Camera");
    second->SetTag(engine::Camera::kMainCameraTag);
    second->AddComponent<engine::Camera>();
    // Switching the object off and on enables the component again, which is what has to replace
    // the destroyed camera.
    match->gameObject()->SetActive(false);
    match->gameObject()->SetActive(true);
    EXPECT_EQ(canvas->worldCamera.Get(), second->GetComponent<engine::Camera>());
}

TEST_F(CanvasMatchTest, KeepAcrossScenesSurvivesASceneLoad) {
    engine::SceneManager::RegisterSceneBuilder(
        "Next", [] {}, 1);
    // Held as Refs, which turn false when their object is destroyed; a raw pointer to the dropped
    // canvas could not be tested after the load.
    engine::Ref<CanvasMatch> kept(MakeMatchedCanvas([](CanvasMatch& m) { m.keepAcrossScenes = true; }));
    engine::Ref<CanvasMatch> dropped(MakeMatchedCanvas());
    ASSERT_TRUE(engine::SceneManager::LoadScene("Next"));
    Step();
    Step();
    EXPECT_TRUE(kept);
    EXPECT_FALSE(dropped);
}

}  // namespace
