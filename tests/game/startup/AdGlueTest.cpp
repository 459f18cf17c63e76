// The game's ad glue with no ad network configured: construction starts the manager, every request
// runs its continuation exactly once (a rewarded video grants the reward without an ad).

#include <gtest/gtest.h>

#include "game/ads/SolMobileAdImplement.h"
#include "support/RuntimeFixture.h"
#include "toolkit/ads/Advertisements.h"

namespace game {
namespace {

class AdGlueTest : public testsupport::RuntimeFixture {};

TEST_F(AdGlueTest, ConstructionStartsTheManager) {
    EXPECT_FALSE(OrbToolKit::Advertisements::initialized);
    SolMobileAdImplement glue;
    EXPECT_TRUE(OrbToolKit::Advertisements::initialized);
    EXPECT_TRUE(OrbToolKit::Advertisements::instance);
}

TEST_F(AdGlueTest, OpeningRequestsContinueExactlyOnce) {
    SolMobileAdImplement glue;
    int inter = 0, appOpen = 0;
    glue.ShowInterOnOpenApps("loading", [&] { ++inter; });
    glue.ShowAppOpen("loading", [&] { ++appOpen; });
    RunFor(1);
    EXPECT_EQ(inter, 1);
    EXPECT_EQ(appOpen, 1);
    glue.ShowAppOpen("loading", nullptr);
}

TEST_F(AdGlueTest, LevelRequestsPassStraightThroughTheManager) {
    SolMobileAdImplement glue;
    int inter = 0, reward = 0;
    glue.ShowInterstitial(
        "Level_Completed", [&] { ++inter; }, false);
    glue.ShowRewardedVideo("level_lose", [&] { ++reward; });
    RunFor(0.5);
    EXPECT_EQ(inter, 1);
    EXPECT_EQ(reward, 1) << "with no rewarded network the reward is granted without an ad";
    EXPECT_TRUE(log().Contains("============> 1111111111111111111111"));
    glue.ShowRewardedVideo("level_lose", nullptr);
}

}  // namespace
}  // namespace game
