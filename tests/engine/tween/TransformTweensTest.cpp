// Transform tweens: rotation modes, look-at, paths, and position and scale targets.
#include <gtest/gtest.h>

#include <cmath>

#include "TweenTestSupport.h"

using namespace engine;
using tweentest::ExpectDirection;
using tweentest::TweenTest;

namespace {

using TransformTweenTest = TweenTest;

// The forward axis of a yaw of `degrees`: (sin a, 0, cos a).
Vector3 Yaw(float degrees) {
    // The standard functions take radians. Yaw(90) gives (1, 0, 0), and angles a full turn apart
    // give the same direction, so 390 checks the same as 30.
    const float r = degrees * Mathf::Deg2Rad;
    return {std::sin(r), 0.0f, std::cos(r)};
}

// One way of asking for a turn and the yaws it must pass through. The yaws in between matter,
// because turns of different length or sense can end on the same rotation.
struct RotateCase {
    const char* name;
    Vector3 euler;
    RotateMode mode;
    bool relative;
    float yaws[4];  // after 0.5, 1, 1.5 and 2 s of a 2 s linear turn from a yaw of 30
};

// Worked from the start yaw of 30: relative 360 runs to 390 at 90 degrees per half second, and
// relative -720 runs to -690 at 180, so it alternates between -150 and 30. The short way to 270 is
// -120 degrees, 30 per step down to -90; as given it is +240, 60 per step.
TEST_F(TransformTweenTest, LocalRotateModesFromAYawOf30) {
    const RotateCase cases[] = {
        {"full turn beyond 360", {0, 360, 0}, RotateMode::FastBeyond360, true, {120, 210, 300, 390}},
        {"two turns back beyond 360", {0, -720, 0}, RotateMode::FastBeyond360, true, {-150, 30, -150, 30}},
        {"a full turn taken the short way is no turn", {0, 360, 0}, RotateMode::Fast, true, {30, 30, 30, 30}},
        {"full turn about the local axes",
         {0, 360, 0},
         RotateMode::LocalAxisAdd,
         false,
         {120, 210, 300, 390}},
        {"to 270 the short way", {0, 270, 0}, RotateMode::Fast, false, {0, -30, -60, -90}},
        {"to 270 as given", {0, 270, 0}, RotateMode::FastBeyond360, false, {90, 150, 210, 270}},
    };
    for (const RotateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that no turn begins from the rotation the previous one
        // left.
        Transform* guard = MakeObject("Guard");
        guard->SetLocalEulerAngles(Vector3(0, 30, 0));
        TweenHandle turn = Tweens::LocalRotate(guard, c.euler, 2.0f, c.mode).SetEase(Ease::Linear);
        // Set before the first frame, while the tween has not yet started and read its end value.
        // LocalAxisAdd adds to the start rotation without it.
        if (c.relative) turn.SetRelative();
        for (float yaw : c.yaws) {
            Play(0.5);
            ExpectDirection(guard->forward(), Yaw(yaw));
            // A roll about the forward axis would leave the forward direction unchanged, so the up
            // axis is checked as well.
            EXPECT_NEAR(guard->up().y, 1.0f, 1e-5f) << "a pure yaw never tilts";
        }
        EXPECT_FALSE(turn.IsActive());
    }
}

TEST_F(TransformTweenTest, AxisAddModesTurnAboutWorldOrLocalAxes) {
    // Rolled 90 degrees, an object's right points up and its up points to -X. A yaw about the
    // world's up swings its forward to +X; a yaw about its own up (world -X) tips its forward up.
    Transform* world = MakeObject("World");
    Transform* local = MakeObject("Local");
    world->SetRotation(Quaternion::Euler(0, 0, 90));
    local->SetRotation(Quaternion::Euler(0, 0, 90));
    // Both objects start from the same rotation and get the same angles, so only the mode can
    // explain the different results. The ease is left at its default because only the end is
    // checked.
    Tweens::Rotate(world, Vector3(0, 90, 0), 1.0f, RotateMode::WorldAxisAdd);
    Tweens::Rotate(local, Vector3(0, 90, 0), 1.0f, RotateMode::LocalAxisAdd);
    Play(1.0);
    ExpectDirection(world->forward(), Vector3(1, 0, 0));
    ExpectDirection(local->forward(), Vector3(0, 1, 0));
}

TEST_F(TransformTweenTest, QuaternionTargetsTurnAlongTheShortestArc) {
    Transform* door = MakeObject("Door");
    Tweens::LocalRotateQuaternion(door, Quaternion::Euler(0, -150, 0), 1.0f).SetEase(Ease::Linear);
    Play(0.5);
    // Halfway along -150 is -75; going the long way round by +210 would give 105 here.
    ExpectDirection(door->forward(), Yaw(-75));
    Play(0.5);
    EXPECT_TRUE(door->localRotation().Equals(Quaternion::Euler(0, -150, 0))) << "lands exactly on the target";
}

TEST_F(TransformTweenTest, LookAtEndsFacingThePoint) {
    Transform* guard = MakeObject("Guard");
    Tweens::LookAt(guard, Vector3(10, 0, 0), 1.0f).SetEase(Ease::Linear);
    Play(0.5);
    ExpectDirection(guard->forward(), Yaw(45));
    Play(0.5);
    ExpectDirection(guard->forward(), Vector3(1, 0, 0));
}

TEST_F(TransformTweenTest, LookAtMeasuresTheDirectionWhenItStarts) {
    Transform* guard = MakeObject("Guard", Vector3(0, 0, -5));
    Tweens::LookAt(guard, Vector3::zero, 0.2f).SetDelay(0.5f);
    // Still inside the 0.5 s delay, so the move below comes before the tween starts. From the old
    // place the point lies along +Z, from the new one along -X, which tells when the direction was
    // measured.
    Step(0.25);
    guard->SetPosition(Vector3(5, 0, 0));
    Play(0.5);
    ExpectDirection(guard->forward(), Vector3(-1, 0, 0));
}

TEST_F(TransformTweenTest, LookAtHonoursTheUpVectorAndAxisConstraint) {
    Transform* free = MakeObject("Free");
    Transform* yawOnly = MakeObject("YawOnly");
    Transform* sideways = MakeObject("Sideways");
    // The starting yaw of 90 gives the first two objects a turn to make. Without it the Y-only one
    // would already face +Z and pass without moving.
    free->SetRotation(Quaternion::Euler(0, 90, 0));
    yawOnly->SetRotation(Quaternion::Euler(0, 90, 0));
    Tweens::LookAt(free, Vector3(0, 10, 10), 1.0f);
    // The constraint drops the height difference, so (0, 10, 10) is seen as (0, 0, 10); the free
    // object tilts up by 45 degrees instead.
    Tweens::LookAt(yawOnly, Vector3(0, 10, 10), 1.0f, AxisConstraint::Y);
    // The target lies straight ahead already, so all that this tween changes is the roll that
    // brings up to +X.
    Tweens::LookAt(sideways, Vector3(0, 0, 10), 1.0f, AxisConstraint::None, Vector3(1, 0, 0));
    Play(1.0);
    ExpectDirection(free->forward(), Vector3(0, std::sqrt(0.5f), std::sqrt(0.5f)));
    ExpectDirection(yawOnly->forward(), Vector3(0, 0, 1));
    ExpectDirection(sideways->forward(), Vector3(0, 0, 1));
    ExpectDirection(sideways->up(), Vector3(1, 0, 0));
}

TEST_F(TransformTweenTest, PathMovesAtConstantSpeedAlongTheSegments) {
    // From the start (0, 0, 0): 1 unit along x, then 3 up: 4 units in all.
    Transform* hand = MakeObject("Hand");
    Tweens::Path(hand, {Vector3(1, 0, 0), Vector3(1, 3, 0)}, 1.0f, PathType::Linear)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Restart);
    // The second lap starts again from the first point.
    const Vector3 expected[] = {{1, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 0}, {1, 0, 0}};
    // Four units in one second is one unit per quarter-second step. Equal time per segment would
    // give (0.5, 0, 0) after the first step. The fourth point shows the end of lap one, not the
    // start of lap two.
    for (const Vector3& point : expected) {
        Step(0.25);
        EXPECT_EQ(hand->position(), point);
    }
}

TEST_F(TransformTweenTest, PathStartsWhereTheObjectIsWhenTheTweenStarts) {
    Transform* cat = MakeObject("Cat");
    Transform* stays = MakeObject("Stays", Vector3(2, 0, 2));
    int completions = 0;
    Tweens::Path(cat, {Vector3(0, 0, 1)}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    Tweens::Path(stays, {}, 0.5f).OnComplete([&] { ++completions; });
    Step(0.25);
    cat->SetPosition(Vector3(0, 0, -1));
    Step(0.25);  // the delay ends: the path runs from (0, 0, -1) to (0, 0, 1)
    Play(0.5);
    // Halfway from z = -1 to z = 1 is 0; a start taken at creation would give 0.5.
    EXPECT_EQ(cat->position(), Vector3(0, 0, 0));
    EXPECT_EQ(stays->position(), Vector3(2, 0, 2)) << "an empty path goes nowhere";
    // The empty path still lasts its duration and completes once.
    EXPECT_EQ(completions, 1);
}

TEST_F(TransformTweenTest, SingleAxisMovesLeaveTheOtherAxesToOthers) {
    Transform* cat = MakeObject("Cat");
    Tweens::MoveX(cat, 10, 1.0f).SetEase(Ease::Linear);
    Play(0.5);
    // Changes y in mid-tween. Writing back a whole vector captured at the start would return y to
    // 0 at the end.
    cat->SetPosition(Vector3(cat->position().x, 3, 0));
    Play(0.5);
    EXPECT_EQ(cat->position(), Vector3(10, 3, 0));
}

TEST_F(TransformTweenTest, LocalMovesAndScaleWorkInTheParentsSpace) {
    Transform* car = MakeObject("Car", Vector3(0, 5, 0));
    car->SetLocalScale(Vector3(2, 2, 2));
    Transform* body = MakeObject("Body");
    body->SetParent(car, false);
    Tweens::LocalMoveY(body, 1, 0.5f);
    Tweens::Scale(body, 1.125f, 0.5f);
    Play(0.5);
    EXPECT_EQ(body->localPosition(), Vector3(0, 1, 0));
    // The parent's scale doubles the local height and its position adds 5: 5 + 2 × 1 = 7.
    EXPECT_EQ(body->position(), Vector3(0, 7, 0));
    EXPECT_EQ(body->localScale(), Vector3(1.125f, 1.125f, 1.125f));
}

}  // namespace
