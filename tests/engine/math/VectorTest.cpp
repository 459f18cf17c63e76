/*
 * Fixes the numeric conventions of the vector types: a left-handed axis frame, angles in degrees,
 * approximate == beside exact Equals, and a defined result for zero-length input. The tests feed
 * hand-computed values through the vector operations and compare with a tolerance where rounding
 * may creep in, and with Equals where the result has to match exactly. The last test checks at
 * compile time which types can be multiplied, and at run time how components are dropped or filled
 * with 0 when the size changes.
 */
#include <gtest/gtest.h>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

using engine::testing::Near;

TEST(VectorTest, AxesFormALeftHandedFrame) {
    EXPECT_TRUE(Vector3::Cross(Vector3::right, Vector3::up).Equals(Vector3::forward));
    EXPECT_TRUE(Vector3::Cross(Vector3::up, Vector3::forward).Equals(Vector3::right));
    EXPECT_TRUE(Vector3::Cross(Vector3::forward, Vector3::right).Equals(Vector3::up));
    EXPECT_TRUE((-Vector3::forward).Equals(Vector3::back));
    EXPECT_TRUE((-Vector3::right).Equals(Vector3::left));
    EXPECT_TRUE((-Vector3::up).Equals(Vector3::down));
}

TEST(VectorTest, NormalizeTreatsTinyVectorsAsZero) {
    struct Case {
        Vector3 input;
        Vector3 expected;
    };
    const Case cases[] = {
        {{3, 0, 4}, {0.6f, 0, 0.8f}}, {{0, 0, 0}, {0, 0, 0}},
        {{1e-5f, 0, 0}, {0, 0, 0}},  // exactly the threshold: still zero
        {{2e-5f, 0, 0}, {1, 0, 0}},  // just above it: a unit vector
        {{0, -1e-6f, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(c.input.normalized(), c.expected));
        Vector3 inPlace = c.input;
        inPlace.Normalize();
        // The in-place form has to give exactly what the returning one gives, including the cutoff
        // to zero.
        EXPECT_TRUE(inPlace.Equals(c.input.normalized()));
    }
    EXPECT_TRUE(Vector2(1e-6f, 0).normalized().Equals(Vector2::zero));
    EXPECT_TRUE(Near(Vector2(0, -5).normalized(), Vector2(0, -1)));
}

TEST(VectorTest, EqualityIsApproximateButEqualsIsExact) {
    Vector3 a(1, 2, 3);
    Vector3 closeBy(1.000009f, 2, 3);  // difference 9e-6: squared 8.1e-11 < 1e-10
    Vector3 apart(1.00002f, 2, 3);     // squared difference 4e-10
    EXPECT_TRUE(a == closeBy);
    EXPECT_FALSE(a.Equals(closeBy));
    EXPECT_TRUE(a != apart);
    // The squared differences are about 1e-12 and 1e-8, on either side of the 1e-10 limit.
    EXPECT_TRUE(Vector2(1, 1) == Vector2(1.000001f, 1));
    EXPECT_FALSE(Vector2(1, 1) == Vector2(1.0001f, 1));
}

TEST(VectorTest, AnglesInDegrees) {
    struct Case {
        Vector3 from, to;
        float angle;
        // Takes its sign from the turn about up: forward to left is 90 unsigned but -90 here.
        // Forward to back has no side to prefer and counts as +180.
        float signedAboutUp;
    };
    const Case cases[] = {
        {Vector3::forward, Vector3::right, 90, 90},  // a turn to the right seen from above is positive
        {Vector3::forward, Vector3::left, 90, -90}, {Vector3::forward, Vector3::back, 180, 180},
        {Vector3::forward, {1, 0, 1}, 45, 45},      {{0, 0, 5}, {0, 0, 2}, 0, 0},
        {Vector3::zero, Vector3::right, 0, 0},    // degenerate input gives 0, not NaN
        {Vector3::forward, Vector3::up, 90, 90},  // no turn about up: the sign of 0 is +
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.angle, 1e-3f);
        EXPECT_NEAR(Vector3::SignedAngle(c.from, c.to, Vector3::up), c.signedAboutUp, 1e-3f);
    }
    EXPECT_NEAR(Vector2::Angle({1, 0}, {0, 1}), 90, 1e-3f);
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, 1}), 90, 1e-3f);  // counter-clockwise is positive in 2D
    EXPECT_NEAR(Vector2::SignedAngle({1, 0}, {0, -1}), -90, 1e-3f);
    // Nearly parallel vectors whose dot product rounds above 1 must not give NaN.
    float same = Vector3::Angle({0.6f, 0.8f, 0}, {0.6f, 0.8f, 0});
    EXPECT_FALSE(std::isnan(same));
    // An arc cosine is steep near 1: a cosine only 6e-8 short of 1 already gives about 0.02
    // degrees, hence the wider tolerance.
    EXPECT_NEAR(same, 0.0f, 0.03f);
}

TEST(VectorTest, ProjectionsAndReflection) {
    Vector3 v(3, 4, 5);
    // The length of the axis must not matter: the dot product 8 over the squared length 4 scales
    // (0, 2, 0) by 2.
    EXPECT_TRUE(Near(Vector3::Project(v, {0, 2, 0}), {0, 4, 0}));
    EXPECT_TRUE(Near(Vector3::Project(v, Vector3::zero), Vector3::zero));
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, {0, 3, 0}), {3, 0, 5}));
    // A zero normal defines no plane, so nothing is taken away and v comes back.
    EXPECT_TRUE(Near(Vector3::ProjectOnPlane(v, Vector3::zero), v));
    EXPECT_TRUE(Near(Vector3::Reflect({1, -1, 0}, Vector3::up), {1, 1, 0}));
    EXPECT_TRUE(Near(Vector2::Reflect({1, -1}, Vector2::up), Vector2(1, 1)));
    EXPECT_TRUE(Near(Vector3::Scale({1, 2, 3}, {2, 3, 4}), {2, 6, 12}));
    EXPECT_TRUE(Near(Vector3::Min({1, 5, 3}, {2, 4, 3}), {1, 4, 3}));
    EXPECT_TRUE(Near(Vector3::Max({1, 5, 3}, {2, 4, 3}), {2, 5, 3}));
}

TEST(VectorTest, SteppingAndClamping) {
    // MoveTowards lands exactly on the target once within reach, so "position == target" checks work.
    Vector3 start(0, 0, 0), target(3, 0, 4);
    EXPECT_TRUE(Near(Vector3::MoveTowards(start, target, 1), {0.6f, 0, 0.8f}));
    EXPECT_TRUE(Vector3::MoveTowards(start, target, 5).Equals(target));
    EXPECT_TRUE(Vector3::MoveTowards(start, target, 50).Equals(target));
    EXPECT_TRUE(Near(Vector3::MoveTowards(start, target, -1), {-0.6f, 0, -0.8f}));
    // At zero distance there is no direction to divide out, so the target itself has to come back
    // instead of NaN.
    EXPECT_TRUE(Vector3::MoveTowards(target, target, 1).Equals(target));

    EXPECT_TRUE(Near(Vector3::ClampMagnitude({3, 0, 4}, 2.5f), {1.5f, 0, 2}));
    EXPECT_TRUE(Vector3::ClampMagnitude({3, 0, 4}, 10).Equals({3, 0, 4}));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude({0, 10}, 1), Vector2(0, 1)));

    EXPECT_TRUE(Near(Vector3::Lerp(start, target, 0.5f), {1.5f, 0, 2}));
    // Lerp holds the factor to at most 1, so 3 ends at the target; LerpUnclamped with 2 runs on to
    // twice the distance.
    EXPECT_TRUE(Near(Vector3::Lerp(start, target, 3), target));
    EXPECT_TRUE(Near(Vector3::LerpUnclamped(start, target, 2), {6, 0, 8}));
    EXPECT_FLOAT_EQ(Vector3::Distance(start, target), 5.0f);
    EXPECT_FLOAT_EQ(target.magnitude(), 5.0f);
    EXPECT_FLOAT_EQ(target.sqrMagnitude(), 25.0f);
}

// Holds when a * b compiles by any route, implicit conversions included, so it also notices an
// operator reached through another vector type.
template <typename T>
concept Multipliable = requires(T a, T b) {
    a* b;
};

TEST(VectorTest, ConversionsBetweenSizes) {
    // Implicit conversions must not turn a product of two Vector3s into a Vector2 one.
    static_assert(Multipliable<Vector2>);
    // A Vector3 turns into a Vector2 by itself, as the conversions below show, so a Vector2
    // operator open to converted arguments would accept two of them and lose z.
    static_assert(!Multipliable<Vector3>);
    static_assert(!Multipliable<Vector4>);

    Vector3 fromTwo = Vector2(1, 2);
    EXPECT_TRUE(fromTwo.Equals({1, 2, 0}));
    Vector2 fromThree = Vector3(1, 2, 3);
    EXPECT_TRUE(fromThree.Equals({1, 2}));
    Vector4 fromVector = Vector3(1, 2, 3);
    EXPECT_TRUE(fromVector.Equals({1, 2, 3, 0}));
    Vector3 dropW = Vector4(1, 2, 3, 4);
    EXPECT_TRUE(dropW.Equals({1, 2, 3}));
    EXPECT_FLOAT_EQ(Vector4::Dot({1, 2, 3, 4}, {1, 1, 1, 1}), 10.0f);
}

}  // namespace
}  // namespace engine
