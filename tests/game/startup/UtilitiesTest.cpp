// The game's small helpers: random orders and choices, today's date text, reachability, the
// camera capture, and the two tiny lifetime components.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/DateTime.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Camera.h"
#include "game/startup/DestroyDelay.h"
#include "game/startup/GameUtilities.h"
#include "game/startup/KeepAcrossScenes.h"
#include "game/startup/Utilities.h"
#include "support/RuntimeFixture.h"

namespace game {
namespace {

class UtilitiesTest : public testsupport::RuntimeFixture {};

// Gives 0 to n-1 in order, the reference that the shuffled orders are compared with.
std::vector<int> Iota(int n) {
    std::vector<int> v(n);
    std::iota(v.begin(), v.end(), 0);
    return v;
}

TEST_F(UtilitiesTest, RandomOrdersArePermutations) {
    std::vector<int> generated = GameUtilities::GenerateRandomNumbers(20);
    std::vector<int> a = Iota(20), b = Iota(20);
    GameUtilities::Shuffle(a);
    Utilities::Shuffle(b);
    for (std::vector<int>* order : {&generated, &a, &b}) {
        // With 20 entries, a real shuffle leaves the order unchanged with a chance of 1 in 20!, so
        // equality means that nothing was shuffled. Sorting then proves that no entry was lost or
        // doubled.
        EXPECT_NE(*order, Iota(20));
        std::vector<int> sorted = *order;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, Iota(20));
    }
    // The smallest inputs: zero numbers give an empty list, and a single entry stays as it is.
    EXPECT_TRUE(GameUtilities::GenerateRandomNumbers(0).empty());
    std::vector<int> one{7};
    Utilities::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(UtilitiesSeedTest, EachRuntimeStartsTheGeneratorsFromItsSeed) {
    // Each call makes and ends its own Runtime, so the second call must start again from the same
    // seed. Both shuffles are included because each helper has to repeat its order.
    auto orders = [] {
        engine::Runtime runtime;
        std::vector<int> a = Iota(10), b = Iota(10);
        GameUtilities::Shuffle(a);
        Utilities::Shuffle(b);
        return std::make_pair(a, b);
    };
    EXPECT_EQ(orders(), orders());
}

TEST_F(UtilitiesTest, ChooseRandomFollowsTheWeights) {
    // An empty list has no index to return, so callers must handle -1 before using the result.
    EXPECT_EQ(Utilities::ChooseRandom({}), -1);
    EXPECT_EQ(Utilities::ChooseRandom({0, 0}), 1) << "no weight at all falls through to the last index";
    // Weights 1, 0 and 3 add up to 4, which gives shares of 0.25, 0 and 0.75. Over 3000 draws the
    // standard deviation of a share is about 0.008, so the tolerance of 0.04 is some five
    // deviations wide.
    int counts[3] = {0, 0, 0};
    for (int i = 0; i < 3000; ++i)
        ++counts[Utilities::ChooseRandom({1, 0, 3})];
    EXPECT_EQ(counts[1], 0);
    EXPECT_NEAR(counts[0] / 3000.0, 0.25, 0.04);
    EXPECT_NEAR(counts[2] / 3000.0, 0.75, 0.04);
}

TEST_F(UtilitiesTest, TodayHasNoLeadingZerosOrSeparators) {
    engine::WallClock::Set(*engine::DateTime::ParseIso8601("2026-12-04T10:00:00+01:00"));
    // Year, month and day are joined unpadded: 2026, 12 and 4 here, then 2027, 1 and 15 below.
    EXPECT_EQ(Utilities::GetTodayString(), "2026124");
    engine::WallClock::Set(*engine::DateTime::ParseIso8601("2027-01-15T23:59:00+01:00"));
    EXPECT_EQ(Utilities::GetTodayString(), "2027115");
}

TEST_F(UtilitiesTest, InternetCheckIsTheDevicesReachability) {
    // The override replaces the real network state, so the result does not depend on the test
    // machine. A carrier connection counts as much as any other reachable state.
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    EXPECT_FALSE(GameUtilities::CheckInternetConnection());
    engine::Application::SetReachabilityOverride(engine::NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_TRUE(GameUtilities::CheckInternetConnection());
}

TEST_F(UtilitiesTest, CameraCaptureIsTwoThirdsOfTheSafeAreaHighAndLeavesTheTargetsAsTheyWere) {
    // The height comes from the safe area, 1700, and not from the full screen. Two thirds of it is
    // 1133.33, cut down to a width of 1133.
    engine::Screen::SetSafeArea(engine::Rect(0, 100, 1080, 1700));
    auto* camera = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = engine::Color(1, 0, 0, 1);
    // A recognisable target is made active beforehand, so the check below can tell a restored
    // target from one that was merely cleared.
    auto previous = std::make_shared<engine::RenderTexture>(4, 4);
    engine::RenderTexture::SetActive(previous);

    std::shared_ptr<engine::Texture2D> picture;
    int calls = 0;
    GameUtilities::CameraCapture(camera, [&](std::shared_ptr<engine::Texture2D> t) {
        picture = std::move(t);
        ++calls;
    });
    // No frame has been stepped since the call, so the callback runs before CameraCapture returns.
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->height(), 1700);
    EXPECT_EQ(picture->width(), 1133);
    // Headless: the camera's background colour.
    const engine::Color32 pixel = picture->GetPixel(500, 800);
    EXPECT_EQ(pixel.r, 255);
    EXPECT_EQ(pixel.g, 0);
    EXPECT_EQ(engine::RenderTexture::active(), previous);
    EXPECT_EQ(camera->targetTexture, nullptr);

    // This overload takes the size directly, so the safe area plays no part.
    GameUtilities::CameraCapture(camera, 64, 32, nullptr);  // no callback is fine
    GameUtilities::CameraCapture(camera, 64, 32, [&](std::shared_ptr<engine::Texture2D> t) { picture = t; });
    EXPECT_EQ(picture->width(), 64);
    EXPECT_EQ(picture->height(), 32);
}

TEST_F(UtilitiesTest, KeepAcrossScenesAndDestroyDelay) {
    engine::GameObject* kept = engine::GameObject::Create("Kept");
    kept->AddComponent<KeepAcrossScenes>();
    engine::Ref<engine::GameObject> keptRef(kept);
    engine::GameObject* shortLived = engine::GameObject::Create("Notice");
    // Inactive while the component is added, so that delay is set before the first enabling starts
    // the countdown.
    shortLived->SetActive(false);
    shortLived->AddComponent<DestroyDelay>()->delay = 0.5f;
    engine::Ref<engine::GameObject> shortRef(shortLived);
    shortLived->SetActive(true);
    RunFor(0.2);
    shortLived->SetActive(false);
    shortLived->SetActive(true);  // enabled again: still the one destruction of the first enabling

    // Time since the first enabling: 0.2 + 0.25 = 0.45 s, still under the delay of 0.5, then 0.55
    // s, past it. A countdown restarted by the second enabling would end only at 0.7 s, and the
    // last check would fail.
    RunFor(0.25);
    EXPECT_TRUE(shortRef);
    RunFor(0.1);
    EXPECT_FALSE(shortRef);

    // An empty scene is enough: switching to it would end an ordinary object of the old scene, so
    // the Ref still holding shows that the component kept its object alive.
    engine::SceneManager::RegisterSceneBuilder("Next", [] {});
    engine::SceneManager::LoadScene("Next");
    Step();
    EXPECT_TRUE(keptRef);
}

}  // namespace
}  // namespace game
