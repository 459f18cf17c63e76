// The premium-skin progress bar after each won level: 25 points a win toward the first locked
// premium skin, the unlock popup 0.5 s after the bar reaches 100, and what its controls unlock.

#include <gtest/gtest.h>

#include "SkinLevelFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/level/ManagerUI.h"
#include "game/skins/ButtonItem.h"
#include "game/skins/CatSkin.h"
#include "game/startup/UserData.h"

namespace skintest {
namespace {

using game::ButtonItem;
using game::ItemType;
using game::ManagerUI;
using game::UserData;
using Names = std::vector<std::string>;

class SkinProgressTest : public SkinLevelFixture {
protected:
    std::string ProgressText() { return ui().textSkinProgress->text; }
    float MaskY() { return ui().maskTransformSkin->localPosition().y; }
    static float MaskYAt(int points) { return ManagerUI::kMaskBaseY + ManagerUI::kMaskPerPoint * points; }
    static void SetBar(int target, int percent) {
        UserData::lastShowedPremiumId = target;
        UserData::lastShowedPercent = percent;
    }
};

TEST_F(SkinProgressTest, FourWinsFillTheBarAndTheUnlockPopupFollowsHalfASecondLater) {
    for (int win = 1; win <= 4; ++win) {
        SCOPED_TRACE(testing::Message() << "win " << win);
        const int before = (win - 1) * 25;
        WinLevel();
        ASSERT_TRUE(Shown(ui().goPopupSkinProgress));
        EXPECT_TRUE(Shown(ui().goOverLaySkinProgress));
        EXPECT_FALSE(Shown(ui().goPopupWin));
        EXPECT_EQ(UserData::lastShowedPercent, before + 25) << "stored before the bar moves";
        EXPECT_EQ(ProgressText(), std::to_string(before) + "%");
        EXPECT_FLOAT_EQ(MaskY(), MaskYAt(before));
        EXPECT_EQ(ShownAccessories(*ui().catSkinUnlockProgress), Names{"Crown"})
            << "premium skin 0 in the preview";

        RunFor(0.5);
        const int halfway = std::stoi(ProgressText());
        EXPECT_GE(halfway, before + 11) << "a linear count";
        EXPECT_LE(halfway, before + 14) << "a linear count";
        RunFor(0.55);
        EXPECT_EQ(ProgressText(), std::to_string(before + 25) + "%");
        EXPECT_NEAR(MaskY(), MaskYAt(before + 25), 1e-5);
        EXPECT_FALSE(Shown(ui().goPopupSkinUnlock));
    }
    // The fourth bar is full: the next target, the points back to 0, and the unlock popup soon.
    EXPECT_FALSE(ui().maskTransformSkin->gameObject()->activeSelf());
    EXPECT_EQ(UserData::lastShowedPremiumId, 1);
    EXPECT_EQ(UserData::lastShowedPercent, 0);
    EXPECT_TRUE(log().Contains("UserData.lastShowedPremiumId :1"));
    EXPECT_TRUE(ui().isSkinCompleted);
    RunFor(0.4);
    EXPECT_FALSE(Shown(ui().goPopupSkinUnlock));
    RunFor(0.15);
    EXPECT_TRUE(Shown(ui().goPopupSkinUnlock));
    EXPECT_TRUE(Shown(ui().goOverLaySkinUnlock));
    EXPECT_FALSE(Shown(ui().goPopupSkinProgress));
    EXPECT_FALSE(Shown(ui().goOverLaySkinProgress));
    EXPECT_EQ(ShownAccessories(*ui().catSkinUnlock), Names{"Crown"})
        << "the unlock popup offers premium skin 0";

    LoadLevel(kLevel2);
    EXPECT_TRUE(ui().maskTransformSkin->gameObject()->activeSelf()) << "the next level shows the mask again";
    EXPECT_FALSE(ui().isSkinCompleted);
}

// The preview's cover draws the bar: the part of the skin the points have not reached stays a
// silhouette, from the top down, and the whole skin shows once the bar is full.
TEST_F(SkinProgressTest, ThePreviewsCoverShrinksWithThePointsAndGoesWhenTheBarIsFull) {
    LoadLevel(kLevel2);  // the level UI, whose popup WinLevel shows
    engine::Transform* popup = ui().goPopupSkinProgress->transform();
    auto* cover = dynamic_cast<engine::RectTransform*>(popup->Find("Preview/Cover"));
    ASSERT_NE(cover, nullptr);
    const float full = cover->parentRect().height;
    ASSERT_GT(full, 0);
    auto coveredShare = [&] {
        Step();  // the cover follows in the frame's late update
        return cover->rect().height / full;
    };
    SetBar(0, 50);
    WinLevel();
    EXPECT_NEAR(coveredShare(), 0.5f, 0.01f) << "50 points shown as the popup opens";
    RunFor(1.05);
    EXPECT_NEAR(coveredShare(), 0.25f, 0.01f) << "75 points once the count is over";

    WinLevel();
    RunFor(1.05);
    EXPECT_FLOAT_EQ(coveredShare(), 0) << "a full bar uncovers the whole skin";
}

TEST_F(SkinProgressTest, UnlockPopupControls) {
    struct Case {
        const char* button;
        bool rewardEarned;
        bool unlocked;
        bool nextLevel;
    };
    for (const Case& c : {Case{"PopupSkinUnlock/BtnUnlock", true, true, true},
                          Case{"PopupSkinUnlock/BtnUnlock", false, false, false},
                          Case{"PopupSkinUnlock/BtnLoseIt", true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.button << (c.rewardEarned ? "" : ", video not finished"));
        engine::PlayerPrefs::DeleteKey("premiumitem_unlock0");
        UserData::selectedPremium = -1;
        SetProgress(2, 2);
        SetBar(0, 75);
        ads->rewardEarned = c.rewardEarned;
        ads->requests.clear();
        WinLevel();
        RunFor(6.0);  // the bar, the unlock popup, the countdown to "lose it"
        ASSERT_TRUE(Shown(ui().goPopupSkinUnlock));
        Tap(c.button);
        Step();
        EXPECT_EQ(ButtonItem::IsUnlocked(0, ItemType::premium), c.unlocked);
        EXPECT_EQ(UserData::selectedPremium, c.unlocked ? 0 : -1);
        EXPECT_EQ(ActiveScene(), c.nextLevel ? kLevel3 : kLevel2);
        if (std::string(c.button).ends_with("BtnUnlock"))
            EXPECT_EQ(Rewarded(), std::vector<std::string>{"popup_unlock_skin"});
    }
}

TEST_F(SkinProgressTest, ContinueBeforeTheBarIsFullGoesToTheNextLevel) {
    WinLevel();
    RunFor(4.5);  // the continue control shows after its countdown
    EXPECT_EQ(UserData::lastShowedPercent, 25);
    Tap("PopupSkinProgress/BtnNext");
    Step();
    EXPECT_EQ(ActiveScene(), kLevel3);
    EXPECT_FALSE(Shown(ui().goPopupSkinUnlock));
}

// When the bar has no target the win shows the plain win popup and nothing is stored.
TEST_F(SkinProgressTest, WhichPopupAWinShows) {
    struct Case {
        const char* name;
        int target, percent;
        bool progress;
    };
    for (const Case& c :
         {Case{"fresh install", 0, 0, true}, Case{"halfway to skin 2", 2, 50, true},
          Case{"no locked skin left", -1, 100, false}, Case{"the last entry is never a target", 4, 0, false},
          Case{"the last target was completed", -1, 0, false},
          Case{"a target the catalogue lacks", 9, 25, false}}) {
        SCOPED_TRACE(c.name);
        SetBar(c.target, c.percent);
        WinLevel();
        EXPECT_EQ(Shown(ui().goPopupSkinProgress), c.progress);
        EXPECT_EQ(Shown(ui().goPopupWin), !c.progress);
        EXPECT_EQ(Shown(ui().goOverLayWin), !c.progress);
        EXPECT_EQ(UserData::lastShowedPercent, c.progress ? c.percent + 25 : c.percent);
        EXPECT_EQ(UserData::lastShowedPremiumId, c.target);
    }
    EXPECT_TRUE(
        log().Contains("ManagerUI: the skin progress targets premium skin 9, which the catalogue does not "
                       "have; the win shows the plain win popup"));
}

TEST_F(SkinProgressTest, TheTargetSearchSkipsOwnedSkinsAndEndsAtOneHundredWhenNoneIsLeft) {
    LoadLevel(kLevel2);
    ButtonItem::SetUnlocked(1, ItemType::premium);
    ButtonItem::SetUnlocked(2, ItemType::premium);
    SetBar(0, 50);
    EXPECT_EQ(ui().GetLockedSkinId(), 3);
    EXPECT_EQ(UserData::lastShowedPercent, 50) << "the points stay";
    for (int id = 0; id < 5; ++id)
        ButtonItem::SetUnlocked(id, ItemType::premium);
    EXPECT_EQ(ui().GetLockedSkinId(), -1);
    EXPECT_EQ(UserData::lastShowedPremiumId, -1);
    EXPECT_EQ(UserData::lastShowedPercent, 100);
    EXPECT_TRUE(log().Contains("UserData.lastShowedPremiumId :-1"));
}

// The unlock popup offers the skin whose bar filled, also when the next target is not the id after
// it (that one was bought in the shop) or when no target is left after it.
TEST_F(SkinProgressTest, TheUnlockPopupOffersTheSkinWhoseBarFilled) {
    struct Case {
        const char* name;
        int target;
        std::vector<int> ownedBefore;
        int nextTarget;
        Names accessories;
    };
    for (const Case& c : {Case{"the next skin was bought", 0, {1}, 2, {"Crown"}},
                          Case{"the last reachable target", 3, {}, -1, {"TopHat"}}}) {
        SCOPED_TRACE(c.name);
        for (int id : c.ownedBefore)
            ButtonItem::SetUnlocked(id, ItemType::premium);
        SetBar(c.target, 75);
        WinLevel();
        RunFor(1.6);
        ASSERT_TRUE(Shown(ui().goPopupSkinUnlock));
        EXPECT_EQ(UserData::lastShowedPremiumId, c.nextTarget);
        EXPECT_EQ(UserData::lastShowedPercent, 0);
        EXPECT_EQ(ShownAccessories(*ui().catSkinUnlock), c.accessories);
        ui().ActionUnlockSkin();
        EXPECT_TRUE(ButtonItem::IsUnlocked(c.target, ItemType::premium));
        EXPECT_EQ(UserData::selectedPremium, c.target);
    }
    WinLevel();
    EXPECT_TRUE(Shown(ui().goPopupWin)) << "no target left: the plain win popup";
}

TEST_F(SkinProgressTest, APointCountOffTheGridStillEndsAtOneHundred) {
    SetBar(0, 90);
    WinLevel();
    RunFor(1.6);
    EXPECT_EQ(ProgressText(), "100%");
    EXPECT_TRUE(Shown(ui().goPopupSkinUnlock));
}

}  // namespace
}  // namespace skintest
