// How the prompt is put on screen: forced or conditional, native or local, on a canvas above every
// other one with the reference resolution of the screen's orientation, and what happens when a
// template cannot be used.
#include <gtest/gtest.h>

#include <vector>

#include "RateFixture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/rate/APIRateGame.h"
#include "toolkit/rate/SaveValues.h"

namespace ratetest {
namespace {

using namespace OrbToolKit;
using engine::Vector2;

// Shows prompts through APIRateGame and inspects what appears on screen. A local prompt is built
// from two templates named in the settings, a canvas and a popup placed on it, and the tests find
// it by the name of the cloned canvas. Variants have to be installed before the prompt is first
// used in a session, and a new session also brings empty scenes and, where needed, another screen
// size. Log lines tell the native and local paths apart where the screen alone cannot.
class RateDisplayTest : public RateFixture {};

TEST_F(RateDisplayTest, ForcedPromptIgnoresEveryCondition) {
    UseVariant("LevelFirst3Every5");
    StartSession();
    SaveValues::SetIsRated(true);
    // Refused on two counts: the rated switch is set, and level 1 lies below the first level of 3.
    // Neither stops the forced calls that follow.
    APIRateGame::ShowRatePopup(nullptr, 1);
    EXPECT_EQ(PromptCount(), 0);

    APIRateGame::ForceShowRatePopup(nullptr);
    EXPECT_EQ(PromptCount(), 1);
    // This line is logged by the callback variant only, so after both forced calls it appears once
    // while "SHOW LOCAL RATE" appears twice.
    EXPECT_FALSE(log().Contains("FORCE SHOW RATE"));
    APIRateGame::ForceShowRatePopupWithCallback(nullptr);
    EXPECT_EQ(PromptCount(), 2);
    EXPECT_EQ(log().Count("FORCE SHOW RATE"), 1);
    EXPECT_EQ(log().Count("SHOW LOCAL RATE"), 2);
    // Forcing records no level.
    EXPECT_EQ(SaveValues::GetLastLevelShowRate(), 0);
}

TEST_F(RateDisplayTest, NativePromptShowsNothing) {
    UseVariant("NativeOnly");
    StartSession();
    APIRateGame::ShowRatePopup(nullptr, 1);
    APIRateGame::ForceShowRatePopupWithCallback(nullptr);
    SaveValues::SetIsRated(true);
    // With the rated switch set this call is refused, so the two native lines counted below come
    // from the two calls before it.
    APIRateGame::ShowNativeRatedWithCondition(10);
    EXPECT_EQ(PromptCount(), 0);
    EXPECT_EQ(log().Count("SHOW NATIVE RATE"), 2);
    EXPECT_FALSE(log().Contains("SHOW LOCAL RATE"));
}

TEST_F(RateDisplayTest, CanvasTakesTheReferenceResolutionOfTheScreensOrientation) {
    struct Case {
        int width, height;
        Vector2 reference;
    };
    // Landscape is chosen only when the width exceeds the height, so 1000x1000 gets the portrait
    // reference. 2400x1080 shows that the reference is a fixed size per orientation and not the
    // screen's own.
    const Case cases[] = {
        {1920, 1080, {1920, 1080}},
        {2400, 1080, {1920, 1080}},
        {1080, 1920, {1080, 1920}},
        {1000, 1000, {1080, 1920}},  // not wider than high
    };
    UseVariant("NoConditions");
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
        // The screen size is fixed when the Runtime is created, so each case needs its own
        // session. That also removes the previous prompt, which keeps the expected count at 1.
        StartSession(c.width, c.height);
        APIRateGame::ForceShowRatePopup(nullptr);
        ASSERT_EQ(PromptCount(), 1);
        auto* scaler = PromptCanvases()[0]->GetComponent<engine::CanvasScaler>();
        ASSERT_NE(scaler, nullptr);
        EXPECT_EQ(scaler->referenceResolution, c.reference);
    }
}

TEST_F(RateDisplayTest, PopupSitsOnTheNewCanvasWithItsOwnLayout) {
    UseVariant("NoConditions");
    StartSession(1920, 1080);
    APIRateGame::ForceShowRatePopup(nullptr);
    ASSERT_EQ(PromptCount(), 1);
    engine::GameObject* canvas = PromptCanvases()[0];
    EXPECT_FALSE(canvas->scene()->isPersistent());  // it goes away with the level
    ASSERT_EQ(canvas->transform()->childCount(), 1);
    engine::GameObject* popup = canvas->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(popup->name(), "RatePopup(Clone)");
    // The popup is a UI object, so its transform is a RectTransform. Position and size must still
    // be the template's own after it is placed under the canvas.
    auto* rect = static_cast<engine::RectTransform*>(popup->transform());
    EXPECT_EQ(rect->anchoredPosition(), Vector2(0, 40));
    EXPECT_EQ(rect->sizeDelta(), Vector2(900, 700));
    // The canvas is laid out for the landscape reference at once: 1920 x 1080 at scale 1.
    EXPECT_FLOAT_EQ(canvas->GetComponent<engine::Canvas>()->appliedScaleFactor(), 1.0f);
}

TEST_F(RateDisplayTest, CanvasSortsAboveEveryCanvasOfTheScene) {
    struct Existing {
        int order;
        bool active;
    };
    struct Case {
        const char* what;
        std::vector<Existing> canvases;
        int expected;
    };
    // The new order is the highest existing one plus 1, capped at 32767: 5, 30000 and -3 give
    // 30001. A lone -10 gives -9, so the search does not start from 0, while a scene without
    // canvases gets 2.
    const Case cases[] = {
        {"no canvas at all", {}, 2},
        {"one HUD canvas", {{0, true}}, 1},
        {"the highest of several", {{5, true}, {30000, true}, {-3, true}}, 30001},
        {"only negative orders", {{-10, true}}, -9},
        {"a hidden canvas counts", {{10, true}, {100, false}}, 101},
        {"capped at the top of the range", {{32767, true}}, 32767},
        {"beyond the range", {{40000, true}}, 32767},
    };
    UseVariant("NoConditions");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with empty scenes, so canvases and prompts of the case before cannot
        // raise the highest order.
        StartSession();
        for (const Existing& e : c.canvases)
            MakeCanvas("Canvas", e.order, e.active);
        APIRateGame::ForceShowRatePopup(nullptr);
        ASSERT_EQ(PromptCount(), 1);
        EXPECT_EQ(PromptCanvases()[0]->GetComponent<engine::Canvas>()->sortingOrder, c.expected);
    }
}

TEST_F(RateDisplayTest, ASecondPromptGoesAboveTheFirst) {
    UseVariant("NoConditions");
    StartSession();
    MakeCanvas("HUD", 7);
    APIRateGame::ForceShowRatePopup(nullptr);
    APIRateGame::ForceShowRatePopup(nullptr);
    // PromptCanvases() returns them in creation order. The HUD at 7 puts the first prompt at 8,
    // and the second one counts that prompt as an existing canvas and takes 9.
    const std::vector<engine::GameObject*> prompts = PromptCanvases();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0]->GetComponent<engine::Canvas>()->sortingOrder, 8);
    EXPECT_EQ(prompts[1]->GetComponent<engine::Canvas>()->sortingOrder, 9);
}

TEST_F(RateDisplayTest, AnUnusableTemplateIsReportedAndNothingIsShown) {
    struct Case {
        const char* variant;
        const char* error;
    };
    const Case cases[] = {
        {"MissingPopup",
         "RateGameData: popupObject: prefab 'NoSuchPopup' cannot be loaded: assets/prefabs/NoSuchPopup.json: "
         "file not found; the rate popup is not shown"},
        {"NoPopupSet", "RateGameData: popupObject: no prefab is set; the rate popup is not shown"},
        {"CanvasWithoutCanvas",
         "RateGameData: ratePopupCanvas: prefab 'BareCanvas' has no Canvas on its root object; the rate "
         "popup "
         "is not shown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        UseVariant(c.variant);
        StartSession();
        APIRateGame::ForceShowRatePopup(nullptr);
        // Asked twice on purpose: an unusable template is reported at each attempt, hence the
        // count of 2 below.
        APIRateGame::ForceShowRatePopup(nullptr);
        // The expected text names files under "assets/", so AssetPaths() adapts it to the
        // temporary folder this test runs on.
        EXPECT_EQ(log().Count(AssetPaths(c.error)), 2);
        EXPECT_EQ(PromptCount(), 0);
        // A failure partway must leave nothing behind, neither a canvas clone without its Canvas
        // nor a popup without a parent.
        EXPECT_EQ(engine::GameObject::Find("BareCanvas(Clone)"), nullptr);
        EXPECT_EQ(engine::GameObject::Find("RatePopup(Clone)"), nullptr);
    }
}

}  // namespace
}  // namespace ratetest
