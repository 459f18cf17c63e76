/*
 * Pins down the scalar math helpers by value tables and single checks, with most weight on the
 * edges: ties in rounding, floats that no int can hold, angles across the 0/360 seam, empty ranges
 * and frames of zero length. Results with rounding error are compared with a tolerance; where an
 * exact value is promised, such as a saturated int, EXPECT_EQ is used. Each test stands alone, and
 * only the SmoothDamp test carries state from one call to the next.
 */
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <vector>

namespace engine {
namespace {

TEST(MathfTest, RoundSendsHalvesToTheEvenNeighbour) {
    struct Case {
        float value;
        int expected;
    };
    // 0.49999997f is the float just below 0.5; adding 0.5 and flooring would wrongly give 1,
    // because the sum rounds up to 1.0f. The last case fails under the same shortcut: floats near
    // ten million are 1 apart, so 10000001.5 cannot be stored and becomes 10000002.
    const Case cases[] = {
        {0.5f, 0},
        {1.5f, 2},
        {2.5f, 2},
        {3.5f, 4},
        {-0.5f, 0},
        {-1.5f, -2},
        {-2.5f, -2},
        {22.5f, 22},
        {23.5f, 24},
        {0.49999997f, 0},
        {0.50000006f, 1},
        {2.4f, 2},
        {2.6f, 3},
        {-2.6f, -3},
        {-2.4f, -2},
        {0.0f, 0},
        {1e7f + 1.0f, 10000001},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Mathf::RoundToInt(c.value), c.expected) << c.value;
        // Float equality treats -0 and 0 as the same, so the case of -0.5 accepts a zero of either
        // sign.
        EXPECT_EQ(Mathf::Round(c.value), static_cast<float>(c.expected)) << c.value;
    }
}

TEST(MathfTest, IntConversionsFloorCeilAndSaturate) {
    // Floor goes toward minus infinity, so -0.5 gives -1 where a plain cast would give 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::FloorToInt(2.999f), 2);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(2.001f), 3);
    // A float outside the int range must not be undefined behaviour.
    EXPECT_EQ(Mathf::RoundToInt(3e9f), INT_MAX);
    EXPECT_EQ(Mathf::FloorToInt(-3e9f), INT_MIN);
    EXPECT_EQ(Mathf::CeilToInt(Mathf::Infinity), INT_MAX);
    // NaN has no nearest integer, and 0 is the defined answer.
    EXPECT_EQ(Mathf::RoundToInt(std::nanf("")), 0);
    // The negation of INT_MIN does not fit in an int, so the result saturates.
    EXPECT_EQ(Mathf::Abs(INT_MIN), INT_MAX);
    EXPECT_EQ(Mathf::Abs(-7), 7);
}

TEST(MathfTest, ApproximatelyUsesRelativeToleranceAndATinyAbsoluteOne) {
    struct Case {
        float a, b;
        bool expected;
    };
    // Around 1000 the tolerance is about 0.001, so a gap of 0.0005 passes and 0.002 does not. Next
    // to zero a relative tolerance shrinks to nothing, which is why the absolute one is needed.
    const Case cases[] = {
        {1.0f, 1.0f + 5e-7f, true},                         // within a millionth of 1
        {1.0f, 1.0f + 2e-6f, false},                        // beyond it
        {1000.0f, 1000.0005f, true},                        // tolerance grows with magnitude
        {1000.0f, 1000.002f, false}, {0.0f, 1e-45f, true},  // both within 8 * Epsilon of zero
        {0.0f, 1e-30f, false},                              // tiny, but far beyond 8 * Epsilon
        {-1.0f, 1.0f, false},        {0.1f + 0.2f, 0.3f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Mathf::Approximately(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}

TEST(MathfTest, RepeatAndPingPongWrapNegativeValuesIntoRange) {
    struct Case {
        float t, length, repeat, pingPong;
    };
    // Repeat(-4, 3) is -4 + 2 * 3 = 2. PingPong has a period of twice the length: for t = 4 and
    // length 3 it has passed the top by 1 and is back at 2, and t = -4 is the same as t = 2.
    const Case cases[] = {
        {0.0f, 3.0f, 0.0f, 0.0f},  {1.0f, 3.0f, 1.0f, 1.0f},  {3.0f, 3.0f, 0.0f, 3.0f},
        {4.0f, 3.0f, 1.0f, 2.0f},  {-1.0f, 3.0f, 2.0f, 1.0f}, {-3.0f, 3.0f, 0.0f, 3.0f},
        {-4.0f, 3.0f, 2.0f, 2.0f}, {7.5f, 3.0f, 1.5f, 1.5f},  {-370.0f, 360.0f, 350.0f, 350.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Mathf::Repeat(c.t, c.length), c.repeat, 1e-5f) << c.t;
        EXPECT_NEAR(Mathf::PingPong(c.t, c.length), c.pingPong, 1e-5f) << c.t;
    }
    // A tiny negative value may round up to `length` but never below zero or above it.
    float r = Mathf::Repeat(-1e-9f, 360.0f);
    EXPECT_GE(r, 0.0f);
    // Floats near 360 are about 3e-5 apart, so 360 - 1e-9 is stored as 360 itself and the upper
    // bound has to be inclusive.
    EXPECT_LE(r, 360.0f);
}

TEST(MathfTest, AnglesTakeTheShorterWayRound) {
    struct Case {
        float current, target, delta;
    };
    // The result lies in (-180, 180]: 270 becomes -90, while an exact half turn is reported as
    // +180 even for a target of -180.
    const Case cases[] = {
        {0, 90, 90},    {0, 270, -90}, {350, 10, 20}, {10, 350, -20},  {0, 180, 180},
        {0, -180, 180}, {720, 0, 0},   {-45, 45, 90}, {170, -170, 20}, {0, 540, 180},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c.current, c.target), c.delta, 1e-4f)
            << c.current << " -> " << c.target;

    // The result is not wrapped: 350 + 0.5 * 20 gives 360, not 0.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.5f), 0.0f, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(0, 90, 2.0f), 90.0f, 1e-4f);  // t clamped
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355.0f, 1e-4f);
    // The gap is only 20, so the step of 30 reaches the target, and the result is 10 rather than
    // 370.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 30), 10.0f, 1e-4f);  // lands on the target as given
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5.0f, 1e-4f);
}

TEST(MathfTest, InterpolationClampsWhereNamed) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 0.25f), 12.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, -1), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, 2), 20.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, 2), 30.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    // A reversed range works too: (15 - 20) / (10 - 20) = 0.5.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0.0f);  // empty range, not NaN
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5.0f);
    // 3t^2 - 2t^3 at 0.25 is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 3), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 30), 10.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3.0f);
}

TEST(MathfTest, ClampSignMinMaxEdgeCases) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-3.0f), -1.0f);
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.5f, 1.0f, 0.0f), 1.0f);  // below min wins when the bounds are swapped
    EXPECT_FLOAT_EQ(Mathf::Clamp01(1.5f), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Min({3.0f, -1.0f, 2.0f}), -1.0f);
    EXPECT_EQ(Mathf::Max({3, 9, 2}), 9);
    std::vector<float> empty;
    // An empty list yields 0 instead of reading a first element that is not there.
    EXPECT_EQ(Mathf::Max(empty), 0.0f);
    EXPECT_EQ(Mathf::Min(std::span<const int>()), 0);
    EXPECT_FLOAT_EQ(Mathf::Log(8.0f, 2.0f), 3.0f);
    EXPECT_FLOAT_EQ(Mathf::Rad2Deg * Mathf::PI, 180.0f);
    EXPECT_FLOAT_EQ(Mathf::Deg2Rad * 180.0f, Mathf::PI);
}

TEST(MathfTest, SmoothDampApproachesWithoutOvershootAndSurvivesAZeroFrame) {
    float velocity = 0.0f;
    float value = 0.0f;
    float previous = value;
    for (int frame = 0; frame < 120; ++frame) {
        // SmoothDamp takes velocity by reference and updates it, so the same variable must be
        // passed on every frame. 120 frames of 1/60 make 2 seconds, well beyond the smoothing time
        // of 0.3.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 1.0f / 60.0f);
        ASSERT_GE(value, previous) << "frame " << frame;
        ASSERT_LE(value, 10.0f) << "frame " << frame;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 0.01f);

    // maxSpeed bounds the step.
    velocity = 0.0f;
    // At 5 units per second a frame of 0.1 seconds may cover at most 0.5.
    float limited = Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 5.0f, 0.1f);
    EXPECT_LE(limited, 0.5f + 1e-4f);

    // Already at the target on a frame of zero length: the value stays and nothing becomes NaN.
    velocity = 0.0f;
    EXPECT_EQ(Mathf::SmoothDamp(3.0f, 3.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 3.0f);
    EXPECT_EQ(velocity, 0.0f);
    // With speed left over and a zero step the value must still hold. Only NaN is ruled out for
    // the velocity; its exact value is left open.
    velocity = 2.0f;
    EXPECT_EQ(Mathf::SmoothDamp(1.0f, 3.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 1.0f);
    EXPECT_FALSE(std::isnan(velocity));
}

}  // namespace
}  // namespace engine
