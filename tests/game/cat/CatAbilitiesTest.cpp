// The cat's abilities: the hiding box under the first finger, a shot while hidden, tank mode and
// its shooting rhythm, and the trail boosts.

#include <gtest/gtest.h>

#include "CatFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/LayerMask.h"
#include "game/cat/CatController.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceController.h"
#include "game/skins/ButtonItem.h"
#include "game/startup/UserData.h"

namespace cattest {
namespace {

using game::PoliceController;

// The accessors follow the child order of the Cat prefab: child 0 is the visible model, child 2
// the box, and the box's own first child carries its animator. Reordering the prefab breaks them.
class CatHidingBoxTest : public CatFixture {
protected:
    // SetUp runs after the fixture's constructor, so the cat already exists and has lived through
    // one frame.
    void SetUp() override { movement->isUseHiding = true; }
    engine::GameObject* model() { return Child({0}); }
    engine::GameObject* box() { return Child({2}); }
    engine::Animator* boxAnimator() { return Child({2, 0})->GetComponent<engine::Animator>(); }
    // Press and release get a frame each; in a single frame the press could go unnoticed. One
    // frame has already passed since the release when this returns.
    void Lift() {
        FingerDown();
        Step();
        FingerUp();
        Step();
    }
};

TEST_F(CatHidingBoxTest, TheCatIsCatchableOnlyWhileTheFingerIsDown) {
    FingerDown();
    Step();
    EXPECT_TRUE(PoliceController::availableToCatch);
    EXPECT_TRUE(model()->activeSelf());
    EXPECT_FALSE(box()->activeSelf());

    FingerUp();
    Step();
    EXPECT_FALSE(PoliceController::availableToCatch);
    EXPECT_TRUE(box()->activeSelf());
    EXPECT_TRUE(boxAnimator()->IsInState("Raise")) << "HiddenToIdle raises the box over the cat";
    EXPECT_TRUE(model()->activeSelf()) << "the cat disappears into the box a moment later";

    // The two checks at about 0.25 s and 0.35 s enclose the moment of disappearance, so a changed
    // delay fails on one side or the other.
    RunFor(0.25);
    EXPECT_TRUE(model()->activeSelf());
    RunFor(0.1);  // 0.35 s after the finger lifted
    EXPECT_FALSE(model()->activeSelf());
    EXPECT_TRUE(boxAnimator()->IsInState("Idle"));
}

TEST_F(CatHidingBoxTest, TouchingAgainWithinTheDelayKeepsTheCatOutOfTheBox) {
    Lift();
    // Still before the cat would vanish, so the hiding is pending when the finger returns.
    RunFor(0.15);
    FingerDown();
    Step();
    EXPECT_TRUE(PoliceController::availableToCatch);
    EXPECT_FALSE(box()->activeSelf());

    // Runs well past the original deadline, to show that the pending hiding was cancelled and not
    // just late.
    RunFor(0.5);
    EXPECT_TRUE(model()->activeSelf());
}

// Clears the flag that SetUp has set. The cat stays catchable because the fixture starts it that
// way.
TEST_F(CatHidingBoxTest, WithoutTheBoxTouchesChangeNothing) {
    movement->isUseHiding = false;
    Lift();
    RunFor(0.5);
    EXPECT_TRUE(PoliceController::availableToCatch);
    EXPECT_TRUE(model()->activeSelf());
    EXPECT_FALSE(box()->activeSelf());
}

TEST_F(CatHidingBoxTest, AShotWhileHiddenBringsTheCatBackIntoViewFirst) {
    Lift();
    RunFor(0.4);
    // Without this guard the check below that the model is visible would pass even if the cat had
    // not been hidden.
    ASSERT_FALSE(model()->activeSelf());
    // Moves the cat off its layer by hand, so finding it on "Cat" afterwards proves that the hit
    // restores the layer.
    cat->SetLayer(engine::LayerMask::NameToLayer("Default"));

    movement->OnHitByBullet();
    EXPECT_TRUE(model()->activeSelf());
    EXPECT_FALSE(box()->activeSelf());
    EXPECT_EQ(cat->layer(), engine::LayerMask::NameToLayer("Cat"));
    EXPECT_TRUE(CatAnimator()->IsInState("HitByBullet"));
    EXPECT_TRUE(movement->IsCatched());
}

// Shots are observed from outside, through the tank's animator state, so the tests measure the
// rhythm the player sees.
class CatTankTest : public CatFixture {
protected:
    engine::GameObject* tank() { return Child({3}); }
    engine::GameObject* cannon() { return Child({4}); }
    engine::Animator* tankAnimator() { return tank()->GetComponent<engine::Animator>(); }

    // Runs `seconds` of frames and returns the game times (since now) at which the tank started a
    // "Shoot", to within a frame.
    std::vector<double> ShotTimes(double seconds) {
        std::vector<double> shots;
        const double start = engine::Time::timeAsDouble();
        // A shot already running at the start is not counted as a new one.
        bool shooting = tankAnimator()->IsInState("Shoot");
        // The small margin absorbs rounding in the summed frame times, which could otherwise add a
        // frame at the end.
        while (engine::Time::timeAsDouble() - start < seconds - 1e-9) {
            Step();
            const bool now = tankAnimator()->IsInState("Shoot");
            // Counts the change into "Shoot", not the frames spent in it. Two shots are told apart
            // only if some frame between them is outside that state.
            if (now && !shooting) shots.push_back(engine::Time::timeAsDouble() - start);
            shooting = now;
        }
        return shots;
    }
    static void ExpectTimes(const std::vector<double>& actual, const std::vector<double>& expected) {
        // Stops here on a differing count, so the loop below cannot index past the end of
        // `expected`.
        ASSERT_EQ(actual.size(), expected.size());
        for (size_t i = 0; i < actual.size(); ++i)
            EXPECT_NEAR(actual[i], expected[i], 0.02) << "shot " << i;
    }
};

TEST_F(CatTankTest, TankModeSwapsTheBodyAndShootsAfterOneAndAHalfSecondsThenEveryHalfSecond) {
    movement->EnableTank();
    EXPECT_TRUE(tank()->activeSelf());
    EXPECT_TRUE(cannon()->activeSelf());
    EXPECT_FALSE(Child({0, 0})->activeSelf()) << "the cat's body";
    EXPECT_FALSE(Child({0, 1})->activeSelf()) << "the skin listed in objSkins";
    EXPECT_EQ(controller->catAnimator.Get(), tankAnimator());

    // The window ends at 3.1 s so that the shot due at 3.0 falls inside it despite frame rounding,
    // while the next one at 3.5 stays out.
    ExpectTimes(ShotTimes(3.1), {1.5, 2.0, 2.5, 3.0});
}

TEST_F(CatTankTest, CaughtInTankModeTheShootingStopsAndEveryLiveShellIsDestroyed) {
    movement->EnableTank();
    Child({1})->SetActive(true);  // the trail, shown by a boost earlier
    ExpectTimes(ShotTimes(1.6), {1.5});
    // Extra shells are made by hand so that several are alive at once, and an object with another
    // tag is added to show that the cleanup goes by tag.
    for (int i = 0; i < 3; ++i)
        engine::GameObject::Create("Shell")->SetTag("CatBullet");
    engine::GameObject::Create("GuardBullet")->SetTag("Untagged");

    movement->OnCatched();
    EXPECT_FALSE(Child({1})->activeSelf());
    EXPECT_FALSE(cannon()->activeSelf());
    // The shells are looked for a frame later, so they need not vanish inside OnCatched itself.
    Step();
    EXPECT_EQ(CountTagged("CatBullet"), 0u);
    EXPECT_NE(engine::GameObject::Find("GuardBullet"), nullptr);
    EXPECT_TRUE(ShotTimes(2.0).empty());
}

// Control is taken 1.0 s in, before the first shot at 1.5 s, and that moment passes in silence.
// Control then returns twice, 0.2 s apart. The expected 0.5 and 1.0 are measured from the second
// return; a rhythm left running from the first would add shots near 0.3 and 0.8.
TEST_F(CatTankTest, ControlTakenAndGivenBackStopsThenRestartsOneShootingRhythm) {
    movement->EnableTank();
    RunFor(1.0);
    movement->DisableController();  // a portal starts
    EXPECT_TRUE(ShotTimes(1.0).empty());

    movement->SetAllowToControl(true);
    RunFor(0.2);
    movement->SetAllowToControl(true);  // a second gadget gives control back too
    ExpectTimes(ShotTimes(1.3), {0.5, 1.0});
}

// A `trailTryOutId` of -1 means that no trail is on offer.
struct TrailCase {
    const char* name;
    int trailTryOutId;
    bool byVideo;
    bool boosted;
    // Bought by video: unlocked and selected for good, and no trail popup after the win (the
    // level UI clears isTrailAte again).
    bool unlocked;
};

class CatTrailBoostTest : public CatFixture, public ::testing::WithParamInterface<TrailCase> {};

TEST_P(CatTrailBoostTest, TheBoostNeedsAnOfferedTrail) {
    const TrailCase& c = GetParam();
    ui->trailTryOutId = c.trailTryOutId;
    // Opened by hand, so that the purchase closing it can be told from a popup that was shut all
    // along.
    popupUnlockTrail->SetActive(true);

    if (c.byVideo) {
        movement->OnEnableVideoTrailSpeed();
    } else {
        movement->OnEnableTryTrailSpeed();
    }
    EXPECT_EQ(movement->speed, c.boosted ? game::CatMovement::powerSpeed : 150.0f);
    // The flag marks a trial: OfferTry boosts and sets it, while OfferVideo boosts, unlocks trail
    // 2 for good and leaves it false.
    EXPECT_EQ(movement->isTrailAte, c.boosted && !c.unlocked);
    EXPECT_EQ(Child({1})->activeSelf(), c.boosted) << "the trail";
    EXPECT_EQ(!popupUnlockTrail->activeSelf(), c.unlocked) << "ManagerUI::UnlockTryTrail closes the offer";
    // The id 2 matches the offer in the last two cases; in the first two it checks that nothing
    // was unlocked.
    EXPECT_EQ(game::ButtonItem::IsUnlocked(2, game::ItemType::trail), c.unlocked);
    EXPECT_EQ(game::UserData::selectedTrail == 2, c.unlocked);
}

INSTANTIATE_TEST_SUITE_P(Offers, CatTrailBoostTest,
                         ::testing::Values(TrailCase{"NoOfferVideo", -1, true, false, false},
                                           TrailCase{"NoOfferTry", -1, false, false, false},
                                           TrailCase{"OfferVideo", 2, true, true, true},
                                           TrailCase{"OfferTry", 2, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cattest
