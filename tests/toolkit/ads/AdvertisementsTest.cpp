// The ad manager as start-up uses it, with no ad network configured: one persistent manager,
// started once, every full-screen request answered at once, held-back loads released on demand.

#include <gtest/gtest.h>

#include <vector>

#include "support/RuntimeFixture.h"
#include "toolkit/ads/Advertisements.h"

namespace OrbToolKit {
namespace {

class AdvertisementsTest : public testsupport::RuntimeFixture {};

TEST_F(AdvertisementsTest, OneManagerOnAPersistentObject) {
    Advertisements* ads = Advertisements::Instance();
    ASSERT_TRUE(ads);
    EXPECT_EQ(Advertisements::Instance(), ads);
    EXPECT_EQ(ads->gameObject()->name(), "ZiravAdsScripts");
    EXPECT_EQ(Advertisements::go.Get(), ads->gameObject());
    EXPECT_EQ(ads->gameObject()->scene(), &engine::SceneManager::GetPersistentScene());
}

TEST_F(AdvertisementsTest, InitializeRunsOnce) {
    Advertisements::Instance()->Initialize();
    Advertisements::Instance()->Initialize();
    EXPECT_TRUE(Advertisements::initialized);
    EXPECT_EQ(log().Count("======> Start Init Ads"), 1);
}

TEST_F(AdvertisementsTest, WithoutNetworksEveryRequestCallsBackOnceAtOnce) {
    Advertisements* ads = Advertisements::Instance();
    ads->Initialize();
    int interstitial = 0, appOpen = 0;
    std::vector<bool> rewards;
    ads->ShowInterstitial("loading", [&] { ++interstitial; });
    ads->ShowAppOpenWhenLoading("loading", [&] { ++appOpen; });
    ads->ShowRewardedVideo("level_lose", [&](bool granted) { rewards.push_back(granted); });
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(appOpen, 1);
    EXPECT_EQ(rewards, std::vector<bool>{true}) << "with no rewarded network the reward is granted";
    RunFor(1);
    EXPECT_EQ(interstitial, 1);
    EXPECT_EQ(appOpen, 1);
    EXPECT_EQ(rewards.size(), 1u);
    // A request without a callback is fine too.
    ads->ShowInterstitial("loading", nullptr);
    ads->ShowAppOpenWhenLoading("loading", nullptr);
    ads->ShowRewardedVideo("level_lose", nullptr);
}

TEST_F(AdvertisementsTest, LoadAdsManualRaisesItsEvent) {
    Advertisements* ads = Advertisements::Instance();
    ads->LoadAdsManual();  // to no one
    int raised = 0;
    ads->ActionLoadAdManual.Subscribe([&] { ++raised; });
    ads->LoadAdsManual();
    EXPECT_EQ(raised, 1);
}

}  // namespace
}  // namespace OrbToolKit
