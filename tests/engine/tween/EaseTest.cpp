// Easing curves: end points of every curve, hand-worked values in between, and tweens landing
// exactly on their values whatever the curve.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TweenTestSupport.h"

using namespace engine;

namespace {

struct Shape {
    float overshoot;
    float period;
};
constexpr Shape kShapes[] = {
    {Easing::kDefaultOvershoot, Easing::kDefaultPeriod},
    {3.0f, 0.5f},   // three flashes fading; a tall elastic
    {2.0f, -1.0f},  // two flashes growing
    {0.5f, 1.0f},   // amplitude below 1; under one flash
};

TEST(EaseTest, EveryCurveRunsFromZeroToOneWithoutJumpsAtTheEnds) {
    for (const auto& [name, ease] : EnumMembers<Ease>()) {
        for (const Shape& shape : kShapes) {
            SCOPED_TRACE(name + " overshoot " + std::to_string(shape.overshoot) + " period " +
                         std::to_string(shape.period));
            EXPECT_EQ(Easing::Evaluate(ease, 0.0f, shape.overshoot, shape.period), 0.0f);
            EXPECT_EQ(Easing::Evaluate(ease, 1.0f, shape.overshoot, shape.period), 1.0f);
            // The exponential curves leave 0 (or reach 1) with a step of 2^-10; the rest are continuous
            // (the circular ones with a vertical tangent, hence the tiny offset).
            EXPECT_NEAR(Easing::Evaluate(ease, 1e-7f, shape.overshoot, shape.period), 0.0f, 2e-3f);
            EXPECT_NEAR(Easing::Evaluate(ease, 1.0f - 1e-7f, shape.overshoot, shape.period), 1.0f, 2e-3f);
        }
    }
}

struct MidValue {
    Ease ease;
    float t;
    float expected;
    Shape shape = {Easing::kDefaultOvershoot, Easing::kDefaultPeriod};
};

TEST(EaseTest, HandWorkedValues) {
    const MidValue cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::sqrt(0.5f)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5f)},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InExpo, 0.5f, 0.03125f},
        {Ease::OutExpo, 0.5f, 0.96875f},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        // 0.25 × (2.70158 × 0.5 − 1.70158): dips below the start before leaving.
        {Ease::InBack, 0.5f, -0.0876975f},
        {Ease::OutBack, 0.5f, 1.0876975f},
        {Ease::InBack, 0.5f, -0.25f, {3.0f, 0.0f}},  // overshoot 3: 0.25 × (4 × 0.5 − 3)
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},       // first touch of the floor
        {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
        // Amplitude 1, period 0.3: 1 + 2^-5 × sin(2π × (0.5 − 0.075) / 0.3) = 1 + 1/32 × sin(5π/6).
        {Ease::OutElastic, 0.5f, 1.015625f, {1.0f, 0.3f}},
        // Three flashes: up by 0.2, down by 0.4, up by 0.6, down by 0.8, up at 1.
        {Ease::Flash, 0.1f, 0.5f, {3.0f, 0.0f}},
        {Ease::Flash, 0.2f, 1.0f, {3.0f, 0.0f}},
        {Ease::Flash, 0.4f, 0.0f, {3.0f, 0.0f}},
        {Ease::Flash, 0.5f, 0.5f, {3.0f, 0.0f}},
        // Fading flashes (decay 1) fall less and less: to 1 − (1 − 0.4) and 1 − (1 − 0.8).
        {Ease::Flash, 0.4f, 0.4f, {3.0f, 1.0f}},
        {Ease::Flash, 0.8f, 0.8f, {3.0f, 1.0f}},
        // Growing flashes (decay −1) fall more and more.
        {Ease::Flash, 0.4f, 0.6f, {3.0f, -1.0f}},
        {Ease::Flash, 0.8f, 0.2f, {3.0f, -1.0f}},
        {Ease::InFlash, 0.1f, 0.25f, {3.0f, 0.0f}},
        {Ease::OutFlash, 0.1f, 0.75f, {3.0f, 0.0f}},
        // The default overshoot is under two flashes: one smooth in-out leg.
        {Ease::InOutFlash, 0.25f, 0.125f},
        {Ease::Flash, 0.5f, 0.5f},
    };
    for (const MidValue& c : cases) {
        SCOPED_TRACE(std::string(EnumName(c.ease)) + " at " + std::to_string(c.t));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t, c.shape.overshoot, c.shape.period), c.expected, 1e-5f);
    }
}

using EaseTweenTest = tweentest::TweenTest;

TEST_F(EaseTweenTest, EveryCurveStartsAndEndsATweenExactlyOnItsValues) {
    for (const auto& [name, ease] : EnumMembers<Ease>()) {
        SCOPED_TRACE(name);
        std::vector<float> seen;
        Tweens::Float(0.1f, 0.7f, 0.5f, [&](float v) { seen.push_back(v); })
            .SetEase(ease, 3.0f, 0.5f)
            .SetDelay(0.1f);
        for (int i = 0; i < 7; ++i)
            Step(0.1);
        ASSERT_EQ(seen.size(), 6u);
        EXPECT_EQ(seen.front(), 0.1f);
        EXPECT_EQ(seen.back(), 0.7f);
    }
}

TEST_F(EaseTweenTest, CustomCurveShapesTheTween) {
    float value = 0;
    Tweens::Float(0, 8, 1.0f, [&](float v) { value = v; }).SetEase([](float t) { return t * t * t; });
    Play(0.5);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

}  // namespace
