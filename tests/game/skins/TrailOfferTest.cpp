// The try-out trail: the pickup offers the next locked trail, the cat takes it either for this level
// (video mode off: the trail popup after the win offers to keep it for a video) or for good once
// the pickup's video is earned; the offers go through the trails in order and start over.

#include <gtest/gtest.h>

#include "SkinLevelFixture.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/skins/ButtonItem.h"
#include "game/skins/CatSkin.h"
#include "game/skins/ItemMonet.h"
#include "game/skins/TrailItem.h"
#include "game/startup/UserData.h"

namespace skintest {
namespace {

using game::ButtonItem;
using game::CatMovement;
using game::ItemType;
using game::UserData;
using Names = std::vector<std::string>;

// Follows a try-out trail from the pickup in the level to the win popups. A pickup puts the next
// locked trail into trailTryOutId; reaching it either lends that trail and sets isTrailAte, or
// runs a timer and then a rewarded video that unlocks it. After the win, a lent trail brings up
// the trail popup ahead of the skin progress, and lastShowedTrailId carries the position in the
// sequence to the next pickup.
class TrailOfferTest : public SkinLevelFixture {
protected:
    static game::CatSkin& CatLook() { return *Cat().GetComponentInChildren<game::CatSkin>(true); }
    static game::ItemMonet& Offer(engine::GameObject* pickup) {
        return *pickup->GetComponentInChildren<game::ItemMonet>(true);
    }
    static bool OfferTimerShown(engine::GameObject* pickup) {
        return Offer(pickup).FrameAds->gameObject()->activeSelf();
    }
    static float OfferFill(engine::GameObject* pickup) { return Offer(pickup).circleProgress->fillAmount(); }
    // The cat is boosted and wears trail `id` with its trail root shown.
    static void ExpectWearing(const char* trail) {
        EXPECT_EQ(Cat().speed, CatMovement::powerSpeed);
        EXPECT_EQ(ShownTrails(CatLook()), Names{trail});
        EXPECT_TRUE(Cat().goTrail->activeSelf());
    }
};

TEST_F(TrailOfferTest, ThePickupOffersTheFirstLockedTrailAfterTheLastOfferedOne) {
    struct Case {
        const char* name;
        std::vector<int> owned;
        int lastShowed;
        int offered;  // -1: the pickup hides
    };
    // The search begins one past lastShowed and skips owned trails: from 0 with 1 and 2 owned it
    // finds 3, from 4 it finds 5. It does not wrap, so from 6 nothing is found although all six
    // trails are locked.
    for (const Case& c : {Case{"fresh install", {}, 0, 1}, Case{"the first two are owned", {1, 2}, 0, 3},
                          Case{"after trail 4", {}, 4, 5}, Case{"after the last", {}, 6, -1},
                          Case{"all owned", {1, 2, 3, 4, 5, 6}, 0, -1}}) {
        SCOPED_TRACE(c.name);
        // Unlocks are kept in PlayerPrefs and outlast a level load, so those of the previous case
        // are erased first.
        for (int id = 1; id <= 6; ++id)
            engine::PlayerPrefs::DeleteKey(ButtonItem::GetKeyDataLock(id, ItemType::trail));
        for (int id : c.owned)
            ButtonItem::SetUnlocked(id, ItemType::trail);
        UserData::lastShowedTrailId = c.lastShowed;
        LoadLevel(kLevel2);
        // A marker value that none of the cases offers: a pickup that finds a trail overwrites it
        // with 1, 3 or 5, and a 2 left over shows that the old target was kept.
        ui().trailTryOutId = 2;
        engine::GameObject* pickup = LoadCatLevelWithPickup();
        EXPECT_EQ(pickup->activeSelf(), c.offered != -1);
        EXPECT_EQ(ui().trailTryOutId, c.offered == -1 ? 2 : c.offered) << "kept when nothing new is found";
    }
}

TEST_F(TrailOfferTest, WithoutVideoTheTrailIsLentAndTheWinOffersToKeepIt) {
    UserData::use_video_item_trail = false;
    engine::GameObject* pickup = LoadCatLevelWithPickup();
    EXPECT_FALSE(Offer(pickup).iconAds->activeSelf()) << "no video badge";
    MoveCatTo(pickup);
    EXPECT_TRUE(Rewarded().empty()) << "at once, without a video";
    EXPECT_TRUE(Cat().isTrailAte);
    ExpectWearing("TrailWhite");
    EXPECT_EQ(PlayCount("effect3"), 1);
    Step();
    EXPECT_EQ(engine::GameObject::Find("TrailItem(Clone)"), nullptr) << "the pickup is taken";
    EXPECT_FALSE(ButtonItem::IsUnlocked(1, ItemType::trail)) << "lent, not given";
    EXPECT_EQ(UserData::selectedTrail, 0);

    ui().ShowPopupWin();
    RunFor(0.3);  // the popup scales in
    ASSERT_TRUE(Shown(ui().goPopupUnlockTrail));
    EXPECT_FALSE(Shown(ui().goPopupSkinProgress)) << "the trail popup comes first";
    EXPECT_EQ(ui().imageTrailIcon->sprite, "IconTrailWhite");
    // Recorded when the popup shows, before the player answers, so the next offer moves past this
    // trail even if it is declined.
    EXPECT_EQ(UserData::lastShowedTrailId, 1) << "the next offer starts after it";

    Tap("PopupUnlockTrail/BtnUnlock");
    EXPECT_EQ(Rewarded(), Names{"popup_unlock_trail"});
    EXPECT_TRUE(ButtonItem::IsUnlocked(1, ItemType::trail));
    // Reads the stored key itself, so a changed key name, which would lose saved unlocks, fails
    // here even if IsUnlocked still agrees.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("trailitem_unlock1", 0), 1);
    EXPECT_EQ(UserData::selectedTrail, 1);
    EXPECT_FALSE(Shown(ui().goPopupUnlockTrail));
    EXPECT_TRUE(Shown(ui().goPopupSkinProgress)) << "then the skin progress";
}

TEST_F(TrailOfferTest, DecliningTheLentTrailGoesOnWithoutUnlockingIt) {
    UserData::use_video_item_trail = false;
    engine::GameObject* pickup = LoadCatLevelWithPickup();
    MoveCatTo(pickup);
    ui().ShowPopupWin();
    RunFor(4.5);  // the "no, thanks" control shows after its countdown
    Tap("PopupUnlockTrail/BtnNoThanks");
    EXPECT_TRUE(Rewarded().empty());
    EXPECT_FALSE(ButtonItem::IsUnlocked(1, ItemType::trail));
    EXPECT_FALSE(Shown(ui().goPopupUnlockTrail));
    EXPECT_TRUE(Shown(ui().goPopupSkinProgress));
}

TEST_F(TrailOfferTest, WithVideoTheTimerFillsThenTheRewardGivesTheTrailForGood) {
    engine::GameObject* pickup = LoadCatLevelWithPickup();
    EXPECT_TRUE(Offer(pickup).iconAds->activeSelf()) << "the video badge";
    MoveCatTo(pickup);
    EXPECT_TRUE(OfferTimerShown(pickup));
    EXPECT_FALSE(Offer(pickup).iconAds->activeSelf());
    RunFor(0.4);  // half of time_show_load_item_trail (1 s)
    EXPECT_NEAR(OfferFill(pickup), 0.5f, 0.05f);
    EXPECT_TRUE(Rewarded().empty());
    EXPECT_FALSE(Cat().isTrailAte);

    // The fill near 0.5 after a 0.4 s run means that about 0.1 s had already passed while the cat
    // was moved. Another 0.55 s brings the timer to about 1.05 s, just past its 1 s end, where the
    // video is requested.
    RunFor(0.55);
    EXPECT_EQ(Rewarded(), Names{"star_trail"});
    EXPECT_EQ(engine::PlayerPrefs::GetInt("trailitem_unlock1", 0), 1);
    EXPECT_EQ(UserData::selectedTrail, 1);
    ExpectWearing("TrailWhite");
    // isTrailAte marks a lent trail. Staying false here, it keeps the win from offering a trail
    // the player already owns.
    EXPECT_FALSE(Cat().isTrailAte) << "bought: no trail popup after the win";

    ui().ShowPopupWin();
    EXPECT_FALSE(Shown(ui().goPopupUnlockTrail));
    EXPECT_TRUE(Shown(ui().goPopupSkinProgress));
}

TEST_F(TrailOfferTest, LeavingThePickupOrMissingTheRewardGivesNothing) {
    struct Case {
        const char* name;
        bool leave;
        bool rewardEarned;
        size_t requests;
    };
    // The first case keeps rewardEarned true, so that only leaving early can explain the missing
    // trail, and no video may be requested. In the second the timer runs out and one video is
    // requested, but it brings no reward.
    for (const Case& c : {Case{"left before the timer ended", true, true, 0},
                          Case{"the video was not finished", false, false, 1}}) {
        SCOPED_TRACE(c.name);
        ads->requests.clear();
        ads->rewardEarned = c.rewardEarned;
        engine::GameObject* pickup = LoadCatLevelWithPickup();
        MoveCatTo(pickup);
        RunFor(0.3);
        if (c.leave) {
            MoveCatAway();
            EXPECT_FALSE(OfferTimerShown(pickup));
            EXPECT_EQ(OfferFill(pickup), 0.0f);
        }
        // Well past the 1 s timer, which shows that leaving cancelled it rather than just hid it,
        // and gives the other case time to request its video.
        RunFor(2.0);
        EXPECT_EQ(Rewarded().size(), c.requests);
        EXPECT_FALSE(ButtonItem::IsUnlocked(1, ItemType::trail));
        EXPECT_EQ(Cat().speed, 150.0f);
        EXPECT_TRUE(pickup->activeInHierarchy()) << "the pickup stays";
    }
}

TEST_F(TrailOfferTest, TheOffersStartOverAfterTheLastTrail) {
    struct Case {
        int tryOut;
        int lastShowedAfter;
    };
    // After trail 3 the value 3 is stored and the next search begins at 4. After trail 6 a stored
    // 6 would leave nothing to find, so 0 is stored and the search begins at 1 again.
    for (const Case& c : {Case{3, 3}, Case{6, 0}}) {
        SCOPED_TRACE(testing::Message() << "trail " << c.tryOut);
        UserData::use_video_item_trail = false;
        LoadCatLevelWithPickup();
        // Set after the load, because the pickup chooses its own trail there. The try-out is then
        // started directly, without moving the cat to the pickup.
        ui().trailTryOutId = c.tryOut;
        Cat().OnEnableTryTrailSpeed();
        ui().ShowPopupWin();
        EXPECT_TRUE(Shown(ui().goPopupUnlockTrail));
        EXPECT_EQ(UserData::lastShowedTrailId, c.lastShowedAfter);
    }
}

}  // namespace
}  // namespace skintest
