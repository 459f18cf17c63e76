// A guard put out of action by a bullet or an electric trap: it stops where it is, stops looking,
// lets bullets through and never catches again.
#include <gtest/gtest.h>

#include <ostream>

#include "PoliceFixture.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/cat/CatMovement.h"

namespace policetest {
namespace {

using engine::Vector3;
using game::PoliceActionType;
using game::PoliceController;
using game::PoliceMoveType;

struct DieCase {
    const char* what;
    // A pointer to the controller method that delivers the hit, so one test body can run both
    // causes by calling through it on the guard.
    void (PoliceController::*hit)();
    int state;
    bool electricShown;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the struct's raw bytes.
void PrintTo(const DieCase& c, std::ostream* os) {
    *os << c.what;
}
class PoliceOutOfActionTest : public PoliceFixture, public ::testing::WithParamInterface<DieCase> {};

TEST_P(PoliceOutOfActionTest, StopsWalkingAndLooking) {
    const DieCase& c = GetParam();
    // The leg is 20 long, which is 10 s of walking at 2 units/s. The guard is therefore still
    // under way after the first 2 s and would keep moving through the later 2 s if the hit did not
    // stop it.
    PoliceController* guard = Guard(PoliceActionType::move, PoliceMoveType::yoyo, {{0, 0, 0}, {0, 0, 20}});
    guard->moveSpeed = 2;
    guard->rotateDelay = 0;
    Run(2);
    // Fatal on purpose: a guard that was not walking would pass the stand-still checks below
    // without proving anything.
    ASSERT_EQ(State(*guard), 1) << "walking when hit";
    (guard->*c.hit)();
    // No frame runs between the hit and the checks up to the cat, so they cover what the call
    // itself changes at once, not what a later update does.
    const Vector3 where = guard->transform()->position();
    EXPECT_EQ(State(*guard), c.state) << c.what;
    EXPECT_TRUE(guard->CompareTag("BulletCanPass")) << c.what;
    EXPECT_FALSE(CapsuleEnabled(*guard)) << c.what;
    EXPECT_FALSE(Shown(guard->goCatCatchCollider)) << c.what;
    EXPECT_FALSE(guard->fieldOfView->gameObject()->activeSelf()) << c.what;
    EXPECT_EQ(Shown(guard->goElectric), c.electricShown) << c.what;
    EXPECT_TRUE(engine::HasConstraint(guard->rb->constraints(), engine::RigidbodyConstraints::FreezeRotation))
        << c.what;

    // A cat walking right in front of it is left alone, and the guard stays put.
    game::CatMovement* cat = Cat(where + Vector3(0, 0.3f, 2));
    // Two seconds is long enough for a failure to show: a guard still walking would cover up to 4
    // units against a tolerance of 0.05.
    Run(2);
    EXPECT_FALSE(cat->isCatched) << c.what;
    EXPECT_FALSE(guard->isCatched) << c.what;
    EXPECT_NEAR(Vector3::Distance(guard->transform()->position(), where), 0, 0.05) << c.what;
    EXPECT_EQ(State(*guard), c.state) << c.what;
}

// States 3 and 4 are the values the prefab test maps to the clips "GetShot" and "Electrized". The
// electric effect belongs to the second cause only.
INSTANTIATE_TEST_SUITE_P(Causes, PoliceOutOfActionTest,
                         ::testing::Values(DieCase{"shot", &PoliceController::OnGetShot, 3, false},
                                           DieCase{"electrocuted", &PoliceController::OnElectrized, 4,
                                                   true}));

// A bullet-sized trigger on a kinematic body that records which of the guard's colliders it meets.
class ContactProbe : public engine::Component {
public:
    engine::Ref<engine::Transform> guard;
    int touches = 0;
    void OnTriggerEnter(engine::Collider* other) override {
        // Counts only colliders in the guard's hierarchy, so contacts with anything else in the
        // scene do not matter. Nothing is counted until the guard reference has been set.
        if (guard && other->transform()->IsChildOf(guard.Get())) ++touches;
    }
};

class PoliceBulletPassTest : public PoliceFixture {
protected:
    // Sweeps a probe through the guard's body at chest height, across its path; the contacts made.
    int SweepThrough(PoliceController& guard) {
        const Vector3 at = guard.transform()->position();
        engine::GameObject* probe = engine::GameObject::Create("Bullet");
        probe->transform()->SetPosition(at + Vector3(-2, 1, 0));
        auto* body = probe->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        body->SetUseGravity(false);
        auto* trigger = probe->AddComponent<engine::SphereCollider>();
        trigger->SetRadius(0.1f);
        trigger->SetIsTrigger(true);
        auto* contacts = probe->AddComponent<ContactProbe>();
        contacts->guard = guard.transform();
        for (int frame = 0; frame < 60; ++frame) {
            // x runs from -2 to about 1.93 in steps of 4/60, roughly 0.067. That is less than the
            // sphere's 0.2 diameter, so successive positions overlap and the sweep leaves no gaps.
            probe->transform()->SetPosition(at +
                                            Vector3(-2 + 4.0f * static_cast<float>(frame) / 60.0f, 1, 0));
            Step(kFrame);
        }
        // The count is read before the probe is destroyed because the component goes with it. The
        // extra frame lets the destruction take effect before another sweep starts.
        const int touches = contacts->touches;
        engine::Object::Destroy(probe);
        Step(kFrame);
        return touches;
    }
};

TEST_F(PoliceBulletPassTest, ShotGuardLetsBulletsThrough) {
    PoliceController* guard = Guard(PoliceActionType::move, PoliceMoveType::yoyo, {{0, 0, 0}, {0, 0, 4}});
    // With zero speed the guard stays on its first point, so the position read at the start of
    // each sweep holds for all 60 frames.
    guard->moveSpeed = 0;
    Step(kFrame);
    // The control for the zero below: it shows that the sweep really crosses the guard's colliders
    // while it is in action.
    EXPECT_GT(SweepThrough(*guard), 0) << "a guard in action stops a bullet";
    guard->OnGetShot();
    EXPECT_EQ(SweepThrough(*guard), 0) << "nothing of a shot guard touches a bullet";
    EXPECT_TRUE(guard->CompareTag("BulletCanPass")) << "and bullets are told to fly on";
}

}  // namespace
}  // namespace policetest
