// Walking under the joystick: velocity along the world's axes, the cat facing where the stick
// points, "MoveSpeed" following the body's speed, and control switched off and given back.

#include <gtest/gtest.h>

#include "CatFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/cat/CatController.h"
#include "game/cat/CatMovement.h"

namespace cattest {
namespace {

using engine::Vector2;
using engine::Vector3;

// These accessors read the cat's state afresh at each call, so a test that compares two moments
// has to copy the first value into a local before it runs on.
class CatWalkTest : public CatFixture {
protected:
    engine::Rigidbody* body() { return cat->GetComponent<engine::Rigidbody>(); }
    Vector3 velocity() { return body()->velocity(); }
    Vector3 position() { return cat->transform()->position(); }
    Vector3 forward() { return cat->transform()->forward(); }
};

// One row per direction. Both vectors have length 1, which the dot products below rely on: {0.6,
// 0.8} gives 0.36 + 0.64 = 1, so the diagonal is also a full deflection.
struct WalkCase {
    const char* name;
    Vector2 stick;
    Vector3 heading;  // world direction of travel and of the cat's facing
};

// Adds the parameter through WithParamInterface because the fixture base is already a test class;
// the plain TEST_F tests on CatWalkTest stay without parameters.
class CatWalkDirectionTest : public CatWalkTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(CatWalkDirectionTest, MovesAndFacesAlongTheWorldAxesOfTheStick) {
    const WalkCase& c = GetParam();
    const Vector3 start = position();
    Stick(c.stick);
    RunFor(0.5);

    const Vector3 v = velocity();
    EXPECT_EQ(v.y, 0.0f) << "the cat never leaves the floor";
    // Normalizing leaves only the direction, so speed plays no part here. A dot product of 0.9999
    // between unit vectors allows an angle of about 0.8 degrees.
    EXPECT_GT(Vector3::Dot(v.normalized(), c.heading), 0.9999f) << "velocity " << v.x << ", " << v.z;
    EXPECT_GT(Vector3::Dot(forward(), c.heading), 0.9999f);
    const Vector3 travelled = position() - start;
    // The travelled vector is not normalized, so the dot product is the distance covered along the
    // heading. At a settled 9.5 units a second half a second would give 4.75; the bound of 1.5
    // leaves room for the run-up.
    EXPECT_GT(Vector3::Dot(travelled, c.heading), 1.5f) << "half a second at full deflection";
    EXPECT_NEAR(travelled.y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(CatAnimator()->GetFloat("MoveSpeed"), v.magnitude());
}

// The generator turns each case's name into the test name's suffix, so names must be unique and
// hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Directions, CatWalkDirectionTest,
                         ::testing::Values(WalkCase{"Right", {1, 0}, {1, 0, 0}},
                                           WalkCase{"Left", {-1, 0}, {-1, 0, 0}},
                                           WalkCase{"Up", {0, 1}, {0, 0, 1}},
                                           WalkCase{"Down", {0, -1}, {0, 0, -1}},
                                           WalkCase{"UpRight", {0.6f, 0.8f}, {0.6f, 0, 0.8f}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatWalkTest, FullDeflectionSettlesQuicklyAtTheShippedRunningSpeed) {
    // The prefab's drag holds speed 150 at about 9.5 units a second, reached within a fifth of a
    // second of pushing the stick.
    Stick({1, 0});
    // The first 0.2 s is the run-up and is not measured. The next 0.2 s gives the early average
    // speed, which must already match the later one.
    RunFor(0.2);
    const Vector3 early = position();
    RunFor(0.2);
    const float earlySpeed = (position() - early).magnitude() / 0.2f;
    const Vector3 late = position();
    RunFor(1.0);
    // This window lasts exactly one second, so the distance is the speed and needs no division.
    const float lateSpeed = (position() - late).magnitude();
    EXPECT_NEAR(lateSpeed, 9.5f, 0.3f);
    // The tolerance is relative: 5% of 9.5 is about 0.48 units a second.
    EXPECT_NEAR(earlySpeed, lateSpeed, 0.05f * lateSpeed);

    Stick({0, 0});
    RunFor(0.3);
    EXPECT_LT(velocity().magnitude(), 0.1f * lateSpeed) << "and stops as quickly";
}

TEST_F(CatWalkTest, HalfDeflectionRunsAtHalfTheSpeed) {
    Stick({1, 0});
    // A second of running before each measurement keeps the change of speed out of it, both from
    // rest here and when slowing to half below.
    RunFor(1.0);
    const Vector3 fullStart = position();
    RunFor(1.0);
    const float full = (position() - fullStart).magnitude();

    Stick({0.5f, 0});
    RunFor(1.0);
    const Vector3 halfStart = position();
    RunFor(1.0);
    const float half = (position() - halfStart).magnitude();
    // Comparing the two distances makes the check independent of the absolute speed, so retuning
    // speed or drag alone need not break it.
    EXPECT_NEAR(half / full, 0.5f, 0.02f);
}

TEST_F(CatWalkTest, ReleasedTheCatStopsAndKeepsItsFacing) {
    Stick({0, -1});
    RunFor(0.5);
    Stick({0, 0});
    RunFor(0.5);
    EXPECT_LT(velocity().magnitude(), 0.05f);
    // A zero stick has no direction, so the facing must be the one left by the last push.
    EXPECT_GT(Vector3::Dot(forward(), Vector3(0, 0, -1)), 0.9999f);
    EXPECT_FLOAT_EQ(CatAnimator()->GetFloat("MoveSpeed"), velocity().magnitude());
}

TEST_F(CatWalkTest, AFasterSpeedCoversMoreGround) {
    // The stick stays held for the whole test; only the speed field changes, and it must take
    // effect while the cat is running.
    movement->speed = game::CatMovement::powerSpeed;
    Stick({1, 0});
    RunFor(1.0);
    const Vector3 start = position();
    RunFor(1.0);
    const float boosted = (position() - start).magnitude();

    movement->speed = 150;
    RunFor(1.0);
    const Vector3 normalStart = position();
    RunFor(1.0);
    // The expected ratio is 180 / 150 = 1.2, so the test also pins powerSpeed at 180.
    EXPECT_NEAR(boosted / (position() - normalStart).magnitude(), 180.0f / 150.0f, 0.02f);
}

TEST_F(CatWalkTest, WithoutControlTheStickNeitherMovesNorTurnsTheCat) {
    Stick({1, 0});
    RunFor(0.3);
    movement->DisableController();
    EXPECT_FALSE(movement->allowControl);
    // No frame has run since DisableController, so the call itself must have cleared the
    // parameter.
    EXPECT_EQ(CatAnimator()->GetFloat("MoveSpeed"), 0.0f);

    // The stick now points up while the cat faces right, so a turn or a push that slipped through
    // would show in the checks below.
    Stick({0, 1});
    RunFor(0.5);
    EXPECT_LT(velocity().magnitude(), 0.05f) << "the drag stops the cat";
    EXPECT_GT(Vector3::Dot(forward(), Vector3(1, 0, 0)), 0.9999f) << "still facing right";

    // The stick is still held up from before, so control resumes from the current input without a
    // new push.
    movement->SetAllowToControl(true);
    RunFor(0.5);
    EXPECT_GT(Vector3::Dot(velocity().normalized(), Vector3(0, 0, 1)), 0.9999f);
    EXPECT_GT(Vector3::Dot(forward(), Vector3(0, 0, 1)), 0.9999f);
}

// Each of these ends the cat's level; giving control back afterwards must not revive it.
struct EndCase {
    const char* name;
    // A plain function pointer, so the lambdas in the cases can't capture anything. It takes both
    // components because the cat's end can start from either one.
    void (*end)(game::CatMovement&, game::CatController&);
};

class CatControlAfterTheEndTest : public CatWalkTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(CatControlAfterTheEndTest, GivingControlBackLeavesTheCatUncontrollable) {
    // The electrized case calls only the controller, yet the movement must report the cat as
    // caught too.
    GetParam().end(*movement, *controller);
    EXPECT_TRUE(movement->IsCatched());
    movement->SetAllowToControl(true);
    EXPECT_FALSE(movement->allowControl);

    const Vector3 start = position();
    Stick({1, 0});
    RunFor(0.5);
    // A controllable cat would cover several units in this half second, so a millimetre-sized
    // bound separates the two outcomes clearly.
    EXPECT_LT((position() - start).magnitude(), 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, CatControlAfterTheEndTest,
    ::testing::Values(EndCase{"Caught", [](game::CatMovement& m, game::CatController&) { m.OnCatched(); }},
                      EndCase{"Shot", [](game::CatMovement& m, game::CatController&) { m.OnHitByBullet(); }},
                      EndCase{"Electrized", [](game::CatMovement&,
                                               game::CatController& c) { c.PlayAnimationElectrized(); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cattest
