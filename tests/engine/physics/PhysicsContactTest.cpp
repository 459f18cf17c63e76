// Trigger enter/stay/exit and collision events: who gets them, when, and never after death.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "PhysicsFixture.h"

namespace physicstest {
namespace {

using Log = std::vector<std::string>;

int Count(const Log& log, const std::string& line) {
    return static_cast<int>(std::count(log.begin(), log.end(), line));
}

class PhysicsContactTest : public PhysicsFixture {
protected:
    // All probes of a test write to the one log, so the order of lines across objects can be
    // checked too; the label tells the receivers apart, as in "zone.Enter(Mover)".
    ContactProbe* Probe(GameObject* go, const std::string& label) {
        auto* p = go->AddComponent<ContactProbe>();
        p->log = &log_;
        p->label = label;
        return p;
    }
    // Moves `mover` along X from -3 to +3 in steps of 0.25, one physics step each, through a box of
    // size 2 at the origin: a sphere of radius 0.5 overlaps it at 13 of the 25 positions.
    void Sweep(GameObject* mover, int fromStep = 0, int toStep = 24) {
        // The end is included: 0 to 12 stops at x = 0, inside the box, and 24 ends at +3, clear of
        // it.
        for (int i = fromStep; i <= toStep; ++i) {
            mover->transform()->SetPosition({-3.0f + 0.25f * static_cast<float>(i), 0, 0});
            Steps(1);
        }
    }
    Log log_;
};

// One side of a pair. Static means no Rigidbody is added at all; the other two differ in the
// kinematic flag passed to AddBody.
struct SideSetup {
    bool trigger;
    enum { Static, Kinematic, Dynamic } body;
};

// The cases amount to one rule: a pair reports when at least one side is a trigger and at least
// one side has a body.
struct TriggerCase {
    const char* name;
    SideSetup zone, mover;
    bool reports;
};

TEST_F(PhysicsContactTest, TriggerPairsReportOnceInStayingOnceOut) {
    using S = SideSetup;
    const TriggerCase cases[] = {
        {"static trigger, dynamic body", {true, S::Static}, {false, S::Dynamic}, true},
        {"static trigger, kinematic body", {true, S::Static}, {false, S::Kinematic}, true},
        {"kinematic trigger, static collider", {true, S::Kinematic}, {false, S::Static}, true},
        {"trigger on the moving body", {false, S::Static}, {true, S::Kinematic}, true},
        {"two triggers, one body", {true, S::Static}, {true, S::Dynamic}, true},
        {"static trigger, static collider", {true, S::Static}, {false, S::Static}, false},
        {"two solid colliders", {false, S::Static}, {false, S::Kinematic}, false},
    };
    for (const TriggerCase& c : cases) {
        SCOPED_TRACE(c.name);
        log_.clear();
        GameObject* zone = Box("Zone", Vector3::zero, {2, 2, 2});
        zone->GetComponent<BoxCollider>()->SetIsTrigger(c.zone.trigger);
        if (c.zone.body != S::Static) AddBody(zone, false, c.zone.body == S::Kinematic);
        GameObject* mover = Object("Mover", {-3, 0, 0});
        AddSphere(mover, 0.5f)->SetIsTrigger(c.mover.trigger);
        if (c.mover.body != S::Static) AddBody(mover, false, c.mover.body == S::Kinematic);
        Probe(zone, "zone");
        Probe(mover, "mover");

        Sweep(mover);
        // The first of the 13 overlapping steps is the Enter, the other 12 are Stays, and the Exit
        // comes on the next step.
        const int n = c.reports ? 1 : 0;
        EXPECT_EQ(Count(log_, "zone.Enter(Mover)"), n);
        EXPECT_EQ(Count(log_, "zone.Stay(Mover)"), 12 * n);
        EXPECT_EQ(Count(log_, "zone.Exit(Mover)"), n);
        EXPECT_EQ(Count(log_, "mover.Enter(Zone)"), n);
        EXPECT_EQ(Count(log_, "mover.Stay(Zone)"), 12 * n);
        EXPECT_EQ(Count(log_, "mover.Exit(Zone)"), n);
        if (c.reports) {
            EXPECT_EQ(log_.front(), "zone.Enter(Mover)");
            EXPECT_EQ(log_.back(), "mover.Exit(Zone)");
        }
        // Removed at once, with no step between, so that the next case does not meet these shapes
        // at the origin.
        Object::DestroyImmediate(zone);
        Object::DestroyImmediate(mover);
    }
}

TEST_F(PhysicsContactTest, ExitsComeTheStepTheShapesSeparate) {
    GameObject* zone = Box("Zone", Vector3::zero, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    GameObject* mover = Object("Mover", {0, 0, 0});
    AddSphere(mover, 0.5f);
    AddBody(mover, false, true);
    Probe(zone, "zone");
    Steps(1);
    mover->transform()->SetPosition({1.5f, 0, 0});  // touching the face: still inside
    Steps(1);
    EXPECT_EQ(Count(log_, "zone.Exit(Mover)"), 0);
    // The face at x = 1 plus the radius 0.5 makes 1.5 the last touching position; 0.001 more is
    // enough for the Exit, with no slack around the shapes.
    mover->transform()->SetPosition({1.501f, 0, 0});
    Steps(1);
    EXPECT_EQ(Count(log_, "zone.Exit(Mover)"), 1);
}

TEST_F(PhysicsContactTest, LayerMatrixSilencesTriggers) {
    GameObject* zone = Box("Zone", Vector3::zero, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    zone->SetLayer(21);
    GameObject* mover = Object("Mover", {-3, 0, 0});
    AddSphere(mover, 0.5f);
    AddBody(mover, false, true);
    mover->SetLayer(20);
    Probe(zone, "zone");
    Physics::IgnoreLayerCollision(20, 21);
    // Set as (20, 21) and read as (21, 20): the order of the layers must not matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(21, 20));
    // Stops at x = 0, so the mover is inside the zone when the pair is allowed again.
    Sweep(mover, 0, 12);
    EXPECT_TRUE(log_.empty());
    // Allowing the pair again while inside starts it like an arrival.
    Physics::IgnoreLayerCollision(20, 21, false);
    Steps(1);
    EXPECT_EQ(log_, (Log{"zone.Enter(Mover)"}));
}

TEST_F(PhysicsContactTest, CompoundPartsReportToTheirObjectAndTheBodyObject) {
    GameObject* cat = Object("Cat", {-3, 0, 0});
    AddBody(cat, false, true);
    // The sensor has no body of its own and moves with the cat's. Its position is in world space:
    // taken relative to the parent it would only reach x = -3 when the cat is at 0, and miss the
    // wall.
    GameObject* sensor = Object("Sensor", {-3, 0, 0}, Quaternion::identity, cat->transform());
    AddSphere(sensor, 0.5f)->SetIsTrigger(true);
    Box("Wall", Vector3::zero, {2, 2, 2});
    Probe(cat, "cat");
    Probe(sensor, "sensor");
    Sweep(cat, 0, 12);
    EXPECT_EQ(Count(log_, "sensor.Enter(Wall)"), 1);
    // The cat has no collider; it hears through the body that carries the sensor.
    EXPECT_EQ(Count(log_, "cat.Enter(Wall)"), 1);
}

TEST_F(PhysicsContactTest, DestroyedObjectsGetNothingAfterDeath) {
    // A pickup that destroys itself when entered, like food: one Enter, then silence on both sides.
    class Pickup : public Component {
    public:
        int* enters = nullptr;
        void OnTriggerEnter(Collider*) override {
            ++*enters;
            Object::Destroy(gameObject());
        }
    };
    GameObject* food = Box("Food", Vector3::zero, {2, 2, 2});
    food->GetComponent<BoxCollider>()->SetIsTrigger(true);
    int foodEnters = 0;
    food->AddComponent<Pickup>()->enters = &foodEnters;
    Probe(food, "food");
    GameObject* cat = Object("Cat", {-3, 0, 0});
    AddSphere(cat, 0.5f);
    AddBody(cat, false, true);
    Probe(cat, "cat");
    // The sweep runs on to x = +3 after the pickup is gone; had the pair lived on, each side would
    // log 12 Stays and an Exit.
    Sweep(cat);
    EXPECT_EQ(foodEnters, 1);
    EXPECT_EQ(Count(log_, "cat.Stay(Food)") + Count(log_, "cat.Exit(Food)") + Count(log_, "food.Stay(Cat)") +
                  Count(log_, "food.Exit(Cat)"),
              0)
        << testing::PrintToString(log_);

    // Destroyed between steps while inside: its pairs end without a word.
    log_.clear();
    GameObject* zone = Box("Zone", Vector3::zero, {2, 2, 2});
    zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Probe(zone, "zone");
    // The first sweep left the cat at x = 3, clear of the new zone, so this is a fresh arrival:
    // Enter on the first step, Stay on the second.
    cat->transform()->SetPosition(Vector3::zero);
    Steps(2);
    // The cat is older than this zone and comes first; in the tests where the zone is made first,
    // it leads.
    EXPECT_EQ(log_, (Log{"cat.Enter(Zone)", "zone.Enter(Cat)", "cat.Stay(Zone)", "zone.Stay(Cat)"}));
    log_.clear();
    Object::Destroy(cat);
    // The zone is alive and still has its probe, yet gets no Exit for the destroyed cat, unlike
    // for one that is disabled or deactivated.
    Steps(3);
    EXPECT_TRUE(log_.empty()) << testing::PrintToString(log_);
}

TEST_F(PhysicsContactTest, DisablingOrDeactivatingInsideSendsTheExit) {
    GameObject* zone = Box("Zone", Vector3::zero, {2, 2, 2});
    BoxCollider* zoneCollider = zone->GetComponent<BoxCollider>();
    zoneCollider->SetIsTrigger(true);
    Probe(zone, "zone");
    GameObject* cat = Object("Cat", Vector3::zero);
    SphereCollider* catCollider = AddSphere(cat, 0.5f);
    AddBody(cat, false, true);
    Probe(cat, "cat");
    Steps(1);
    log_.clear();

    catCollider->SetEnabled(false);  // both objects stay active: both hear of it
    Steps(1);
    EXPECT_EQ(log_, (Log{"zone.Exit(Cat)", "cat.Exit(Zone)"}));
    catCollider->SetEnabled(true);
    Steps(1);
    log_.clear();

    cat->SetActive(false);  // only the side still active hears of it
    Steps(1);
    EXPECT_EQ(log_, (Log{"zone.Exit(Cat)"}));
    cat->SetActive(true);
    Steps(1);
    EXPECT_EQ(Count(log_, "zone.Enter(Cat)"), 1);
    log_.clear();

    zoneCollider->SetEnabled(false);
    // The second step shows that the Exit is sent once and not repeated.
    Steps(2);
    EXPECT_EQ(log_, (Log{"zone.Exit(Cat)", "cat.Exit(Zone)"}));
}

TEST_F(PhysicsContactTest, CollisionsReportTheOtherSideAndTheContact) {
    GameObject* floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* ball = Object("Ball", {0, 1.0f, 0});
    AddSphere(ball, 0.5f);
    AddBody(ball, true);
    ContactProbe* probe = Probe(ball, "ball");
    Probe(floor, "floor");
    // Stops at the step of first contact, so the velocity and contact read below are those of the
    // landing; 50 steps bound the wait.
    for (int i = 0; i < 50 && Count(log_, "ball.CollisionEnter(Floor)") == 0; ++i)
        Steps(1);
    ASSERT_EQ(Count(log_, "ball.CollisionEnter(Floor)"), 1);
    EXPECT_EQ(Count(log_, "floor.CollisionEnter(Ball)"), 1);
    // A reference, not a copy, so it is read before any further step can change what the probe
    // holds.
    const Collision& c = probe->lastCollision;
    EXPECT_EQ(c.gameObject, floor);
    EXPECT_EQ(c.rigidbody, nullptr);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "the normal points from the floor to the ball";
    EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.02f);
    // The floor is at rest, so this is the ball's velocity negated; a fall of 0.5 at g = 9.81
    // reaches about 3.1.
    EXPECT_GT(c.relativeVelocity.y, 1.0f) << "the floor's velocity relative to the falling ball points up";

    Steps(20);
    EXPECT_EQ(Count(log_, "ball.CollisionEnter(Floor)"), 1) << "resting is one contact";
    ball->transform()->SetPosition({0, 3, 0});
    Steps(1);
    EXPECT_EQ(Count(log_, "ball.CollisionExit(Floor)"), 1);
}

TEST_F(PhysicsContactTest, CollisionsNameThePartOfACompoundThatTouched) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
    GameObject* dumbbell = Object("Dumbbell", {0, 2, 0});
    // Kept level, so the lower right box lands first: the undersides start at y = 1.25 on the
    // right and 1.75 on the left.
    AddBody(dumbbell, true)->SetConstraints(RigidbodyConstraints::FreezeRotation);
    GameObject* left = Object("Left", {-1, 2, 0}, Quaternion::identity, dumbbell->transform());
    GameObject* right = Object("Right", {1, 1.5f, 0}, Quaternion::identity, dumbbell->transform());
    AddBox(left, {0.5f, 0.5f, 0.5f});
    BoxCollider* rightBox = AddBox(right, {0.5f, 0.5f, 0.5f});
    Probe(dumbbell, "body");
    Probe(left, "left");
    ContactProbe* rightProbe = Probe(right, "right");
    for (int i = 0; i < 60 && log_.empty(); ++i)
        Steps(1);
    // Part first, then the object with the body; the left box, still about 0.5 above the floor,
    // hears nothing.
    EXPECT_EQ(log_, (Log{"right.CollisionEnter(Floor)", "body.CollisionEnter(Floor)"}));
    ASSERT_FALSE(rightProbe->lastCollision.contacts.empty());
    EXPECT_EQ(rightProbe->lastCollision.contacts[0].thisCollider, rightBox);
    EXPECT_EQ(rightProbe->lastCollision.contacts[0].otherCollider->name(), "Floor");
}

}  // namespace
}  // namespace physicstest
