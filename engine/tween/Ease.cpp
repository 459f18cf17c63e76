/*
 * Maps the normalized time of a tween to its eased progress, without keeping any state. Evaluate
 * settles the two ends itself and passes the times between them to EvaluateInterior, which picks a
 * formula by the ease. Two extra numbers shape some curves, and their meaning depends on the
 * family: overshoot for Back, amplitude and period for Elastic, flash count and decay for Flash.
 * The work is done in double and narrowed to float at the end.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine::Easing {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoPi = kPi * 2.0;

double InPower(double t, int power) {
    return std::pow(t, power);
}
// InPower turned round both axes: at t = 0.5 with power 3 it gives 1 - 0.125 = 0.875.
double OutPower(double t, int power) {
    return 1.0 - std::pow(1.0 - t, power);
}
// Each half runs on doubled time at half height, and both meet at 0.5. For t = 0.75 and power 2
// the second half gives 1 - 0.25 / 2 = 0.875.
double InOutPower(double t, int power) {
    return t < 0.5 ? std::pow(2.0 * t, power) / 2.0 : 1.0 - std::pow(2.0 - 2.0 * t, power) / 2.0;
}

double OutBounce(double t) {
    constexpr double k = 7.5625;
    constexpr double d = 2.75;
    if (t < 1.0 / d) return k * t * t;
    if (t < 2.0 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}
double InBounce(double t) {
    return 1.0 - OutBounce(1.0 - t);
}

// With s above 0 the curve dips below 0 before it rises: s = 1 and t = 0.25 give 0.0625 * (0.5 -
// 1) = -0.03125.
double InBack(double t, double s) {
    return t * t * ((s + 1.0) * t - s);
}
double OutBack(double t, double s) {
    t -= 1.0;
    return t * t * ((s + 1.0) * t + s) + 1.0;
}
double InOutBack(double t, double s) {
    // Both halves are scaled to half height, which would shrink the overshoot as well, so s is
    // enlarged first.
    s *= 1.525;
    if (t < 0.5) return InBack(2.0 * t, s) / 2.0;
    return (OutBack(2.0 * t - 1.0, s) + 1.0) / 2.0;
}

// Elastic curves: a sine wave under an exponential envelope. `s` shifts the wave so that the
// curve leaves 0 (or reaches 1) with the requested amplitude.
struct ElasticShape {
    double amplitude;
    double period;
    double shift;
};
ElasticShape MakeElastic(double amplitude, double period, double defaultPeriod) {
    if (period <= 0.0) period = defaultPeriod;
    // asin takes no argument above 1, so smaller amplitudes are raised to 1. The quarter period is
    // what the general formula gives there, as asin(1) is a quarter turn.
    if (amplitude < 1.0) return {1.0, period, period / 4.0};
    return {amplitude, period, period / kTwoPi * std::asin(1.0 / amplitude)};
}
// At t = 1 the envelope is 1 and the shifted sine is -1 / amplitude, so the curve arrives at 1 for
// any amplitude.
double InElastic(double t, const ElasticShape& e) {
    t -= 1.0;
    return -(e.amplitude * std::pow(2.0, 10.0 * t) * std::sin((t - e.shift) * kTwoPi / e.period));
}
double OutElastic(double t, const ElasticShape& e) {
    return e.amplitude * std::pow(2.0, -10.0 * t) * std::sin((t - e.shift) * kTwoPi / e.period) + 1.0;
}
// The shift doubles along with the period because their ratio sets the wave's phase, which must
// stay the same for the halves to meet at 0.5.
double InOutElastic(double t, const ElasticShape& e) {
    // The halves run on doubled time, so the period (a fraction of the whole tween) doubles too.
    ElasticShape half{e.amplitude, e.period * 2.0, e.shift * 2.0};
    if (t < 0.5) return InElastic(2.0 * t, half) / 2.0;
    return (OutElastic(2.0 * t - 1.0, half) + 1.0) / 2.0;
}

enum class LegShape { Linear, In, Out, InOut };
double ShapeLeg(LegShape shape, double u) {
    switch (shape) {
        case LegShape::Linear:
            return u;
        case LegShape::In:
            return InPower(u, 2);
        case LegShape::Out:
            return OutPower(u, 2);
        case LegShape::InOut:
            return InOutPower(u, 2);
    }
    return u;
}

// n flashes = n rises to the end value separated by n - 1 falls; the depth of each fall follows
// the decay (see Ease.h).
double FlashCurve(double t, double count, double decay, LegShape shape) {
    // Fractions are dropped and anything below 1 counts as one flash: 3.7 gives 3 flashes and so 5
    // legs.
    const int flashes = std::max(1, static_cast<int>(std::floor(count)));
    const int legs = 2 * flashes - 1;
    decay = std::clamp(decay, -1.0, 1.0);
    // With 5 legs, t = 0.5 gives 2.5, which is leg 2 at half its way. The upper limit keeps the
    // index on the last leg should t * legs reach `legs`.
    const int leg = std::min(legs - 1, static_cast<int>(std::floor(t * legs)));
    const double u = std::clamp(t * legs - leg, 0.0, 1.0);
    // Depth of the fall that ends at normalized time `bottomTime` (1 = all the way to the start).
    auto depthAt = [&](double bottomTime) {
        // Positive decay makes later falls shallower, negative decay makes them deeper. With 3
        // flashes the falls end at 0.4 and 0.8: decay 1 gives depths 0.6 and 0.2, decay -1 gives
        // 0.4 and 0.8, and decay 0 gives 1 for both.
        return decay >= 0.0 ? 1.0 - decay * bottomTime : 1.0 + decay * (1.0 - bottomTime);
    };
    const double s = ShapeLeg(shape, u);
    if (leg % 2 == 1) {  // falling from the end value to this fall's bottom
        const double bottom = 1.0 - depthAt(static_cast<double>(leg + 1) / legs);
        return 1.0 + (bottom - 1.0) * s;
    }
    // A rise starts at the bottom of the fall before it: leg 2 asks for the depth at 2 / legs, the
    // same time leg 1 ended on, so the curve has no jump.
    const double low = leg == 0 ? 0.0 : 1.0 - depthAt(static_cast<double>(leg) / legs);
    return low + (1.0 - low) * s;
}

double EvaluateInterior(Ease ease, double t, double overshoot, double period) {
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0 - std::cos(t * kHalfPi);
        case Ease::OutSine:
            return std::sin(t * kHalfPi);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0) / 2.0;
        case Ease::InQuad:
            return InPower(t, 2);
        case Ease::OutQuad:
            return OutPower(t, 2);
        case Ease::InOutQuad:
            return InOutPower(t, 2);
        case Ease::InCubic:
            return InPower(t, 3);
        case Ease::OutCubic:
            return OutPower(t, 3);
        case Ease::InOutCubic:
            return InOutPower(t, 3);
        case Ease::InQuart:
            return InPower(t, 4);
        case Ease::OutQuart:
            return OutPower(t, 4);
        case Ease::InOutQuart:
            return InOutPower(t, 4);
        case Ease::InQuint:
            return InPower(t, 5);
        case Ease::OutQuint:
            return OutPower(t, 5);
        case Ease::InOutQuint:
            return InOutPower(t, 5);
        case Ease::InExpo:
            return std::pow(2.0, 10.0 * (t - 1.0));
        case Ease::OutExpo:
            return 1.0 - std::pow(2.0, -10.0 * t);
        case Ease::InOutExpo:
            return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0
                           : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
        case Ease::InCirc:
            return 1.0 - std::sqrt(1.0 - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
        case Ease::InOutCirc:
            return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                           : (std::sqrt(1.0 - (2.0 - 2.0 * t) * (2.0 - 2.0 * t)) + 1.0) / 2.0;
        case Ease::InElastic:
            // The default period replaces one of zero or less; the InOut form has a longer one.
            return InElastic(t, MakeElastic(overshoot, period, 0.3));
        case Ease::OutElastic:
            return OutElastic(t, MakeElastic(overshoot, period, 0.3));
        case Ease::InOutElastic:
            return InOutElastic(t, MakeElastic(overshoot, period, 0.45));
        case Ease::InBack:
            return InBack(t, overshoot);
        case Ease::OutBack:
            return OutBack(t, overshoot);
        case Ease::InOutBack:
            return InOutBack(t, overshoot);
        case Ease::InBounce:
            return InBounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5 ? InBounce(2.0 * t) / 2.0 : (OutBounce(2.0 * t - 1.0) + 1.0) / 2.0;
        case Ease::Flash:
            return FlashCurve(t, overshoot, period, LegShape::Linear);
        case Ease::InFlash:
            return FlashCurve(t, overshoot, period, LegShape::In);
        case Ease::OutFlash:
            return FlashCurve(t, overshoot, period, LegShape::Out);
        case Ease::InOutFlash:
            return FlashCurve(t, overshoot, period, LegShape::InOut);
    }
    // Reached only by a value outside the listed eases, which then runs linearly.
    return t;
}

}  // namespace

// The first test is written as a negation so that a NaN time also returns 0. Between the ends the
// result may leave the range 0 to 1, as Back and Elastic do.
float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // The end points are pinned rather than computed: several formulas (bounce, elastic, expo)
    // only come close to 0 and 1 there, and a tween must land exactly on its values.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return static_cast<float>(EvaluateInterior(ease, t, overshootOrAmplitude, period));
}

}  // namespace engine::Easing
