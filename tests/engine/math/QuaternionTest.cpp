/*
 * Fixes what a quaternion means here and then tests the operations built on that meaning. The
 * convention tests come first, turning the basis vectors by hand-worked angles; later tests use
 * Euler to build their expected rotations, so a failure in the conventions can spread to them and
 * is best looked at first. SameRotation is used where the sign of the quaternion does not matter,
 * Equals and == where the stored components do. Degenerate input, such as a zero vector or a zero
 * quaternion, is expected to give identity.
 */
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

using engine::testing::Near;
using engine::testing::SameRotation;

// Equal to the default tolerance of Near, so checks that leave the argument out are just as
// strict.
constexpr float kTolerance = 1e-5f;

TEST(QuaternionConventionsTest, YawFacesSinCosAndGrowsClockwiseFromAbove) {
    // A yaw of 30 gives (0.5, 0, 0.866). The list also holds a negative yaw and one beyond a full
    // turn, where 400 must face the same way as 40.
    for (float yaw : {0.0f, 30.0f, 90.0f, 135.0f, 180.0f, 270.0f, -45.0f, 400.0f}) {
        float radians = yaw * Mathf::Deg2Rad;
        EXPECT_TRUE(
            Near(Quaternion::Euler(0, yaw, 0) * Vector3::forward, {std::sin(radians), 0, std::cos(radians)}))
            << "yaw " << yaw;
    }
    EXPECT_TRUE(Near(Quaternion::Euler(0, 90, 0) * Vector3::forward, Vector3::right));
    // Vector3's own == has to accept the rotated vector as well, although it may carry rounding
    // error.
    EXPECT_TRUE(Quaternion::Euler(0, 90, 0) * Vector3::forward == Vector3::right);
}

TEST(QuaternionConventionsTest, EachAxisTurnsTheWayTheGameExpects) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // Each row turns a basis vector by a quarter or half turn about a single axis, so a flipped
    // sign on one axis shows up as the opposite vector.
    const Case cases[] = {
        {{90, 0, 0}, Vector3::forward, Vector3::down},  // positive pitch looks down
        {{90, 0, 0}, Vector3::up, Vector3::forward},
        {{-90, 0, 0}, Vector3::forward, Vector3::up},
        {{0, 90, 0}, Vector3::right, Vector3::back},
        {{0, 0, 90}, Vector3::right, Vector3::up},  // positive roll turns +X toward +Y
        {{0, 0, 90}, Vector3::up, Vector3::left},
        {{0, 180, 0}, Vector3::forward, Vector3::back},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected, kTolerance))
            << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
}

TEST(QuaternionConventionsTest, EulerAppliesZThenXThenY) {
    // Hand-worked: Euler(90, 90, 0) pitches first (up -> forward), then yaws (forward -> right).
    // The other order would give up -> up -> forward.
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // A vector on the axis of a turn is left alone by it: in the second row pitch keeps right in
    // place and yaw takes it to back, and in the third pitch takes forward to down and yaw keeps
    // it there.
    const Case cases[] = {
        {{90, 90, 0}, Vector3::up, Vector3::right},
        {{90, 90, 0}, Vector3::right, Vector3::back},
        {{90, 90, 0}, Vector3::forward, Vector3::down},
        // Roll then yaw: right -> up -> up, forward -> forward -> right, up -> left -> forward.
        {{0, 90, 90}, Vector3::right, Vector3::up},
        {{0, 90, 90}, Vector3::forward, Vector3::right},
        {{0, 90, 90}, Vector3::up, Vector3::forward},
        // Roll then pitch: right -> up -> forward (pitch first would leave right alone, then roll
        // it to up).
        {{90, 0, 90}, Vector3::right, Vector3::forward},
        {{90, 0, 90}, Vector3::up, Vector3::left},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected, kTolerance))
            << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";

    // The same order stated as a product of single-axis turns, for arbitrary angles.
    for (Vector3 e : {Vector3(10, 20, 30), Vector3(-70, 135, 200), Vector3(45, -90, 15)}) {
        // The rightmost factor acts first, so roll about Z stands last, pitch about X in the
        // middle and yaw about Y in front.
        Quaternion composed = Quaternion::AngleAxis(e.y, Vector3::up) *
                              Quaternion::AngleAxis(e.x, Vector3::right) *
                              Quaternion::AngleAxis(e.z, Vector3::forward);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), composed, 1e-3f));
    }
}

TEST(QuaternionConventionsTest, MultiplicationAppliesTheRightOperandFirst) {
    Quaternion yaw = Quaternion::Euler(0, 90, 0), pitch = Quaternion::Euler(90, 0, 0);
    Vector3 v(0.3f, -0.5f, 0.8f);
    EXPECT_TRUE(Near((yaw * pitch) * v, yaw * (pitch * v)));
    EXPECT_TRUE(Near((yaw * pitch) * Vector3::up, Vector3::right));  // up -> forward -> right
    // With the operands swapped, yaw acts first and leaves up alone, then pitch takes it to
    // forward. The two orders thus end in different directions.
    EXPECT_TRUE(Near((pitch * yaw) * Vector3::up, Vector3::forward));
}

TEST(QuaternionEulerAnglesTest, RoundTripsIntoZeroTo360) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // Input angles outside the range come back wrapped, -30 as 330 and 720.5 as 0.5. A pitch of
    // 120 turns forward to (0, -0.866, -0.5); pitch 60 gives (0, -0.866, 0.5), and the yaw of 180
    // then flips Z to the same vector.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{30, 0, 0}, {30, 0, 0}},
        {{0, 45, 0}, {0, 45, 0}},
        {{0, 0, 60}, {0, 0, 60}},
        {{-30, 0, 0}, {330, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},
        {{0, 0, -150}, {0, 0, 210}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-60, 200, 300}, {300, 200, 300}},
        {{89, 10, 20}, {89, 10, 20}},
        {{-89.5f, 170, -5}, {270.5f, 170, 355}},
        {{0, 360, 0}, {0, 0, 0}},
        {{0, 720.5f, 0}, {0, 0.5f, 0}},
        {{45, 180, 180}, {45, 180, 180}},
        // Pitches beyond 90 come back as the equivalent rotation with pitch in [-90, 90].
        {{120, 0, 0}, {60, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.input);
        Vector3 e = q.eulerAngles();
        for (float angle : {e.x, e.y, e.z}) {
            // The sign bit is tested separately because -0 >= 0 is true and would pass the range
            // check below.
            EXPECT_FALSE(std::signbit(angle)) << "-0 would print as \"-0\"";
            EXPECT_GE(angle, 0.0f);
            // The upper bound is strict, so a tiny negative angle must not be rounded up to 360
            // when it is wrapped.
            EXPECT_LT(angle, 360.0f);
        }
        // DeltaAngle compares across the seam: 359.999 against an expected 0 counts as 0.001 off,
        // not as nearly a full turn.
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, c.expected.x), 0, 2e-3f)
            << c.input.x << ", " << c.input.y << ", " << c.input.z;
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.expected.y), 0, 2e-3f)
            << c.input.x << ", " << c.input.y << ", " << c.input.z;
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, c.expected.z), 0, 2e-3f)
            << c.input.x << ", " << c.input.y << ", " << c.input.z;
        // Whatever angles are reported, they must rebuild the rotation they were read from.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-3f));
    }
}

TEST(QuaternionEulerAnglesTest, StraightUpOrDownFoldsRollIntoYaw) {
    // At a pitch of +-90 yaw and roll turn about the same axis; the roll is reported as 0.
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    // Looking straight down, roll counts against yaw: 30 - 20 = 10. Looking straight up, the two
    // add: 30 + 20 = 50, and 0 + 45 = 45 in the last row.
    const Case cases[] = {
        {{90, 30, 20}, {90, 10, 0}},
        {{90, 0, 0}, {90, 0, 0}},
        {{-90, 30, 20}, {270, 50, 0}},
        {{270, 0, 45}, {270, 45, 0}},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::Euler(c.input);
        Vector3 e = q.eulerAngles();
        // The tolerance is wider than in the general round trip. Near a pitch of 90 the sine
        // hardly changes with the angle, so a small rounding error in the quaternion becomes a
        // larger one in degrees.
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, c.expected.x), 0, 1e-2f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, c.expected.y), 0, 1e-2f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, c.expected.z), 0, 1e-2f);
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 1e-2f));
    }
}

TEST(QuaternionLookRotationTest, FacesForwardAndKeepsUpAsCloseAsPossible) {
    struct Case {
        const char* name;
        Vector3 forward, up;
        Vector3 expectedForward, expectedUp;
    };
    const float h = std::sqrt(0.5f);
    // Forward is met exactly and up gives way. In the "looking down" row, removing from up its
    // part along (0, -h, h) leaves a vector along (0, 1, 1), which normalizes to (0, h, h).
    const Case cases[] = {
        {"plain", {1, 0, 1}, Vector3::up, {h, 0, h}, Vector3::up},
        // The guards' vision code passes a short up vector; only its direction matters.
        {"short up", {1, 0, 1}, {0, 0.1f, 0}, {h, 0, h}, Vector3::up},
        {"looking down", {0, -1, 1}, {0, 0.1f, 0}, {0, -h, h}, {0, h, h}},
        {"up along +X", Vector3::forward, Vector3::right, Vector3::forward, Vector3::right},
        {"tilted up", Vector3::forward, {1, 1, 0}, Vector3::forward, {h, h, 0}},
        {"tilted up, sideways forward", Vector3::right, {0, 1, 1}, Vector3::right, {0, h, h}},
        {"unnormalized forward", {0, 0, 7}, Vector3::up, Vector3::forward, Vector3::up},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        EXPECT_TRUE(Near(q * Vector3::forward, c.expectedForward, kTolerance)) << c.name;
        EXPECT_TRUE(Near(q * Vector3::up, c.expectedUp, kTolerance)) << c.name;
        // Right completes the left-handed frame.
        EXPECT_TRUE(Near(q * Vector3::right, Vector3::Cross(c.expectedUp, c.expectedForward), kTolerance))
            << c.name;
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({1, 0, 1}), Quaternion::Euler(0, 45, 0)));
    // Dropping 1 for each 1 forward is a slope of 45 degrees, and positive pitch looks down.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation({0, -1, 1}), Quaternion::Euler(45, 0, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::left), Quaternion::Euler(0, 270, 0)));
}

TEST(QuaternionLookRotationTest, DegenerateInputs) {
    // No direction: identity.
    EXPECT_TRUE(Quaternion::LookRotation(Vector3::zero).Equals(Quaternion::identity));
    // A forward vector this short counts as no direction, although it is not exactly zero.
    EXPECT_TRUE(Quaternion::LookRotation({0, 0, 1e-6f}).Equals(Quaternion::identity));
    // Up parallel to forward: the shortest turn from +Z, still facing where asked.
    for (Vector3 forward : {Vector3::up, Vector3::down, Vector3(0, 5, 0)}) {
        // Parallel vectors have a zero cross product, so up cannot supply a right axis here. The
        // (0, 5, 0) case shows that the length of forward does not matter in this branch either.
        Quaternion q = Quaternion::LookRotation(forward, Vector3::up);
        EXPECT_TRUE(Near(q * Vector3::forward, forward.normalized(), kTolerance));
        EXPECT_TRUE(SameRotation(q, Quaternion::FromToRotation(Vector3::forward, forward)));
    }
}

TEST(QuaternionTest, FromToRotationTurnsTheShortestWay) {
    struct Case {
        Vector3 from, to;
        float angle;
    };
    // The vectors need not have unit length. In the opposite pairs the cross product is zero and
    // gives no axis, so the function has to choose one; the last pair tests this away from the
    // coordinate axes.
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90},
        {Vector3::up, {0, 1, 1}, 45},
        {{2, 0, 0}, {0, 0, -3}, 90},
        {Vector3::right, Vector3::right, 0},
        {Vector3::forward, Vector3::back, 180},
        {Vector3::up, Vector3::down, 180},
        {{1, 2, 3}, {-1, -2, -3}, 180},
    };
    for (const Case& c : cases) {
        Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_TRUE(Near(q * c.from.normalized(), c.to.normalized(), kTolerance));
        // Arriving at the target is not enough, since a rotation with an extra twist about it
        // would arrive too. The angle shows that no such twist was added.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, q), c.angle, 1e-2f);
    }
    // Turning a horizontal direction around does so about the vertical, keeping up up.
    EXPECT_TRUE(Near(Quaternion::FromToRotation(Vector3::forward, Vector3::back) * Vector3::up, Vector3::up));
    // A zero vector has no direction to turn from, so nothing is turned.
    EXPECT_TRUE(Quaternion::FromToRotation(Vector3::zero, Vector3::up).Equals(Quaternion::identity));
}

TEST(QuaternionTest, AngleBetweenRotations) {
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity, Quaternion::Euler(0, 90, 0)), 90, 1e-3f);
    // Measured across the seam: 20 degrees, not 340.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0)), 20, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(0, 0, 0), Quaternion::Euler(180, 0, 0)), 180, 1e-3f);
    // The half angle of the combined turn satisfies cos = cos(15) * cos(20) = 0.9077, so it is
    // 24.8 degrees and the whole angle 49.6.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::Euler(30, 0, 0), Quaternion::Euler(0, 40, 0)), 49.6f, 0.1f);
    // q and -q are the same rotation.
    Quaternion q = Quaternion::Euler(10, 20, 30);
    Quaternion negated(-q.x, -q.y, -q.z, -q.w);
    // The comparison is exact, so rounding in the calculation must not leave a small angle behind.
    EXPECT_EQ(Quaternion::Angle(q, negated), 0.0f);
    // `==` compares the quaternions themselves, as the original engine did: the negated form is
    // the same rotation but not equal.
    EXPECT_FALSE(q == negated);
    // These inputs are 0.05 and 0.3 degrees away from q, with dot products about 1e-7 and 3.4e-6
    // short of 1. The tolerance of == has to fall between the two.
    EXPECT_TRUE(q == Quaternion::Euler(10.05f, 20, 30));
    EXPECT_FALSE(q == Quaternion::Euler(10.3f, 20, 30));
}

TEST(QuaternionTest, InterpolationFollowsTheShorterArc) {
    Quaternion a = Quaternion::identity, b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2.0f), b));  // t clamped
    // Without the clamp, t = 2 carries on past b by the same arc again, to 180.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2.0f), Quaternion::Euler(0, 180, 0)));
    // 10 and 350 degrees meet at 0, not at 180.
    EXPECT_TRUE(
        SameRotation(Quaternion::Slerp(Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 0.5f),
                     Quaternion::identity));
    // Same when one input is stored negated.
    Quaternion negatedB(-b.x, -b.y, -b.z, -b.w);
    // The dot product of a and negatedB is negative. Unless one of them is flipped, the path goes
    // the long way round and its midpoint is a yaw of -135 instead of 45.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, negatedB, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Nearly equal inputs take the straight-line path without dividing by a tiny sine.
    Quaternion tiny = Quaternion::Euler(0, 0.001f, 0);
    // The dot product of these two rounds to 1 in float, so a sine derived from it would be 0 and
    // dividing by it would give NaN.
    Quaternion mid = Quaternion::Slerp(a, tiny, 0.5f);
    EXPECT_FALSE(std::isnan(mid.w));
    EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 0.0005f, 0), 1e-4f));
    // Lerp is normalized and also takes the shorter arc.
    Quaternion lerped = Quaternion::Lerp(a, negatedB, 0.5f);
    // The plain average of the two has a squared length of about 0.854, so this fails if the
    // normalizing step is left out.
    EXPECT_NEAR(Quaternion::Dot(lerped, lerped), 1.0f, 1e-5f);
    // Halfway, a normalized Lerp agrees with Slerp by symmetry. This does not hold for other
    // values of t between the ends.
    EXPECT_TRUE(SameRotation(lerped, Quaternion::Euler(0, 45, 0)));
}

TEST(QuaternionTest, RotateTowardsStepsByAtMostTheGivenAngle) {
    Quaternion from = Quaternion::identity, to = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 30), Quaternion::Euler(0, 30, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, 120), to));  // no overshoot
    // A negative step moves away from the target, here to the far side of the start.
    EXPECT_TRUE(SameRotation(Quaternion::RotateTowards(from, to, -30), Quaternion::Euler(0, -30, 0)));
    // With no angle left between the two, the result must be the target itself and not the outcome
    // of a division by zero.
    EXPECT_TRUE(Quaternion::RotateTowards(to, to, 5).Equals(to));
}

TEST(QuaternionTest, InverseAndNormalize) {
    Quaternion q = Quaternion::Euler(25, -70, 140);
    Vector3 v(1, 2, 3);
    // Undoing q brings v back. The tolerance is looser than the default because v is longer than a
    // unit vector and is rotated twice.
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-4f));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity));
    // A zero quaternion cannot be scaled to unit length, so identity stands in for it.
    EXPECT_TRUE(Quaternion::Normalize({0, 0, 0, 0}).Equals(Quaternion::identity));
    Quaternion scaled(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
    EXPECT_TRUE(SameRotation(scaled.normalized(), q));
    EXPECT_TRUE(Quaternion().Equals(Quaternion::identity));
    // Without an axis there is no turn, whatever the angle. The next check shows that an axis of
    // length 5 works like a unit one.
    EXPECT_TRUE(Quaternion::AngleAxis(45, Vector3::zero).Equals(Quaternion::identity));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
}

}  // namespace
}  // namespace engine
