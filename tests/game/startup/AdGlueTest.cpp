// The game's ad glue as start-up uses it: construction starts the manager, and the two opening
// requests run their continuation exactly once.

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

}  // namespace
}  // namespace game
