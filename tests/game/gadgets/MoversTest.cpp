// The gadgets that move the cat or move with it: doors, conveyor belts, portals, jump pads and the
// rail cube.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/cat/CatMovement.h"
#include "game/gadgets/ConveyorController.h"
#include "game/gadgets/DoorOpenChecker.h"
#include "game/gadgets/GadgetFixture.h"
#include "game/gadgets/JumpItem.h"
#include "game/gadgets/PortEnterController.h"
#include "game/gadgets/PushableCube.h"

namespace gadgettest {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

// Compares whole rotations as one angle in degrees, so a test does not depend on which of several
// equivalent Euler triples the leaf's rotation reads back as.
float AngleTo(const Transform* t, const Vector3& localEuler) {
    return Quaternion::Angle(t->localRotation(), Quaternion::Euler(localEuler.x, localEuler.y, localEuler.z));
}

// ---- doors -------------------------------------------------------------------------------------

class DoorTest : public GadgetFixture {
protected:
    // The cat stands six units away before the door exists, and one step runs before the test
    // body, so every door test begins with the leaves shut and the checker already started.
    DoorTest() {
        PlaceCat({0, 0, -6});
        GameObject* door = Spawn("Door", {0, 0, 0});
        checker = door->GetComponent<game::DoorOpenChecker>();
        Step();
    }
    game::DoorOpenChecker* checker = nullptr;
};

TEST_F(DoorTest, OpensWhenTheCatComesNearAndClosesWhenItLeaves) {
    PlaceCat({0, 0, -1.5f});
    // Half of the 0.3 s swing, so the leaf must be clearly off its closed angle. The next 0.2 s
    // bring the total to 0.35 s, just past the end of the swing, where both leaves must sit on
    // their open angles.
    RunFor(0.15);
    EXPECT_GT(AngleTo(checker->door1.Get(), {0, 0, 0}), 20) << "swinging";
    RunFor(0.2);
    EXPECT_LT(AngleTo(checker->door1.Get(), game::DoorOpenChecker::kDoor1Open), 0.1f);
    EXPECT_LT(AngleTo(checker->door2.Get(), game::DoorOpenChecker::kDoor2Open), 0.1f);

    PlaceCat({0, 0, -6});
    RunFor(0.35);
    EXPECT_LT(AngleTo(checker->door1.Get(), {0, 0, 0}), 0.1f);
    EXPECT_LT(AngleTo(checker->door2.Get(), {0, 0, 0}), 0.1f);
}

TEST_F(DoorTest, ComingBackMidSwingRestartsTheSwingFromWhereTheLeavesAre) {
    PlaceCat({0, 0, -1.5f});
    RunFor(0.4);
    PlaceCat({0, 0, -6});
    RunFor(0.15);  // half closed
    // Measured from the open pose, so it grows as the door closes. The wide bounds of 40 to 110
    // degrees only prove that the leaf is between its two end poses when the cat returns.
    const float halfway = AngleTo(checker->door1.Get(), game::DoorOpenChecker::kDoor1Open);
    EXPECT_GT(halfway, 40);
    EXPECT_LT(halfway, 110);
    PlaceCat({0, 0, -1.5f});
    // This wait tells a restarted swing from a resumed one. Undoing the 0.15 s of closing would be
    // finished after 0.2 s, while a new 0.3 s swing still has 0.1 s to go and leaves the leaf more
    // than a degree short. The further 0.15 s then completes it.
    RunFor(0.2);
    EXPECT_GT(AngleTo(checker->door1.Get(), game::DoorOpenChecker::kDoor1Open), 1)
        << "a full 0.3 s swing again";
    RunFor(0.15);
    EXPECT_LT(AngleTo(checker->door1.Get(), game::DoorOpenChecker::kDoor1Open), 0.1f);
}

// ---- conveyor belts ----------------------------------------------------------------------------

struct ScrollCase {
    const char* name;
    float speed;
    int steps;
    float offset;  // uvOffset.y after that many physics steps
};
void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << c.name;
}

class ConveyorScrollTest : public GadgetFixture, public ::testing::WithParamInterface<ScrollCase> {};

// The speed has to be set before the first step. The zero-length step then lets the belt set
// itself up without scrolling, so the counted steps start from an offset of 0.
TEST_P(ConveyorScrollTest, TheTextureScrollsEveryPhysicsStep) {
    const ScrollCase& c = GetParam();
    PlaceCat({0, 0, -20});
    GameObject* belt = Spawn("Conveyor", {0, 0, 0});
    auto* conveyor = belt->GetComponent<game::ConveyorController>();
    conveyor->speed = c.speed;
    Step(0.0);  // Start: the belt's own material, scaled to its shape
    ASSERT_NE(conveyor->material, nullptr);
    // The renderer has to show the very material the controller scrolls; otherwise the offset
    // would change without the belt appearing to move.
    EXPECT_EQ(belt->GetComponent<engine::MeshRenderer>()->sharedMaterial, conveyor->material);
    const Vector2 scale = conveyor->material->GetTextureScale("_MainTex");
    EXPECT_FLOAT_EQ(scale.x, 1);
    EXPECT_FLOAT_EQ(scale.y, 6.0f / 2.0f) << "length over width";

    // Each 0.02 s step stands for one physics step, which changes the offset by -speed * 0.02. At
    // speed 2 that is -0.04 a step, or -2.0 after 50 steps.
    for (int i = 0; i < c.steps; ++i)
        Step(0.02);
    EXPECT_NEAR(conveyor->uvOffset.y, c.offset, 1e-4);
    // The field and the material are checked separately, because a correct uvOffset is of no use
    // unless it is also written to the texture.
    EXPECT_NEAR(conveyor->material->GetTextureOffset("_MainTex").y, c.offset, 1e-4);
    EXPECT_EQ(conveyor->uvOffset.x, 0);
}

// Speed -30 adds 0.6 a step: 0.6, then 1.2, which wraps to 0.2. Speed -25 adds 0.5 a step and
// lands on 1.0, which stays, so the wrap happens only strictly above 1.
INSTANTIATE_TEST_SUITE_P(Speeds, ConveyorScrollTest,
                         ::testing::Values(
                             // A forward belt's offset falls without bound: only climbing past 1 wraps.
                             ScrollCase{"ForwardKeepsFalling", 2, 50, -2.0f},
                             ScrollCase{"BackwardWrapsPastOne", -30, 2, 0.2f},
                             ScrollCase{"ExactlyOneStays", -25, 2, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

class ConveyorTransportTest : public GadgetFixture {};

TEST_F(ConveyorTransportTest, BodiesOnTheBeltTravelAgainstItsForwardAndKinematicOnesStay) {
    PlaceCat({0, 0, -20});
    // Turned to face +X: bodies travel toward -X.
    GameObject* belt = Spawn("Conveyor", {0, 0, 0}, 90);
    // After the 90 degree turn the length of 8 runs along X and the width of 2 along Z. The crate
    // can therefore go from x 1 to about -1 without running off the end, and the two bodies at z
    // 0.4 and -0.6 have separate lanes.
    belt->transform()->SetLocalScale({2, 0.05f, 8});
    GameObject* crate = Body("Crate", {1, 0.3f, 0.4f}, false);
    GameObject* post = Body("Post", {2, 0.3f, -0.6f}, true);
    Step();
    // Taken after the first step, so the distance below covers exactly the one second that
    // follows.
    const Vector3 crateStart = crate->transform()->position();
    RunFor(1.0);
    const Vector3 moved = crate->transform()->position() - crateStart;
    EXPECT_NEAR(moved.x, -2.0f, 0.1f) << "speed 2 for a second";
    EXPECT_NEAR(moved.z, 0, 1e-3);
    EXPECT_NEAR(post->transform()->position().x, 2, 1e-4);

    // Off the belt it stops travelling (a body's own move wins over the belt's pending one).
    crate->GetComponent<engine::Rigidbody>()->SetPosition({0, 0.3f, 5});
    // At z 5 the crate is far outside the belt's half width of 1. Half a second on the belt would
    // have carried it a whole unit along X, so an unchanged x shows that the transport has ended.
    RunFor(0.5);
    EXPECT_NEAR(crate->transform()->position().x, 0, 1e-3);
}

TEST_F(ConveyorTransportTest, TwoBeltsOfOneMaterialScrollEachTheirOwnWay) {
    PlaceCat({0, 0, -20});
    auto* slow = Spawn("Conveyor", {-3, 0, 0})->GetComponent<game::ConveyorController>();
    auto* fast = Spawn("Conveyor", {3, 0, 0})->GetComponent<game::ConveyorController>();
    fast->speed = 5;
    for (int i = 0; i < 10; ++i)
        Step(0.02);
    EXPECT_NEAR(slow->material->GetTextureOffset("_MainTex").y, -0.4f, 1e-4);
    EXPECT_NEAR(fast->material->GetTextureOffset("_MainTex").y, -1.0f, 1e-4);
    EXPECT_NE(slow->material, fast->material);
}

// ---- portals -----------------------------------------------------------------------------------

class PortalTest : public GadgetFixture {
protected:
    PortalTest() {
        PlaceCat({0, 0, -5});
        GameObject* portal = Spawn("Portal", {0, 0, 0});
        enter = portal->transform()->Find("Enter")->GetComponent<game::PortEnterController>();
        // The exit differs from the portal in both X and Z, so a jump that mixed up the axes or
        // used a local offset could not pass for the right one.
        enter->portExitTarget->SetPosition({6, 0, -2});
        Step();
    }
    // Walks the cat onto the portal and runs to the frame in which it loses control.
    double StepOn() {
        // Off centre on purpose, so that the slide to the portal's middle is a real movement the
        // test can see.
        PlaceCat({0.3f, 0, 0.3f});
        // EXPECT and not ASSERT, because a googletest ASSERT cannot be used in a function that
        // returns a value. If control is never lost, the test records the failure and carries on
        // with the current time.
        EXPECT_TRUE(RunUntil([&] { return !movement->allowControl; }, 0.1));
        return Now();
    }
    Vector3 CatPosition() const { return cat->transform()->position(); }
    float CatScale() const { return cat->transform()->localScale().x; }
    game::PortEnterController* enter = nullptr;
};

TEST_F(PortalTest, TheCatSlidesInShrinksAppearsAtTheExitAndGrowsBackInNineTenths) {
    const double start = StepOn();
    // Runs to 0.3 s after control was lost, when the slide is over. The tiny extra is a margin
    // against rounding in the summed frame times.
    RunFor(0.3 - (Now() - start) + 1e-6);
    EXPECT_NEAR(CatPosition().x, 0, 0.02) << "at the portal's centre";
    EXPECT_NEAR(CatPosition().z, 0, 0.02);
    EXPECT_NEAR(CatPosition().y, 0, 1e-4) << "at its own height";
    EXPECT_GT(CatScale(), 0.85f) << "the shrinking has at most just begun";

    // Any x above 3 can only mean the jump has happened, as the portal is at 0 and the exit at 6.
    // The cat is moved while it is almost invisibly small, which the scale check below confirms.
    ASSERT_TRUE(RunUntil([&] { return CatPosition().x > 3; }, 0.4));
    // The start and the jump are both noticed only at the end of a frame, hence the tolerance of
    // two frames.
    EXPECT_NEAR(Now() - start, 0.6, 2 * kFrame);
    EXPECT_NEAR(CatPosition().x, 6, 1e-3);
    EXPECT_NEAR(CatPosition().z, -2, 1e-3);
    EXPECT_LT(CatScale(), 0.1f);
    EXPECT_TRUE(enter->ExitEffect()->isPlaying());
    EXPECT_FALSE(movement->allowControl);

    // Control comes back when the cat is full size again, 0.3 s after the jump. Together with 0.3
    // s of sliding and 0.3 s of shrinking that makes 0.9 s.
    ASSERT_TRUE(RunUntil([&] { return movement->allowControl; }, 0.4));
    EXPECT_NEAR(Now() - start, 0.9, 2 * kFrame);
    EXPECT_FLOAT_EQ(CatScale(), 1);
    EXPECT_NEAR(CatPosition().x, 6, 0.05) << "it stays out: the exit is no portal";
}

// IsInvoking tells whether TankShoot is still scheduled, so the test follows the timer itself and
// need not wait for shells to appear.
TEST_F(PortalTest, ATankStopsShootingDuringTheJumpAndShootsAgainAfterIt) {
    movement->EnableTank();
    EXPECT_TRUE(movement->IsInvoking(&game::CatMovement::TankShoot));
    StepOn();
    EXPECT_FALSE(movement->IsInvoking(&game::CatMovement::TankShoot));
    ASSERT_TRUE(RunUntil([&] { return movement->allowControl; }, 1));
    EXPECT_TRUE(movement->IsInvoking(&game::CatMovement::TankShoot));
}

TEST_F(PortalTest, ACaughtCatIsNotGivenControlBack) {
    StepOn();
    movement->OnCatched();
    // One second outlasts the 0.9 s jump, so the moment at which control would normally be
    // returned has passed before the check.
    RunFor(1.0);
    EXPECT_FALSE(movement->allowControl);
    EXPECT_NEAR(CatPosition().x, 6, 1e-3) << "the jump itself still ends at the exit";
}

// ---- jump pads ---------------------------------------------------------------------------------

class JumpPadTest : public GadgetFixture {
protected:
    // No step is run here, unlike in the portal fixture: a test may still edit Path before the
    // first step turns it into _path.
    JumpPadTest() {
        PlaceCat({0, 0, -5});
        pad = Spawn("JumpPad", {0, 0, 0})->GetComponent<game::JumpItem>();
    }
    double Jump() {
        // The pad gets a frame of its own before the cat is put on it, so the path is ready when
        // the contact comes.
        Step();
        PlaceCat({0, 0, 0.2f});
        EXPECT_TRUE(RunUntil([&] { return !movement->allowControl; }, 0.1));
        return Now();
    }
    game::JumpItem* pad = nullptr;
};

TEST_F(JumpPadTest, TheCatFliesThroughThePathPointsAndLandsInDurationSeconds) {
    Step();
    ASSERT_EQ(pad->_path.size(), 3u);
    EXPECT_NEAR(pad->_path[2].z, 4, 1e-4);
    const double start = Jump();
    float highest = 0;
    // The condition also serves as a probe: it records the cat's height each time it is evaluated,
    // then reports whether control is back.
    ASSERT_TRUE(RunUntil(
        [&] {
            highest = std::max(highest, cat->transform()->position().y);
            return movement->allowControl;
        },
        1.5));
    EXPECT_NEAR(Now() - start, 1.0, 2 * kFrame);
    EXPECT_GT(highest, 2.0f) << "over the top point's height";
    const Vector3 landed = cat->transform()->position();
    EXPECT_NEAR(landed.z, 4, 1e-3);
    EXPECT_NEAR(landed.y, 0, 1e-3);
}

TEST_F(JumpPadTest, UnsetPointsAreSkippedAndAnEmptyPathKeepsTheCatWhereItIs) {
    // Must come before the step, since that is when _path is filled from Path. With one of the
    // three points unset, two remain.
    pad->Path[1] = nullptr;
    Step();
    EXPECT_EQ(pad->_path.size(), 2u);

    // Emptied after it was filled. The step inside Jump() does not fill it again, so the cat takes
    // off with no points at all.
    pad->_path.clear();
    const double start = Jump();
    // Read once the pad has taken control, so the walk onto the pad does not count as movement.
    const Vector3 at = cat->transform()->position();
    ASSERT_TRUE(RunUntil([&] { return movement->allowControl; }, 1.5));
    EXPECT_NEAR(Now() - start, 1.0, 2 * kFrame) << "control comes back after the duration all the same";
    EXPECT_LT(Vector3::Distance(cat->transform()->position(), at), 1e-3);
}

// ---- the rail cube -----------------------------------------------------------------------------

struct RailCase {
    const char* name;
    float startX, endX, x;
    float expected;
};
void PrintTo(const RailCase& c, std::ostream* os) {
    *os << c.name;
}

class RailTest : public GadgetFixture, public ::testing::WithParamInterface<RailCase> {};

// Start and End are given different Z values, 1.5 and -3, and the cube a third, 0.25. The result
// shows that the line comes from Start alone and that End supplies only the X limit.
TEST_P(RailTest, TheCubeIsClampedToTheRailOnItsStartLine) {
    const RailCase& c = GetParam();
    PlaceCat({0, 0, -20});
    GameObject* rail = Spawn("RailCube", {0, 0, 0});
    Transform* cube = rail->transform()->Find("Cube");
    rail->transform()->Find("Start")->SetLocalPosition({c.startX, 0, 1.5f});
    rail->transform()->Find("End")->SetLocalPosition({c.endX, 0, -3});
    cube->SetLocalPosition({c.x, 0.5f, 0.25f});
    Step();
    const Vector3 p = cube->localPosition();
    EXPECT_FLOAT_EQ(p.x, c.expected);
    EXPECT_FLOAT_EQ(p.y, 0.5f) << "its height is its own";
    EXPECT_FLOAT_EQ(p.z, 1.5f) << "on the start point's line";
}

// In the reversed cases the start is 2 and the end -2. An x of 0 is below 2 and becomes 2, with no
// second test against the end; an x of 3 passes the first test, is above -2 and becomes -2.
INSTANTIATE_TEST_SUITE_P(Positions, RailTest,
                         ::testing::Values(RailCase{"Inside", -2, 2, 0.5f, 0.5f},
                                           RailCase{"BeforeTheStart", -2, 2, -3, -2},
                                           RailCase{"PastTheEnd", -2, 2, 7, 2},
                                           // Start above end: the lower bound is tested first.
                                           RailCase{"ReversedBelowStart", 2, -2, 0, 2},
                                           RailCase{"ReversedAboveStart", 2, -2, 3, -2},
                                           RailCase{"ReversedFarBelow", 2, -2, -5, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// A plain TEST_F on a parameterized fixture, so it must not call GetParam(), which is only valid
// inside a TEST_P.
TEST_F(RailTest, ThePushedCubeSlidesAlongTheRailAndStopsAtItsEnd) {
    PlaceCat({0, 0, -20});
    GameObject* rail = Spawn("RailCube", {0, 0, 0});
    auto* body = rail->transform()->Find("Cube")->gameObject()->GetComponent<engine::Rigidbody>();
    // VelocityChange ignores the mass. The push along X is far more than the rail's length needs,
    // and the part along Z would carry the cube off its line if the rail did not hold it there.
    body->AddForce({20, 0, 5}, engine::ForceMode::VelocityChange);
    RunFor(1.0);
    const Vector3 p = rail->transform()->Find("Cube")->localPosition();
    EXPECT_FLOAT_EQ(p.x, 2);
    EXPECT_NEAR(p.z, 0, 1e-4);
}

}  // namespace
}  // namespace gadgettest
