// A level started on its own (--scene Level3), without the loading scene that gives a full run its
// level list: it takes the shipped list and its own place in it, so Replay and Next work as in a
// full run instead of finding no level to load.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/level/ManagerUI.h"
#include "game/startup/UserData.h"

namespace flowtest {
namespace {

using game::ManagerUI;
using game::UserData;

class StandaloneLevelTest : public FlowFixture {
protected:
    int Activations(const std::string& scene) { return log().Count("[Scene] " + scene + " activated"); }
};

TEST_F(StandaloneLevelTest, ReplayAndNextFollowTheShippedLevelList) {
    LaunchScene("Level3");
    RunTo(0.1);
    ASSERT_GE(UserData::LevelConfig.size(), 4u);
    EXPECT_EQ(UserData::LevelConfig[2], "Level3");
    EXPECT_EQ(UserData::level, 3);
    EXPECT_TRUE(log().Contains("Level 'Level3' started on its own: level 3 of the"));

    ManagerUI::instance->ShowPopupLose();
    ManagerUI::instance->OnReplay();
    RunTo(runtime().time().realTime + 0.5);
    EXPECT_EQ(Activations("Level3"), 2) << "Replay plays the level again";

    ManagerUI::isWin = true;
    ManagerUI::instance->ShowPopupWin();
    ManagerUI::instance->OnNextLevel();
    EXPECT_TRUE(RunUntilScene("Level4", runtime().time().realTime + 2.0)) << "Next plays the level after it";
    EXPECT_EQ(UserData::level, 4);
    EXPECT_FALSE(log().Contains("the level list is empty"));
}

}  // namespace
}  // namespace flowtest
