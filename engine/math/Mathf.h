#pragma once
// Scalar math with the engine's conventions: angles in degrees unless a name says radians, float
// precision, and the exact edge-case behaviour game code ported from the original engine expects
// (Sign(0) is 1, Round sends halves to the even integer, Repeat never returns a negative value).
//
// Conversions to int saturate: values beyond the int range give INT_MIN/INT_MAX and NaN gives 0,
// so a bad float never turns into undefined behaviour.

#include <cmath>
#include <initializer_list>
#include <limits>
#include <span>

namespace engine {

class Mathf {
public:
    static constexpr float PI = 3.14159265358979f;
    static constexpr float Deg2Rad = PI * 2.0f / 360.0f;
    static constexpr float Rad2Deg = 1.0f / Deg2Rad;
    // The smallest positive float (a denormal), as on desktop players.
    static constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
    static constexpr float Infinity = std::numeric_limits<float>::infinity();
    static constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

    static float Abs(float f) { return std::fabs(f); }
    // |INT_MIN| does not fit an int; it saturates to INT_MAX.
    static int Abs(int value);
    // a + b, held at INT_MAX or INT_MIN instead of overflowing: counters read from saved data
    // (sessions, days, levels) may already stand at the limit.
    static int SaturatingAdd(int a, int b);

    static float Sqrt(float f) { return std::sqrt(f); }
    static float Sin(float radians) { return std::sin(radians); }
    static float Cos(float radians) { return std::cos(radians); }
    // Both at once, for the price of little more than one: the same numbers as Sin and Cos.
    static void SinCos(float radians, float& sin, float& cos) { ::sincosf(radians, &sin, &cos); }
    static float Tan(float radians) { return std::tan(radians); }
    static float Asin(float f) { return std::asin(f); }
    static float Acos(float f) { return std::acos(f); }
    static float Atan(float f) { return std::atan(f); }
    static float Atan2(float y, float x) { return std::atan2(y, x); }
    static float Pow(float f, float p) { return std::pow(f, p); }
    static float Exp(float power) { return std::exp(power); }
    static float Log(float f) { return std::log(f); }
    static float Log(float f, float base) { return std::log(f) / std::log(base); }
    static float Log10(float f) { return std::log10(f); }
    static float Floor(float f) { return std::floor(f); }
    static float Ceil(float f) { return std::ceil(f); }

    // Nearest integer; a value exactly halfway goes to the even neighbour (0.5 -> 0, 1.5 -> 2).
    static float Round(float f);
    static int RoundToInt(float f);
    static int FloorToInt(float f);
    static int CeilToInt(float f);

    // 1 for zero and positive values, -1 for negative ones (and NaN).
    static float Sign(float f) { return f >= 0.0f ? 1.0f : -1.0f; }

    // Values below `min` give `min`, values above `max` give `max` (tested in that order).
    static float Clamp(float value, float min, float max);
    static int Clamp(int value, int min, int max);
    static float Clamp01(float value);

    static float Min(float a, float b) { return a < b ? a : b; }
    static int Min(int a, int b) { return a < b ? a : b; }
    static float Max(float a, float b) { return a > b ? a : b; }
    static int Max(int a, int b) { return a > b ? a : b; }
    // Of a list: 0 when the list is empty.
    static float Min(std::span<const float> values);
    static int Min(std::span<const int> values);
    static float Max(std::span<const float> values);
    static int Max(std::span<const int> values);
    static float Min(std::initializer_list<float> values) {
        return Min(std::span(values.begin(), values.size()));
    }
    static int Min(std::initializer_list<int> values) {
        return Min(std::span(values.begin(), values.size()));
    }
    static float Max(std::initializer_list<float> values) {
        return Max(std::span(values.begin(), values.size()));
    }
    static int Max(std::initializer_list<int> values) {
        return Max(std::span(values.begin(), values.size()));
    }

    // True when a and b are within a millionth of the larger magnitude, or within 8 * Epsilon.
    static bool Approximately(float a, float b);

    // t is clamped to [0, 1].
    static float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
    static float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
    // Where `value` lies between a and b, clamped to [0, 1]; 0 when a == b.
    static float InverseLerp(float a, float b, float value);
    // Lerp along the shorter way round the circle (degrees); t is clamped to [0, 1].
    static float LerpAngle(float a, float b, float t);
    static float SmoothStep(float from, float to, float t);

    // Steps `current` toward `target` by at most `maxDelta` (a negative maxDelta moves away).
    static float MoveTowards(float current, float target, float maxDelta);
    // MoveTowards for angles in degrees, going the shorter way round.
    static float MoveTowardsAngle(float current, float target, float maxDelta);
    // The shortest difference from `current` to `target` in degrees, in (-180, 180].
    static float DeltaAngle(float current, float target);

    // Loops t into [0, length): Repeat(-1, 3) is 2.
    static float Repeat(float t, float length);
    // Goes 0 -> length -> 0 as t grows.
    static float PingPong(float t, float length);

    // Critically damped approach of `current` to `target`, never overshooting. `currentVelocity` is
    // the caller's state between calls. `deltaTime` is the frame time (pass Time::deltaTime()); a
    // zero deltaTime leaves the value where it is.
    static float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime);
};

}  // namespace engine
