// The rate prompt hooks of the level screens: the level-start request under the shipped
// conditions (first at level 3, then every 5 levels), the settings button forcing the prompt and
// the line written when the forced prompt closes.

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/level/ManagerUI.h"
#include "toolkit/rate/RateGameManager.h"
#include "toolkit/rate/RateOptions.h"

namespace leveltest {
namespace {

class RateHooksTest : public LevelFixture {};

TEST_F(RateHooksTest, LevelStartAsksForThePromptAtTheLevelCount) {
    struct Case {
        int levelCount;
        int shownSoFar;
    };
    for (const Case& c : {Case{1, 0}, Case{2, 0}, Case{3, 1}, Case{4, 1}, Case{8, 2}}) {
        SetProgress(1, c.levelCount);
        LoadLevel(kLevel2);
        EXPECT_EQ(log().Count("SHOW LOCAL RATE"), c.shownSoFar) << "level count " << c.levelCount;
    }
    EXPECT_EQ(log().Count("FORCE SHOW RATE"), 0);
}

TEST_F(RateHooksTest, SettingsButtonForcesThePromptAndItsCloseIsLogged) {
    SetProgress(1, 1);
    LoadLevel(kLevel2);
    ui().OnSettingRateTapped();
    EXPECT_EQ(log().Count("FORCE SHOW RATE"), 1);
    EXPECT_EQ(log().Count("SHOW LOCAL RATE"), 1) << "whatever the level conditions say";

    OrbToolKit::RateGameManager::Instance()->RatePopupWasClosed(OrbToolKit::RateOptions::NotNow,
                                                                "maybe later");
    EXPECT_EQ(log().Count("Popup Closed-> Result: NotNow, Message: maybe later -> Resume Game"), 1);
}

TEST_F(RateHooksTest, ShowPopupFollowsTheConditionsForTheLevelShown) {
    SetProgress(1, 2);
    LoadLevel(kLevel2);
    ui().ShowPopup();
    EXPECT_EQ(log().Count("SHOW LOCAL RATE"), 0);
    ui().level = 3;
    ui().ShowPopup();
    EXPECT_EQ(log().Count("SHOW LOCAL RATE"), 1);
}

}  // namespace
}  // namespace leveltest
