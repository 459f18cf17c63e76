// The ManagerUI prefab as a player meets it: taps routed by the engine's pointer routing reach the
// operations its buttons are bound to, the home group lets the first press through to the
// joystick, and a popup's continue control cannot be tapped before its countdown ends.

#include <gtest/gtest.h>

#include "LevelFixture.h"
#include "game/level/ManagerUI.h"
#include "game/startup/UserData.h"
#include "toolkit/rate/SaveValues.h"

namespace leveltest {
namespace {

using PrefabWiringTest = LevelFixture;

// Popups scale in over 0.25 s of real time; a tap waits until they are there, as a player's does.
constexpr double kPopupShown = 0.3;

TEST_F(PrefabWiringTest, FirstPressAnywhereGoesThroughTheHomeGroupToTheJoystick) {
    LoadLevel(kLevel2);
    TapAt({540, 700});
    EXPECT_FALSE(Shown(ui().goHomeUI));
    EXPECT_TRUE(Shown(ui().btnBack));
    EXPECT_EQ(analytics->Count("level_start"), 1);
}

TEST_F(PrefabWiringTest, NextLevelCanBeTappedOnceTheCountdownHasEnded) {
    SetProgress(2, 2);
    game::UserData::lastShowedPercent = game::ManagerUI::kSkinProgressFull;  // the plain win popup
    LoadLevel(kLevel2);
    ui().ShowPopupWin();
    RunFor(1.0);
    Tap("PopupWin/BtnNext");
    Step();
    EXPECT_EQ(ActiveScene(), kLevel2) << "the control is still hidden";

    RunFor(3.5);
    Tap("PopupWin/BtnNext");
    Step();
    EXPECT_EQ(ActiveScene(), kLevel3);
}

TEST_F(PrefabWiringTest, LosePopupButtonsReplayAndSkip) {
    // Level 3 is where the rate prompt first comes; rated already, it stays away from these popups.
    OrbToolKit::SaveValues::SetIsRated(true);
    SetProgress(2, 2);
    LoadLevel(kLevel2);
    ui().ShowPopupLose();
    RunFor(kPopupShown);
    Tap("PopupLose/BtnSkipByVideo");
    EXPECT_EQ(ads->Positions("rewarded"), std::vector<std::string>{"level_lose"});
    Step();
    EXPECT_EQ(ActiveScene(), kLevel3);

    ui().ShowPopupLose();
    RunFor(4.5);
    Tap("PopupLose/BtnReplay");
    Step();
    EXPECT_EQ(ActiveScene(), kLevel3);
    EXPECT_EQ(game::UserData::level, 3);
    EXPECT_FALSE(Shown(ui().goPopupLose)) << "reloaded: the level started again";
}

TEST_F(PrefabWiringTest, HudAndMenuButtons) {
    LoadLevel(kLevel2);
    Tap("IngameUI/BtnSkinShop");
    EXPECT_EQ(PlayCount("effect0"), 1) << "every button of the level UI clicks";
    EXPECT_TRUE(Shown(ui().goPopupSkinShop));
    EXPECT_TRUE(Shown(ui().goOverLaySkinShop));

    LoadLevel(kLevel2);
    Tap("StarMenu/BtnSettings");
    EXPECT_TRUE(ui().transform()->Find("PopupSettings")->gameObject()->activeSelf());
    EXPECT_EQ(PlayCount("effect0"), 2) << "once per tap, also after a second level start";

    RunFor(kPopupShown);
    Tap("PopupSettings/Panel/BtnRate");
    EXPECT_EQ(log().Count("FORCE SHOW RATE"), 1) << "the settings popup's rate button";
}

}  // namespace
}  // namespace leveltest
