#pragma once
// Easing curves: map a tween's normalized time t in [0, 1] to its progress. Every built-in curve
// maps 0 to 0 and 1 to 1 exactly, so a tween always starts on its start value and ends on its
// end value; Back and Elastic overshoot in between.
//
// Two parameters shape some curves (the names follow the tween setters):
//  - overshootOrAmplitude: the overshoot of the Back curves (default 1.70158, about 10 %), the
//    amplitude of the Elastic curves (values below 1 count as 1), and the number of flashes of the
//    Flash curves (its whole part, at least 1).
//  - period: the period of the Elastic curves as a fraction of the tween's duration (0 picks 0.3,
//    or 0.45 for InOutElastic), and the decay of the Flash curves, in [-1, 1]: 0 keeps every
//    flash full, positive values make the flashes fade with time (the value settles on the end),
//    negative values start them faint and make them grow toward the end.
//
// The Flash curves go back and forth between start and end: with n flashes they rise to the end,
// fall back, rise again ... n rises and n - 1 falls of equal length, so they always end on the end
// value. Flash moves linearly on each leg, InFlash eases into each leg, OutFlash out of it and
// InOutFlash both.

#include <functional>

#include "engine/assets/EnumNames.h"

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    Flash,
    InFlash,
    OutFlash,
    InOutFlash,
};
// Member names ("OutQuad") and the members in declaration order: EnumName, EnumMembers.
ENGINE_ENUM(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic,
            InOutCubic, InQuart, OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo,
            InOutExpo, InCirc, OutCirc, InOutCirc, InElastic, OutElastic, InOutElastic, InBack, OutBack,
            InOutBack, InBounce, OutBounce, InOutBounce, Flash, InFlash, OutFlash, InOutFlash)

// A custom curve: normalized time in, progress out. Nothing forces it through (0, 0) and (1, 1);
// a tween with a custom curve ends wherever the curve puts it.
using EaseFunction = std::function<float(float)>;

namespace Easing {

inline constexpr float kDefaultOvershoot = 1.70158f;
inline constexpr float kDefaultPeriod = 0.0f;

// Progress of `ease` at normalized time t (clamped to [0, 1]).
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot,
               float period = kDefaultPeriod);

}  // namespace Easing
}  // namespace engine
