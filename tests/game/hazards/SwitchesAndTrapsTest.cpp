// Floor switches (the electric traps' and the laser walls' buttons), the electric trap itself, the
// tank pickup and the food power's lockers, through real trigger contacts.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "game/cat/CatMovement.h"
#include "game/gadgets/GadgetFixture.h"
#include "game/hazards/BreakableWallLocker.h"
#include "game/hazards/BulletController.h"
#include "game/hazards/ElectricItem.h"
#include "game/hazards/LaserButtonCollider.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceController.h"

namespace gadgettest {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

// The two kinds of floor switch share their rule; each case names its prefab and how to reach the
// indicator and the list it drives.
struct SwitchCase {
    const char* prefab;
    GameObject* (*indicator)(GameObject*);
    std::vector<Ref<GameObject>>* (*followers)(GameObject*);
};
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.prefab;
}

class FloorSwitchTest : public GadgetFixture, public ::testing::WithParamInterface<SwitchCase> {
protected:
    FloorSwitchTest() { PlaceCat({0, 0, -5}); }
    // Steps the stand-in off the switch and back on, and reports the indicator afterwards.
    void Visit(GameObject* who) {
        who->transform()->SetPosition({0, 0.3f, 0});
        RunFor(0.1);
        who->transform()->SetPosition({0, 0.3f, -5});
        RunFor(0.1);
    }
};

TEST_P(FloorSwitchTest, EveryEntryOfTheCatOrAGuardFlipsItAndItsListFollows) {
    const SwitchCase& c = GetParam();
    PlaceCat({0, 0, -8});
    GameObject* button = Spawn(c.prefab, {0, 0, 0});
    GameObject* indicator = c.indicator(button);
    GameObject* first = GameObject::Create("Target1");
    GameObject* second = GameObject::Create("Target2");
    second->SetActive(false);  // out of step with the switch: it follows from the first press on
    *c.followers(button) = {first, nullptr, second};
    ASSERT_TRUE(indicator->activeSelf()) << "the switch starts on";

    GameObject* stranger = Body("Untagged", {0, 0.3f, -5});
    Visit(stranger);
    EXPECT_TRUE(indicator->activeSelf()) << "only the cat and guards press it";
    EXPECT_TRUE(first->activeSelf());

    GameObject* guard = Body("Police", {0, 0.3f, -5});
    Visit(guard);
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());

    // The cat walks on: on again, both followers shown; stays on while it stands there.
    PlaceCat({0, 0, 0});
    RunFor(0.3);
    EXPECT_TRUE(indicator->activeSelf());
    EXPECT_TRUE(first->activeSelf());
    EXPECT_TRUE(second->activeSelf());
    // Off and back on: flipped again.
    PlaceCat({0, 0, -5});
    RunFor(0.1);
    PlaceCat({0, 0, 0});
    RunFor(0.1);
    EXPECT_FALSE(indicator->activeSelf());
    EXPECT_FALSE(second->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Switches, FloorSwitchTest,
    ::testing::Values(
        SwitchCase{"ElectricSwitch",
                   [](GameObject* b) { return b->GetComponent<game::ElectricItem>()->goOn.Get(); },
                   [](GameObject* b) { return &b->GetComponent<game::ElectricItem>()->listActiveElectrics; }},
        SwitchCase{
            "LaserButton",
            [](GameObject* b) { return b->GetComponent<game::LaserButtonCollider>()->goButtonOn.Get(); },
            [](GameObject* b) { return &b->GetComponent<game::LaserButtonCollider>()->goWallActives; }}),
    [](const auto& info) { return std::string(info.param.prefab); });

class TrapsTest : public GadgetFixture {};

TEST_F(TrapsTest, TheElectricTrapElectrocutesTheCatAndTheLosePopupFollowsASecondLater) {
    PlaceCat({0, 0, -5});
    Spawn("ElectricTrap", {0, 0, 0});
    Step();
    PlaceCat({0, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return game::ManagerUI::isLose; }, 0.2));
    EXPECT_TRUE(movement->isCatched);
    EXPECT_FALSE(movement->allowControl);
    EXPECT_TRUE(CatAnimator()->IsInState("Electrized"));
    EXPECT_TRUE(Child({0, 2})->activeSelf()) << "the electrocution effect";
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{4});
    const double shocked = Now();
    ASSERT_TRUE(RunUntil([&] { return popupLose->activeSelf(); }, 1.5));
    EXPECT_NEAR(Now() - shocked, 1.0, 2 * kFrame);
}

TEST_F(TrapsTest, AWonCatWalksOverTheTrapUnharmedAndAGuardIsPutOutOfAction) {
    game::ManagerUI::isWin = true;
    PlaceCat({0, 0, -5});
    Spawn("ElectricTrap", {0, 0, 0});
    Step();
    PlaceCat({0, 0, 0});
    RunFor(0.2);
    EXPECT_FALSE(game::ManagerUI::isLose);
    EXPECT_FALSE(movement->isCatched);

    auto* guard = Spawn("Police", {6, 0, 0})->GetComponent<game::PoliceController>();
    Spawn("ElectricTrap", {6, 0, 0});
    RunFor(0.1);
    EXPECT_EQ(guard->animator->GetInteger("state"), game::PoliceController::kStateElectrized);
    EXPECT_TRUE(guard->CompareTag("BulletCanPass"));
}

TEST_F(TrapsTest, TheTankPickupTurnsTheCatIntoATankWhoseShellsLeaveFromItsMuzzle) {
    PlaceCat({0, 0, -3});
    Ref<GameObject> pickup = Spawn("TankItem", {0, 0, 0});
    Step();
    PlaceCat({0, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return Child({3})->activeSelf(); }, 0.1)) << "the tank";
    const double taken = Now();
    Step();
    EXPECT_FALSE(pickup);
    EXPECT_EQ(SoundsPlayed(), std::vector<int>{3});

    // The first "Shoot" 1.5 s after the pickup; its event 0.1 s into the clip fires a shell from
    // Tank/BulletSpawner.
    ASSERT_TRUE(RunUntil([] { return !Named("TankBullet(Clone)").empty(); }, 2));
    EXPECT_NEAR(Now() - taken, 1.5 + 0.1, 2 * kFrame);
    GameObject* shell = Named("TankBullet(Clone)")[0];
    EXPECT_TRUE(shell->CompareTag("CatBullet"));
    const Vector3 muzzle = cat->transform()->Find("Tank/BulletSpawner")->position();
    EXPECT_LT(Vector3::Distance(shell->transform()->position(), muzzle), 8 * kFrame + 1e-3);
    EXPECT_FALSE(movement->isCatched) << "its own shell leaves the cat alone";
}

TEST_F(TrapsTest, FoodHidesEveryWallLockerAndSoDoesTheBulletsFoodPower) {
    PlaceCat({0, 0, -5});
    GameObject* locker1 = Spawn("WallLocker", {3, 0, 0});
    GameObject* locker2 = Spawn("WallLocker", {-3, 0, 0});
    Step();
    movement->OnEnableFoodPower();
    EXPECT_FALSE(locker1->activeSelf());
    EXPECT_FALSE(locker2->activeSelf());

    locker1->SetActive(true);
    Spawn("Bullet", {0, 0.7f, -10}, 180)->GetComponent<game::BulletController>()->OnEnableFoodPower();
    EXPECT_FALSE(locker1->activeSelf());
}

}  // namespace
}  // namespace gadgettest
