// A bullet's contacts, one step of its hit order at a time, with real physics contacts: the shipped
// "Bullet" and "TankBullet" prefabs flying at what the level puts in their way.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"
#include "game/cat/CatMovement.h"
#include "game/gadgets/GadgetFixture.h"
#include "game/hazards/BreakableWall.h"
#include "game/hazards/BulletController.h"
#include "game/hazards/BulletPortal.h"
#include "game/level/ManagerUI.h"
#include "game/police/PoliceController.h"

namespace gadgettest {
namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

class BulletTest : public GadgetFixture {
protected:
    // The cat waits far behind the firing point. Bullets fly toward +Z, so they meet it only in
    // tests that move it into their path.
    BulletTest() { PlaceCat({0, 0, -30}); }

    // A bullet at the height of a gun's muzzle, flying along +Z from z = `z`.
    Ref<GameObject> Fire(float x = 0, float z = 0, const std::string& prefab = "Bullet") {
        // Returned as a Ref, which turns false when the bullet is destroyed. The tests use that as
        // the sign that the flight has ended.
        return Spawn(prefab, {x, kHeight, z});
    }
    // Impact effects still showing (each fades after half a second).
    static int Impacts() { return static_cast<int>(Named("BulletImpact(Clone)").size()); }
    static constexpr float kHeight = 0.7f;
};

TEST_F(BulletTest, AWallEndsTheBulletWithItsImpactEffectWhereItHit) {
    Wall({0, 0.75f, 2}, {3, 1.5f, 0.5f});
    Ref<GameObject> bullet = Fire();
    ASSERT_TRUE(RunUntil([&] { return !bullet; }, 1));
    ASSERT_EQ(Impacts(), 1);
    const Vector3 at = Named("BulletImpact(Clone)")[0]->transform()->position();
    // The wall's centre at 2 less half its depth of 0.5 puts its face at 1.75. The bullet's centre
    // is 0.15 behind its front, so the effect belongs near 1.6.
    EXPECT_NEAR(at.z, 1.75f - 0.15f, 0.1f) << "the bullet's front met the wall's face";
    EXPECT_NEAR(at.y, kHeight, 1e-4);
}

TEST_F(BulletTest, OnceTheCatIsCaughtBulletsPassThroughEverything) {
    // Only the flag is set, without the rest of being caught, so the result depends on the
    // bullet's own check of it.
    movement->isCatched = true;
    Wall({0, 0.75f, 2}, {3, 1.5f, 0.5f});
    Ref<GameObject> bullet = Fire();
    RunFor(1.0);
    ASSERT_TRUE(bullet);
    // The wall ends at z 2.25, so a bullet beyond 3.5 has gone right through it.
    EXPECT_GT(bullet->transform()->position().z, 3.5f);
    EXPECT_EQ(Impacts(), 0);
}

TEST_F(BulletTest, ABodyTaggedBulletCanPassIsFlownThrough) {
    Body("BulletCanPass", {0, kHeight, 1.5f});
    Wall({0, 0.75f, 4}, {3, 1.5f, 0.5f});
    Ref<GameObject> bullet = Fire();
    // Long enough to get past the body at 1.5 but not to the wall, whose face is at 3.75. A bullet
    // that is still there must have ignored the body.
    RunFor(0.6);
    ASSERT_TRUE(bullet) << "past the body at z 1.5";
    EXPECT_TRUE(RunUntil([&] { return !bullet; }, 1)) << "and stopped by the wall";
    EXPECT_EQ(Impacts(), 1);
}

TEST_F(BulletTest, APortalSendsTheBulletOutOfItsExitTurnedAndBlindForATenthOfASecond) {
    GameObject* portal = Spawn("BulletPortal", {0, 0, 2});
    engine::Transform* exit = portal->GetComponent<game::BulletPortal>()->portalExitTarget.Get();
    exit->SetPositionAndRotation({5, kHeight, 0}, engine::Quaternion::Euler(0, 90, 0));
    // Right at the exit, touched as the bullet arrives: the blind bullet passes it.
    Wall({5.15f, 0.75f, 0}, {0.1f, 1.5f, 1});
    GameObject* farWall = Wall({8, 0.75f, 0}, {0.5f, 1.5f, 3});

    Ref<GameObject> bullet = Fire();
    auto* controller = bullet->GetComponent<game::BulletController>();
    // The flight to the portal stays at x 0 and the exit is at 5, so x above 4 marks the first
    // frame after the jump.
    ASSERT_TRUE(RunUntil([&] { return bullet->transform()->position().x > 4; }, 1));
    const double jumped = Now();
    EXPECT_NEAR(bullet->transform()->position().z, 0, 1e-4);
    EXPECT_NEAR(bullet->transform()->forward().x, 1, 1e-4) << "the exit's rotation";
    // The collider is what makes the bullet blind. The effect is hidden and the trail's time set
    // to 0 for the same interval, so no streak is drawn from the portal to the exit.
    EXPECT_FALSE(controller->boxCollider->enabled());
    EXPECT_FALSE(controller->goFxBullet->activeSelf());
    EXPECT_EQ(controller->trail->time, 0.0f);

    ASSERT_TRUE(RunUntil([&] { return controller->boxCollider->enabled(); }, 0.2));
    // At 4 units a second the blind time covers about 0.4 units, from x 5 to 5.4. That clears the
    // thin wall, which ends at 5.2, even for the bullet's rear end.
    EXPECT_NEAR(Now() - jumped, 0.1, kFrame + 1e-6);
    EXPECT_TRUE(controller->goFxBullet->activeSelf());
    EXPECT_EQ(controller->trail->time, 0.5f);
    EXPECT_EQ(Impacts(), 0) << "the wall at the exit was passed";

    ASSERT_TRUE(RunUntil([&] { return !bullet; }, 1.5));
    ASSERT_EQ(Impacts(), 1);
    // The far wall's face is 0.25 before its centre and the bullet's centre 0.15 before that,
    // which gives the 0.4: an impact near x 7.6.
    EXPECT_NEAR(Named("BulletImpact(Clone)")[0]->transform()->position().x,
                farWall->transform()->position().x - 0.4f, 0.1f);
}

TEST_F(BulletTest, AGunBulletShootsTheCatAndEnds) {
    PlaceCat({0, 0, 2});
    Ref<GameObject> bullet = Fire();
    ASSERT_TRUE(RunUntil([&] { return !bullet; }, 1));
    EXPECT_TRUE(movement->isCatched);
    EXPECT_TRUE(game::ManagerUI::isLose);
    EXPECT_TRUE(CatAnimator()->IsInState("HitByBullet"));
    EXPECT_EQ(Impacts(), 1);
}

TEST_F(BulletTest, TheTanksOwnShellPassesTheCatAndStillEndsAtAWall) {
    PlaceCat({0, 0, 2});
    Wall({0, 0.75f, 6}, {3, 1.5f, 0.5f});
    Ref<GameObject> shell = Fire(0, 0, "TankBullet");
    // The shell carries its own tag, which sets it apart from a gun's bullet.
    ASSERT_TRUE(shell->CompareTag("CatBullet"));
    RunFor(0.5);
    ASSERT_TRUE(shell);
    // 2.5 lies between the cat at 2 and the wall's face at 5.75, so the shell has passed the one
    // and not yet met the other.
    EXPECT_GT(shell->transform()->position().z, 2.5f) << "through the cat";
    EXPECT_FALSE(movement->isCatched);
    EXPECT_FALSE(game::ManagerUI::isLose);
    EXPECT_TRUE(RunUntil([&] { return !shell; }, 1));
    EXPECT_EQ(Impacts(), 1);
}

TEST_F(BulletTest, ShotGuardIsOutOfActionAndTheNextBulletFliesThroughIt) {
    GameObject* guardObject = Spawn("Police", {0, 0, 3}, 180);
    auto* guard = guardObject->GetComponent<game::PoliceController>();
    Wall({0, 0.75f, 7}, {3, 1.5f, 0.5f});
    Step();

    // The guard's catch volume is wider than its body: the bullet flies through it to the body.
    Ref<GameObject> first = Fire(0, 0, "TankBullet");
    ASSERT_TRUE(RunUntil([&] { return !first; }, 1));
    // Being shot changes the guard's tag to the one that bullets fly through. That is why the
    // second bullet below is not stopped by a guard that is still standing there.
    EXPECT_TRUE(guard->CompareTag("BulletCanPass"));
    EXPECT_EQ(guard->animator->GetInteger("state"), game::PoliceController::kStateGetShot);
    EXPECT_EQ(Impacts(), 1);

    Ref<GameObject> second = Fire();
    // The wait serves two ends: the bullet gets beyond the guard at z 3 without reaching the wall,
    // and the half-second impact effect of the first one disappears, so a count of 1 later means a
    // new impact.
    RunFor(1.2);
    ASSERT_TRUE(second);
    EXPECT_GT(second->transform()->position().z, 4);
    EXPECT_TRUE(RunUntil([&] { return !second; }, 1));
    ASSERT_EQ(Impacts(), 1) << "the first impact has faded; the second bullet ended at the wall behind";
    EXPECT_GT(Named("BulletImpact(Clone)")[0]->transform()->position().z, 6);
}

TEST_F(BulletTest, ABulletBreaksTheWallOnceAndEachBulletBlowsTheBodiesNearItAway) {
    GameObject* wallObject = Spawn("BreakableWall", {0, 0, 3});
    auto* wall = wallObject->GetComponent<game::BreakableWall>();
    // The last piece is left out of the wall's list, so it still stands after the break.
    GameObject* lastPiece = wall->ListBlockWall.back().Get();
    // Taken off the list before the shot, as the break hides the pieces that are listed.
    wall->ListBlockWall.pop_back();
    GameObject* crate = Body("Crate", {2, kHeight, 1.5f}, false);
    auto* crateBody = crate->GetComponent<engine::Rigidbody>();

    Ref<GameObject> first = Fire(0.375f);
    ASSERT_TRUE(RunUntil([&] { return !first; }, 1));
    EXPECT_TRUE(wall->isBroken);
    for (const Ref<GameObject>& piece : wall->ListBlockWall)
        EXPECT_FALSE(piece->activeSelf()) << piece->name();
    EXPECT_TRUE(lastPiece->activeSelf());
    // The push shows in the velocity only after a physics step, so one is run before reading it.
    Step();
    const Vector3 pushed = crateBody->velocity();
    EXPECT_GT(pushed.x, 0) << "away from the impact at x 0.375";
    // The crate at z 1.5 is nearer to the gun than the wall at z 3, so away from the impact means
    // back toward negative Z.
    EXPECT_LT(pushed.z, 0);

    // A piece shown again stays: the wall breaks once. The second bullet, at the standing piece,
    // still blows the crate away from where it hit.
    wall->ListBlockWall[0]->SetActive(true);
    Ref<GameObject> second = Fire(1.125f);
    ASSERT_TRUE(RunUntil([&] { return !second; }, 1));
    Step();
    EXPECT_TRUE(wall->ListBlockWall[0]->activeSelf());
    // Compared with the speed after the first push, so motion left over from that one cannot pass
    // for a second.
    EXPECT_GT(crateBody->velocity().magnitude(), pushed.magnitude() + 0.1f) << "a second push";
}

TEST_F(BulletTest, APushableBodyIsPushedAwayFromTheBullet) {
    // Set 0.2 to the side of the bullet's line, so that a push along the line between the two has
    // a sideways part to measure.
    GameObject* box = Body("PushableObject", {0.2f, kHeight, 2}, false);
    Ref<GameObject> bullet = Fire();
    ASSERT_TRUE(RunUntil([&] { return !bullet; }, 1));
    Step();
    const Vector3 v = box->GetComponent<engine::Rigidbody>()->velocity();
    // 800 N for 0.02 s on 1 kg adds about 16 units a second in all. The bound of 5 leaves room for
    // the part that goes sideways.
    EXPECT_GT(v.z, 5) << "800 N for one 0.02 s step on 1 kg";
    EXPECT_GT(v.x, 0) << "along the line from the bullet through the body";
    EXPECT_EQ(Impacts(), 1);
}

}  // namespace
}  // namespace gadgettest
