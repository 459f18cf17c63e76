// Catching: the checks in their order, the catch itself (cat stopped at once, the turns stopped at
// once and the walk when the turn to the cat begins, "state" 2 when that turn ends, the capsule
// off, the lose popup 2 s later), the catch clip's events, and guards that share a search cycle.
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>
#include <functional>
#include <vector>

#include "PoliceFixture.h"
#include "engine/physics/BoxCollider.h"
#include "game/cat/CatMovement.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceAnimationCallback.h"

namespace policetest {
namespace {

using engine::Vector3;
using game::CatMovement;
using game::PoliceActionType;
using game::PoliceController;
using game::PoliceMoveType;

class PoliceCatchTest : public PoliceFixture {
protected:
    // A guard standing at the origin facing +Z (cone 90 degrees, radius 5).
    PoliceController* StandingGuard(const Vector3& at = {}) {
        PoliceController* guard =
            Guard(PoliceActionType::move, PoliceMoveType::yoyo, {at, at + Vector3(0, 0, 5)}, at);
        guard->moveSpeed = 0;
        return guard;
    }
    // Runs until the guard has caught the cat; the game time then.
    double RunUntilCaught(const PoliceController& guard, double limit = 3) {
        RunUntil([&] { return guard.isCatched; }, limit);
        return engine::Time::time();
    }
};

TEST_F(PoliceCatchTest, CatchChainStopsTheCatThenTheGuardAndOpensThePopupTwoSecondsLater) {
    // Walking away from the cat's corner along +Z, the cat waiting ahead and to the right.
    PoliceController* guard = Guard(PoliceActionType::move, PoliceMoveType::yoyo, {{0, 0, 0}, {0, 0, 20}});
    guard->moveSpeed = 2;
    guard->rotateDelay = 0;
    CatMovement* cat = Cat({1.5f, 0.3f, 6});
    const double caught = RunUntilCaught(*guard, 5);
    ASSERT_TRUE(guard->isCatched);
    EXPECT_TRUE(cat->isCatched);
    EXPECT_FALSE(cat->allowControl) << "the cat loses control in the catching frame";
    EXPECT_FALSE(CapsuleEnabled(*guard));
    EXPECT_FALSE(popupLose->activeSelf());

    // The walk goes on for 0.15 s, then stops when the turn to the cat begins.
    const float zAtCatch = guard->transform()->position().z;
    Run(0.1);
    EXPECT_GT(guard->transform()->position().z, zAtCatch + 0.1f);
    EXPECT_EQ(State(*guard), 1);
    Run(0.1);
    const float zStopped = guard->transform()->position().z;
    Run(0.5);
    EXPECT_NEAR(guard->transform()->position().z, zStopped, 1e-4);

    // The 0.2 s turn ends 0.35 s after the catch facing the cat at the guard's own height.
    RunUntil([&] { return State(*guard) == 2; }, 1);
    const Vector3 at = guard->transform()->position();
    const Vector3 expected =
        Vector3(cat->transform()->position().x - at.x, 0, cat->transform()->position().z - at.z).normalized();
    EXPECT_NEAR(Vector3::Distance(guard->transform()->forward(), expected), 0, 5e-3);

    RunUntil([&] { return popupLose->activeSelf(); }, 3);
    EXPECT_NEAR(engine::Time::time() - caught, 2.0, 0.02);
}

TEST_F(PoliceCatchTest, AWaypointReachedBeforeTheTurnToTheCatEndsTheWalkThere) {
    // Walking +Z to the point at z = 4 with no pauses; the cat ahead becomes catchable when the guard
    // is 0.05 s short of that point, so the leg ends inside the 0.15 s before the turn to the cat.
    PoliceController* guard = Guard(PoliceActionType::move, PoliceMoveType::yoyo, {{0, 0, 0}, {0, 0, 4}});
    guard->moveSpeed = 2;
    guard->moveDelay = 0;
    guard->rotateDelay = 0;
    CatMovement* cat = Cat({1, 0.3f, 6});
    PoliceController::availableToCatch = false;
    RunUntil([&] { return guard->rb && guard->rb->position().z > 3.9f; }, 5);
    PoliceController::availableToCatch = true;
    guard->OnCatchCat();
    ASSERT_TRUE(guard->isCatched);
    auto* callback = guard->animator->GetComponent<game::PoliceAnimationCallback>();
    ASSERT_NE(callback, nullptr);

    Run(1.2);
    EXPECT_NEAR(guard->transform()->position().z, 4, 0.01) << "the caught guard walks no further leg";
    EXPECT_EQ(State(*guard), 2) << "the catch clip plays on";
    EXPECT_TRUE(Shown(callback->goCatCatched)) << "and reaches the cat";
    const Vector3 toCat = cat->transform()->position() - guard->transform()->position();
    EXPECT_NEAR(Vector3::Distance(guard->transform()->forward(), Vector3(toCat.x, 0, toCat.z).normalized()),
                0, 5e-3)
        << "still facing the cat";
}

TEST_F(PoliceCatchTest, TheTurnToTheCatTakesPointTwoSecondsAfterPointFifteen) {
    PoliceController* guard = StandingGuard();
    Cat({-1.5f, 0.3f, 3});
    const double caught = RunUntilCaught(*guard);
    ASSERT_TRUE(guard->isCatched);
    const float yawAtCatch = Yaw(*guard);
    Run(0.12);
    EXPECT_NEAR(Yaw(*guard), yawAtCatch, 1e-3) << "no turn during the first 0.15 s";
    RunUntil([&] { return State(*guard) == 2; }, 1);
    EXPECT_NEAR(engine::Time::time() - caught, 0.35, 0.02);
    EXPECT_NEAR(std::fmod(Yaw(*guard) + 360.0f, 360.0f), 360.0f + std::atan2(-1.5f, 3.0f) * 57.29578f, 0.5f);
}

TEST_F(PoliceCatchTest, TurningGuardStopsTurningAtTheCatch) {
    PoliceController* guard = Guard(PoliceActionType::lookAround, PoliceMoveType::incremental, {});
    guard->rotateDuration = 8;  // 45 degrees a second
    Cat({0, 0.3f, 3});          // straight ahead at the start
    RunUntilCaught(*guard);
    ASSERT_TRUE(guard->isCatched);
    const float yaw = Yaw(*guard);
    Run(0.12);
    EXPECT_NEAR(Yaw(*guard), yaw, 1e-3);
}

// One reason not to catch; the guard sees the cat in every case but the sight cases.
struct NoCatchCase {
    const char* what;
    std::function<void(PoliceController&, CatMovement&)> arrange;
};

void PrintTo(const NoCatchCase& c, std::ostream* os) {
    *os << c.what;
}
class PoliceNoCatchTest : public PoliceCatchTest, public ::testing::WithParamInterface<NoCatchCase> {};

TEST_P(PoliceNoCatchTest, LeavesTheCatAlone) {
    const NoCatchCase& c = GetParam();
    PoliceController* guard = StandingGuard();
    CatMovement* cat = Cat({0.5f, 0.3f, 3});
    c.arrange(*guard, *cat);
    const bool catCaughtBefore = cat->isCatched;
    Run(1.5);
    EXPECT_EQ(cat->isCatched, catCaughtBefore) << c.what;
    EXPECT_TRUE(cat->allowControl) << c.what;
    EXPECT_TRUE(CapsuleEnabled(*guard)) << c.what;
    EXPECT_FALSE(guard->IsInvoking(&PoliceController::OnLose)) << c.what;
    Run(2.5);
    EXPECT_FALSE(popupLose->activeSelf()) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, PoliceNoCatchTest,
    ::testing::Values(NoCatchCase{"this guard has caught the cat already",
                                  [](PoliceController& g, CatMovement&) { g.isCatched = true; }},
                      NoCatchCase{"the level is won",
                                  [](PoliceController&, CatMovement&) { game::ManagerUI::isWin = true; }},
                      NoCatchCase{"catching is off (the cat hides)",
                                  [](PoliceController&, CatMovement&) {
                                      PoliceController::availableToCatch = false;
                                  }},
                      NoCatchCase{"the cat is caught already",
                                  [](PoliceController&, CatMovement& c) { c.isCatched = true; }},
                      NoCatchCase{"the cat is behind the guard",
                                  [](PoliceController&, CatMovement& c) {
                                      c.transform()->SetPosition({0.5f, 0.3f, -3});
                                  }},
                      NoCatchCase{"the cat is out of range", [](PoliceController&, CatMovement& c) {
                                      c.transform()->SetPosition({0.5f, 0.3f, 5.6f});
                                  }}));

TEST_F(PoliceCatchTest, WallBetweenGuardAndCatHidesIt) {
    PoliceController* guard = StandingGuard();
    CatMovement* cat = Cat({0, 0.3f, 4});
    engine::GameObject* wall = Wall({0, 1, 2}, {3, 2, 0.2f});
    Run(1);
    EXPECT_FALSE(guard->isCatched);
    engine::Object::Destroy(wall);
    Run(0.3);
    EXPECT_TRUE(guard->isCatched);
    EXPECT_TRUE(cat->isCatched);
}

TEST_F(PoliceCatchTest, GuardThatStandsStillStillCatches) {
    PoliceController* guard = StandingGuard({3, 0, 3});
    CatMovement* cat = Cat({3, 0.3f, 5});
    RunUntilCaught(*guard);
    EXPECT_TRUE(guard->isCatched);
    EXPECT_TRUE(cat->isCatched);
    RunUntil([&] { return popupLose->activeSelf(); }, 3);
    EXPECT_TRUE(popupLose->activeSelf());
}

TEST_F(PoliceCatchTest, TwoGuardsInOneSearchCycleOnlyTheFirstCatches) {
    // Both eyes start in the same frame, so both searches come in the same frame.
    PoliceController* first = StandingGuard({-1, 0, 0});
    PoliceController* second = StandingGuard({1, 0, 0});
    CatMovement* cat = Cat({0, 0.3f, 3});
    RunUntil([&] { return first->isCatched || second->isCatched; });
    EXPECT_TRUE(cat->isCatched);
    EXPECT_NE(first->isCatched, second->isCatched) << "exactly one guard catches";
    PoliceController* catcher = first->isCatched ? first : second;
    PoliceController* other = first->isCatched ? second : first;
    EXPECT_EQ(catcher, first) << "the guard whose search runs first catches";
    EXPECT_TRUE(CapsuleEnabled(*other));
    EXPECT_FALSE(other->IsInvoking(&PoliceController::OnLose));
    Run(1);
    EXPECT_EQ(State(*other), 0);
}

TEST_F(PoliceCatchTest, CatchClipShowsTheHeldCatThenEnablesTheWallCheck) {
    PoliceController* guard = StandingGuard();
    Cat({0, 0.3f, 3});
    const double caught = RunUntilCaught(*guard);
    auto* callback = guard->animator->GetComponent<game::PoliceAnimationCallback>();
    ASSERT_NE(callback, nullptr);
    EXPECT_FALSE(Shown(callback->goCatCatched));
    EXPECT_TRUE(Shown(callback->shadow));
    EXPECT_FALSE(callback->boxColliderWallCheck->enabled());

    // The catch clip starts when the turn ends (0.35 s); its events come 0.4 s and 1 s into it.
    RunUntil([&] { return Shown(callback->goCatCatched); }, 2);
    EXPECT_NEAR(engine::Time::time() - caught, 0.75, 0.04);
    EXPECT_TRUE(Shown(callback->shadow));
    RunUntil([&] { return callback->boxColliderWallCheck->enabled(); }, 2);
    EXPECT_NEAR(engine::Time::time() - caught, 1.35, 0.04);
    EXPECT_FALSE(Shown(callback->shadow));
}

}  // namespace
}  // namespace policetest
