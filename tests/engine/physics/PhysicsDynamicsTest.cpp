// Bodies under the simulation: walls stop them unless their layers ignore each other, forces of
// every mode, explosions, off-centre pushes, drag, constraints, kinematic moves and teleports.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

class PhysicsDynamicsTest : public PhysicsFixture {
protected:
    // A unit cube body at `position` heading +X at 5 units/s, and a wall whose near face is x = 0.
    Rigidbody* CubeTowardsWall(GameObject*& wall, const Vector3& position = {-3, 0, 0}) {
        wall = Box("Wall", {0.5f, 0, 0}, {1, 4, 4});
        Rigidbody* rb = AddBody(Box("Cube", position, {1, 1, 1}));
        rb->SetVelocity({5, 0, 0});
        return rb;
    }
};

TEST_F(PhysicsDynamicsTest, StaticWallStopsADynamicBody) {
    GameObject* wall;
    Rigidbody* rb = CubeTowardsWall(wall);
    Steps(50);
    EXPECT_NEAR(rb->position().x, -0.5f, 0.05f);
    EXPECT_NEAR(rb->velocity().x, 0.0f, 0.05f);
    EXPECT_NEAR(rb->position().y, 0.0f, 1e-3f);
}

// Static colliders are left out of Bullet's per-step box updates: one moved by its transform must
// still stop bodies where it is now, and no longer where it was, after the scene has stepped a while
// with it at rest (which is when nothing looks at static colliders).
TEST_F(PhysicsDynamicsTest, AStaticWallMovedByItsTransformStopsBodiesWhereItIsNow) {
    GameObject* wall;
    Rigidbody* rb = CubeTowardsWall(wall);
    rb->SetVelocity(Vector3::zero);
    Steps(20);
    wall->transform()->SetPosition({-1.5f, 0, 0});  // now its near face is x = -2
    Steps(20);
    rb->SetVelocity({5, 0, 0});
    Steps(50);
    EXPECT_NEAR(rb->position().x, -2.5f, 0.05f);

    // Out of the way: the body goes on through where the wall stood.
    wall->transform()->SetPosition({0.5f, 10, 0});
    Steps(20);
    rb->SetVelocity({5, 0, 0});
    Steps(50);
    EXPECT_GT(rb->position().x, 1.5f);
}

TEST_F(PhysicsDynamicsTest, BodyPassesAWallOnALayerItsLayerIgnores) {
    GameObject* wall;
    Rigidbody* rb = CubeTowardsWall(wall);
    rb->gameObject()->SetLayer(20);
    wall->SetLayer(21);
    Physics::IgnoreLayerCollision(20, 21);
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(21, 20));
    Steps(50);
    EXPECT_NEAR(rb->position().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsDynamicsTest, ChangingALayerWhileTouchingLetsTheBodyThrough) {
    GameObject* wall;
    Rigidbody* rb = CubeTowardsWall(wall);
    Physics::IgnoreLayerCollision(20, 21);
    wall->SetLayer(21);
    Steps(50);
    ASSERT_NEAR(rb->position().x, -0.5f, 0.05f);
    rb->gameObject()->SetLayer(20);  // the contact Bullet holds must not keep it out
    rb->SetVelocity({5, 0, 0});
    Steps(25);
    EXPECT_GT(rb->position().x, 1.5f);
}

TEST_F(PhysicsDynamicsTest, ProjectMatrixLetsTheCatThroughThroughWalls) {
    const int cat = LayerMask::NameToLayer("Cat");
    const int throughWall = LayerMask::NameToLayer("ThroughWall");
    const int wallLayer = LayerMask::NameToLayer("Wall");
    ASSERT_TRUE(cat >= 0 && throughWall >= 0 && wallLayer >= 0) << "assets/settings/Layers.json names them";
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(cat, throughWall));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(cat, wallLayer));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(cat, 0));
    GameObject* wall;
    Rigidbody* rb = CubeTowardsWall(wall);
    rb->gameObject()->SetLayer(cat);
    wall->SetLayer(throughWall);
    Steps(50);
    EXPECT_NEAR(rb->position().x, 2.0f, 1e-3f);
}

TEST_F(PhysicsDynamicsTest, FallingBodyComesToRestOnTheFloor) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* ball = Object("Ball", {0, 3, 0});
    AddSphere(ball, 0.5f);
    Rigidbody* rb = AddBody(ball, true);
    Steps(100);
    EXPECT_NEAR(rb->position().y, 0.5f, 0.02f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0.0f, 0.05f);

    // Scale makes the shape bigger: a doubled cube rests with its centre at 1.
    GameObject* crate = Box("Crate", {5, 3, 0}, {1, 1, 1});
    crate->transform()->SetLocalScale({2, 2, 2});
    Rigidbody* crateBody = AddBody(crate, true);
    Steps(100);
    EXPECT_NEAR(crateBody->position().y, 1.0f, 0.03f);
}

TEST_F(PhysicsDynamicsTest, BodySlidesOverTheSeamsOfAFloorOfTiles) {
    // A velocity-driven capsule, as the cat is steered, over twenty 1 m floor tiles: the seams
    // between tiles must not throw it up; a step that sticks out still stops it.
    for (int i = 0; i < 20; ++i)
        Box("Tile", {static_cast<float>(i) - 2.0f, -0.5f, 0}, {1, 1, 1});
    GameObject* cat = Object("Cat", Vector3::zero);
    AddCapsule(cat, 0.25f, 0.8f)->SetCenter({0, 0.4f, 0});
    Rigidbody* rb = AddBody(cat, true);
    rb->SetDrag(10);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    Steps(100);  // settles, falls asleep
    float lowest = 1, highest = -1;
    while (rb->position().x < 14.0f) {
        rb->AddForce(Vector3(150.0f * Time::kFixedDeltaTime, 0, 0), ForceMode::VelocityChange);
        Steps(1);
        lowest = std::min(lowest, rb->position().y);
        highest = std::max(highest, rb->position().y);
        ASSERT_LT(Time::time(), 10.0f) << "stuck at x = " << rb->position().x;
    }
    EXPECT_GT(lowest, -0.005f);
    EXPECT_LT(highest, 0.005f);

    Box("Step", {16.5f, 0.25f, 0}, {1, 0.5f, 2});
    for (int i = 0; i < 100; ++i) {
        rb->AddForce(Vector3(150.0f * Time::kFixedDeltaTime, 0, 0), ForceMode::VelocityChange);
        Steps(1);
    }
    EXPECT_NEAR(rb->position().x, 15.75f, 0.05f) << "the step's face is exposed and holds the capsule";
}

TEST_F(PhysicsDynamicsTest, ForceModesChangeVelocityAsTheyShould) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity after one step of a 2 kg body pushed with 4 along X
    };
    const float dt = Time::kFixedDeltaTime;
    for (const Case& c : {Case{ForceMode::Force, 4.0f / 2.0f * dt}, Case{ForceMode::Acceleration, 4.0f * dt},
                          Case{ForceMode::Impulse, 4.0f / 2.0f}, Case{ForceMode::VelocityChange, 4.0f}}) {
        SCOPED_TRACE(std::string(EnumName(c.mode)));
        GameObject* go = Box("Body", Vector3::zero, {1, 1, 1});
        Rigidbody* rb = AddBody(go);
        rb->SetMass(2);
        rb->SetAngularDrag(0);
        rb->AddForce({4, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f);
        EXPECT_NEAR(rb->position().x, c.expected * dt, 1e-5f);
        EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-6f);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expected, 1e-5f) << "a force lasts one step";
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsDynamicsTest, ExplosionPushesAwayWithLinearFalloff) {
    struct Case {
        const char* name;
        Vector3 body;
        float radius, upwards;
        Vector3 expected;  // velocity from an impulse of 10 at the origin on a 1 kg body
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"half way out", {2, 0, 0}, 4, 0, {5, 0, 0}},
        {"other side", {0, 0, -1}, 4, 0, {0, 0, -7.5f}},
        {"outside the radius", {5, 0, 0}, 4, 0, {0, 0, 0}},
        {"radius zero: full force anywhere", {50, 0, 0}, 0, 0, {10, 0, 0}},
        {"upwards modifier lifts", {2, 0, 0}, 4, 2, {5 * s, 5 * s, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* go = Object("Body", c.body);
        AddSphere(go, 0.5f);
        Rigidbody* rb = AddBody(go);
        rb->AddExplosionForce(10, Vector3::zero, c.radius, c.upwards, ForceMode::Impulse);
        EXPECT_NEAR(rb->velocity().x, c.expected.x, 1e-4f);
        EXPECT_NEAR(rb->velocity().y, c.expected.y, 1e-4f);
        EXPECT_NEAR(rb->velocity().z, c.expected.z, 1e-4f);
        Object::DestroyImmediate(go);
    }
}

TEST_F(PhysicsDynamicsTest, OffCentreForceTurnsTheBody) {
    Rigidbody* rb = AddBody(Box("Cube", Vector3::zero, {1, 1, 1}));
    rb->SetMaxAngularVelocity(100);
    // A push along +Z at the +X face: the torque (1,0,0) × (0,0,10) = (0,-10,0); a unit cube of
    // 1 kg has an inertia of 1/6 about each axis.
    rb->AddForceAtPosition({0, 0, 10}, {1, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->velocity().z, 10.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().y, -60.0f, 1e-2f);
    EXPECT_NEAR(rb->angularVelocity().x, 0.0f, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().z, 0.0f, 1e-4f);
    Steps(1);
    EXPECT_LT(rb->rotation().eulerAngles().y, 360.0f - 30.0f) << "turned the negative way about Y";

    // Through the centre of mass: no turn. The centre of mass of a part off the pivot is the part's centre.
    GameObject* holder = Object("Holder", {0, 5, 0});
    Rigidbody* offset = AddBody(holder);
    AddBox(Object("Part", {2, 5, 0}, Quaternion::identity, holder->transform()), {1, 1, 1});
    EXPECT_TRUE(offset->centerOfMass() == Vector3(2, 0, 0));
    offset->AddForceAtPosition({0, 0, 10}, {2, 5, 0}, ForceMode::Impulse);
    EXPECT_NEAR(offset->angularVelocity().magnitude(), 0.0f, 1e-4f);
    offset->AddForce({0, 0, 10}, ForceMode::Impulse);
    EXPECT_NEAR(offset->angularVelocity().magnitude(), 0.0f, 1e-4f);
}

TEST_F(PhysicsDynamicsTest, TorqueModes) {
    Rigidbody* rb = AddBody(Box("Cube", Vector3::zero, {1, 1, 1}));
    rb->SetAngularDrag(0);
    rb->AddTorque({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->angularVelocity().y, 1.0f, 1e-5f);
    rb->AddTorque({0, 2, 0}, ForceMode::Acceleration);
    Steps(1);
    EXPECT_NEAR(rb->angularVelocity().y, 1.0f + 2.0f * Time::kFixedDeltaTime, 1e-4f);
    rb->AddTorque({0, 1.0f / 6.0f, 0}, ForceMode::Impulse);
    EXPECT_NEAR(rb->angularVelocity().y, 2.04f, 1e-3f);
}

TEST_F(PhysicsDynamicsTest, DragAndConstraints) {
    Rigidbody* rb = AddBody(Box("Slider", Vector3::zero, {1, 1, 1}));
    rb->SetDrag(2);
    rb->SetVelocity({10, 0, 0});
    Steps(10);
    EXPECT_NEAR(rb->velocity().x, 10.0f * std::pow(1.0f - 2.0f * Time::kFixedDeltaTime, 10.0f), 1e-3f);

    // A high drag slows a body hard but never freezes it (a precision trap of Bullet's damping).
    Rigidbody* heavy = AddBody(Box("Heavy", {0, 0, 20}, {1, 1, 1}));
    heavy->SetDrag(20);
    heavy->SetVelocity({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(heavy->velocity().x, 10.0f * (1.0f - 20.0f * Time::kFixedDeltaTime), 1e-3f);
    EXPECT_GT(heavy->position().x, 0.1f);

    Rigidbody* hover = AddBody(Box("Hover", {0, 10, 0}, {1, 1, 1}), true);
    hover->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    hover->AddForceAtPosition({5, 0, 0}, {0, 0.5f, 0.5f}, ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(hover->position().y, 10.0f, 1e-5f);
    EXPECT_GT(hover->position().x, 0.5f);
    EXPECT_NEAR(hover->angularVelocity().magnitude(), 0.0f, 1e-6f);
    EXPECT_TRUE(hover->rotation() == Quaternion::identity);
}

TEST_F(PhysicsDynamicsTest, KinematicMovesAtTheStepAndPushes) {
    GameObject* pusher = Box("Pusher", {-2, 0, 0}, {1, 1, 1});
    Rigidbody* kinematic = AddBody(pusher, false, true);
    Rigidbody* crate = AddBody(Box("Crate", {0, 0, 0}, {1, 1, 1}));
    Step(0.005);  // a frame with no physics step
    kinematic->MovePosition({-1.9f, 0, 0});
    EXPECT_NEAR(pusher->transform()->position().x, -2.0f, 1e-6f) << "the transform waits for the step";
    EXPECT_NEAR(kinematic->position().x, -1.9f, 1e-6f);
    Step(0.015);
    EXPECT_NEAR(pusher->transform()->position().x, -1.9f, 1e-6f);
    for (int i = 0; i < 30; ++i) {
        kinematic->MovePosition(kinematic->position() + Vector3(0.05f, 0, 0));
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform()->position().x, -0.4f, 1e-4f);
    EXPECT_GT(crate->position().x, 0.5f) << "the crate was pushed along";
    EXPECT_NEAR(kinematic->velocity().magnitude(), 2.5f, 0.1f) << "kinematic velocity comes from its moves";
}

TEST_F(PhysicsDynamicsTest, KinematicFlagHoldsAndReleasesTheBody) {
    Rigidbody* rb = AddBody(Box("Crate", {0, 5, 0}, {1, 1, 1}), true, true);
    rb->AddForce({0, 100, 0}, ForceMode::Impulse);
    Steps(10);
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-6f) << "gravity and forces leave a kinematic body alone";
    rb->SetIsKinematic(false);
    Steps(10);
    EXPECT_LT(rb->position().y, 4.9f);
    rb->SetIsKinematic(true);
    const float heldAt = rb->position().y;
    Steps(10);
    EXPECT_NEAR(rb->position().y, heldAt, 1e-6f);
}

TEST_F(PhysicsDynamicsTest, MovingTheTransformTeleportsAndKeepsVelocity) {
    Rigidbody* rb = AddBody(Box("Body", Vector3::zero, {1, 1, 1}));
    rb->SetVelocity({1, 0, 0});
    Steps(1);
    rb->transform()->SetPosition({10, 0, 0});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 10.0f + Time::kFixedDeltaTime, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 1.0f, 1e-5f);
    rb->SetPosition({-5, 0, 0});
    EXPECT_NEAR(rb->position().x, -5.0f, 1e-6f);
    Steps(1);
    EXPECT_NEAR(rb->transform()->position().x, -5.0f + Time::kFixedDeltaTime, 1e-4f);
}

TEST_F(PhysicsDynamicsTest, SleepingAndWaking) {
    Rigidbody* rb = AddBody(Box("Body", Vector3::zero, {1, 1, 1}), true);
    rb->Sleep();
    Steps(5);
    EXPECT_TRUE(rb->IsSleeping());
    EXPECT_NEAR(rb->position().y, 0.0f, 1e-6f);
    rb->AddForce({0, 1, 0}, ForceMode::VelocityChange);
    EXPECT_FALSE(rb->IsSleeping());
    Steps(1);
    EXPECT_GT(rb->position().y, 0.0f);
}

}  // namespace
}  // namespace physicstest
