// How a lost level unfolds for the cat: caught by a guard, shot, electrocuted, with the timings of
// the animations, the sound, the vibration, the hidden cat and the lose popup; and a cat that has
// already won ignoring shots and traps.

#include <gtest/gtest.h>

#include "CatFixture.h"
#include "engine/anim/Animator.h"
#include "game/cat/CatController.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/settings/Vibration.h"

namespace cattest {
namespace {

using game::ManagerUI;

using CatLoseTest = CatFixture;

// No guard is present, so the test plays its part by calling OnCatched and later
// OnCatchedCatAnimation, the event of the guard's clip. Losing control is immediate; the
// animation, the sound and the lost level wait for that event.
TEST_F(CatLoseTest, CaughtByAGuardTheCatPlaysCatchedThenVanishesWithAVibration) {
    // Gets the cat moving first, so that a MoveSpeed of zero later on means it was stopped.
    Stick({1, 0});
    RunFor(0.2);
    movement->OnCatched();
    EXPECT_FALSE(movement->allowControl) << "control goes at once";
    EXPECT_TRUE(movement->IsCatched());

    RunFor(0.5);  // the guard turns and plays its catch clip
    movement->OnCatchedCatAnimation();
    EXPECT_EQ(CatAnimator()->GetFloat("MoveSpeed"), 0.0f);

    // Checks at 0.08 s and 0.12 s after the event enclose the delay before "Catched" starts, about
    // 0.1 s.
    RunFor(0.08);
    EXPECT_FALSE(CatAnimator()->IsInState("Catched"));
    EXPECT_FALSE(ManagerUI::isLose);
    EXPECT_TRUE(SoundsPlayed().empty());

    RunFor(0.04);  // 0.12 s after the clip's event
    EXPECT_TRUE(CatAnimator()->IsInState("Catched"));
    EXPECT_TRUE(ManagerUI::isLose);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{1});
    EXPECT_TRUE(cat->activeSelf());
    EXPECT_TRUE(Vibrations().empty());

    // The cat must still be there at 0.27 s and be gone at 0.34 s, which fits 0.1 s plus the 0.2 s
    // that follow.
    RunFor(0.15);  // 0.27 s
    EXPECT_TRUE(cat->activeSelf());

    RunFor(0.07);  // 0.34 s: 0.2 s after "Catched"
    EXPECT_FALSE(cat->activeSelf());
    EXPECT_EQ(Vibrations(), std::vector<long>{80});
    EXPECT_FALSE(popupLose->activeSelf()) << "the guard, not the cat, opens the lose popup";
}

// Both calls come without a pause, and 0.5 s is enough for the whole sequence. The cat must vanish
// as usual, so the switch silences the vibration and nothing else.
TEST_F(CatLoseTest, WithVibrationOffBeingCaughtDoesNotVibrate) {
    game::Vibration::vibrateOn = false;
    movement->OnCatched();
    movement->OnCatchedCatAnimation();
    RunFor(0.5);
    EXPECT_FALSE(cat->activeSelf());
    EXPECT_TRUE(Vibrations().empty());
}

// Unlike a catch, a shot marks the level as lost and vibrates within the call itself, so these
// checks come before any frame has run.
TEST_F(CatLoseTest, ShotTheCatPlaysTheHitAtOnceThenDiesAndTheLosePopupOpens) {
    movement->OnHitByBullet();
    EXPECT_TRUE(movement->IsCatched());
    EXPECT_FALSE(movement->allowControl);
    EXPECT_TRUE(ManagerUI::isLose);
    EXPECT_TRUE(CatAnimator()->IsInState("HitByBullet"));
    EXPECT_EQ(Vibrations(), std::vector<long>{80});

    // Looking at 0.45 s and again at 0.55 s encloses the change to "Dead".
    RunFor(0.45);
    EXPECT_TRUE(CatAnimator()->IsInState("HitByBullet"));
    RunFor(0.1);
    EXPECT_TRUE(CatAnimator()->IsInState("Dead")) << "isDead fires 0.5 s after the hit";

    // The popup is due about 1 s after the hit: closed at 0.95 s, open at 1.05 s.
    RunFor(0.4);  // 0.95 s
    EXPECT_FALSE(popupLose->activeSelf());
    RunFor(0.1);
    EXPECT_TRUE(popupLose->activeSelf());
    EXPECT_TRUE(cat->activeSelf()) << "a shot cat stays where it fell";
}

TEST_F(CatLoseTest, ElectrocutedTheCatShowsTheEffectThenDiesAndTheLosePopupOpens) {
    engine::GameObject* effect = Child({0, 2});
    // The effect must start out hidden, or finding it active after the shock would prove nothing.
    ASSERT_FALSE(effect->activeSelf());

    controller->PlayAnimationElectrized();
    EXPECT_TRUE(ManagerUI::isLose);
    EXPECT_TRUE(movement->IsCatched());
    EXPECT_FALSE(movement->allowControl);
    EXPECT_TRUE(CatAnimator()->IsInState("Electrized"));
    EXPECT_TRUE(effect->activeSelf());
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{4});
    EXPECT_EQ(Vibrations(), std::vector<long>{80});

    // The same timing as for a shot: dead by 0.55 s, popup between 0.95 s and 1.05 s.
    RunFor(0.55);
    EXPECT_TRUE(CatAnimator()->IsInState("Dead"));
    RunFor(0.4);  // 0.95 s
    EXPECT_FALSE(popupLose->activeSelf());
    RunFor(0.1);
    EXPECT_TRUE(popupLose->activeSelf());
}

struct FinishedCase {
    const char* name;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // The cat is passed in, since the cases are created before any fixture exists.
    void (*finish)(game::CatMovement&, game::CatController&);
};

class CatFinishedThenTrapTest : public CatFixture, public ::testing::WithParamInterface<FinishedCase> {};

// The histories are copied once the first ending is over and compared after the trap. As they hold
// everything since the start, a single further sound or vibration would make them differ.
TEST_P(CatFinishedThenTrapTest, ATrapTouchedAfterTheEndRunsNoSecondLoseSequence) {
    GetParam().finish(*movement, *controller);
    RunFor(3);  // the first ending has played out, lose popup and all
    const std::vector<int> sounds = SoundsPlayed();
    const std::vector<long> vibrations = Vibrations();

    controller->PlayAnimationElectrized();
    RunFor(3);
    EXPECT_EQ(SoundsPlayed(), sounds) << "no electrocution sound and no second lose popup";
    EXPECT_EQ(Vibrations(), vibrations);
}

// "Caught" calls OnCatched without the clip event that normally follows, so being caught must be
// enough by itself to block the trap.
INSTANTIATE_TEST_SUITE_P(
    Endings, CatFinishedThenTrapTest,
    ::testing::Values(
        FinishedCase{"Caught", [](game::CatMovement& m, game::CatController&) { m.OnCatched(); }},
        FinishedCase{"Shot", [](game::CatMovement& m, game::CatController&) { m.OnHitByBullet(); }},
        FinishedCase{"Electrocuted",
                     [](game::CatMovement&, game::CatController& c) { c.PlayAnimationElectrized(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Both hazards would lose the level inside the call if the cat had not won, as the tests above
// show.
struct HazardCase {
    const char* name;
    void (*strike)(game::CatMovement&, game::CatController&);
};

class CatAfterWinTest : public CatFixture, public ::testing::WithParamInterface<HazardCase> {};

TEST_P(CatAfterWinTest, AWonCatIgnoresTheHazard) {
    // The win is set directly on the level UI, before the strike, so no level has to be played to
    // its end.
    ManagerUI::isWin = true;
    GetParam().strike(*movement, *controller);
    // Longer than the second or so after which a lose popup would open, so a delayed ending would
    // also be noticed.
    RunFor(1.5);
    EXPECT_FALSE(ManagerUI::isLose);
    EXPECT_FALSE(movement->IsCatched());
    EXPECT_TRUE(movement->allowControl);
    EXPECT_TRUE(CatAnimator()->IsInState("Idle"));
    EXPECT_TRUE(Vibrations().empty());
    EXPECT_TRUE(SoundsPlayed().empty());
    EXPECT_FALSE(popupLose->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Hazards, CatAfterWinTest,
                         ::testing::Values(HazardCase{"Bullet",
                                                      [](game::CatMovement& m, game::CatController&) {
                                                          m.OnHitByBullet();
                                                      }},
                                           HazardCase{"ElectricTrap",
                                                      [](game::CatMovement&, game::CatController& c) {
                                                          c.PlayAnimationElectrized();
                                                      }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cattest
