/*
 * Implements the scalar helpers that need more than a line, all without state except for the
 * velocity that SmoothDamp's caller keeps. Float-to-int conversions round in double and then pass
 * through one saturating cast. The angle functions rest on Repeat, which wraps a difference into
 * one turn before it is folded to the shorter way round.
 */
#include "engine/math/Mathf.h"

#include <climits>

namespace engine {

namespace {

// Rounds to the nearest integer with halves to even, independent of the FPU rounding mode (which
// std::nearbyint would depend on).
double RoundHalfToEven(double value) {
    // floor goes toward negative infinity, so diff is never negative: -2.5 has floor -3 and diff
    // 0.5, and as -3 is odd the result is -2.
    double floor = std::floor(value);
    double diff = value - floor;
    if (diff > 0.5) return floor + 1.0;
    if (diff < 0.5) return floor;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

int SaturateToInt(double value) {
    // NaN is tested first because it fails both range checks below, and casting it to int is
    // undefined.
    if (std::isnan(value)) return 0;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    // The limit is compared in double, which holds INT_MAX exactly; a float would round it up to
    // 2147483648.
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

template <typename T>
T MinOf(std::span<const T> values) {
    if (values.empty()) return T{};
    T result = values[0];
    for (T v : values.subspan(1))
        result = v < result ? v : result;
    return result;
}

template <typename T>
T MaxOf(std::span<const T> values) {
    if (values.empty()) return T{};
    T result = values[0];
    for (T v : values.subspan(1))
        result = v > result ? v : result;
    return result;
}

}  // namespace

int Mathf::SaturatingAdd(int a, int b) {
    int sum = 0;
    // Only operands of the same sign can overflow, so the sign of b alone tells which limit was
    // passed.
    if (__builtin_add_overflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    return sum;
}

int Mathf::Abs(int value) {
    if (value == INT_MIN) return INT_MAX;
    return value < 0 ? -value : value;
}

float Mathf::Round(float f) {
    return static_cast<float>(RoundHalfToEven(f));
}

int Mathf::RoundToInt(float f) {
    return SaturateToInt(RoundHalfToEven(f));
}

int Mathf::FloorToInt(float f) {
    return SaturateToInt(std::floor(static_cast<double>(f)));
}

int Mathf::CeilToInt(float f) {
    return SaturateToInt(std::ceil(static_cast<double>(f)));
}

float Mathf::Clamp(float value, float min, float max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

int Mathf::Clamp(int value, int min, int max) {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

float Mathf::Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}

float Mathf::Min(std::span<const float> values) {
    return MinOf(values);
}
int Mathf::Min(std::span<const int> values) {
    return MinOf(values);
}
float Mathf::Max(std::span<const float> values) {
    return MaxOf(values);
}
int Mathf::Max(std::span<const int> values) {
    return MaxOf(values);
}

bool Mathf::Approximately(float a, float b) {
    // The second bound, small but above zero, lets two zeros pass the strict comparison.
    return Abs(b - a) < Max(1e-6f * Max(Abs(a), Abs(b)), Epsilon * 8.0f);
}

float Mathf::InverseLerp(float a, float b, float value) {
    if (a == b) return 0.0f;
    // a may be greater than b: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return Clamp01((value - a) / (b - a));
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    // The cubic 3t^2 - 2t^3 is flat at both ends: t = 0.25 becomes 0.15625.
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

float Mathf::MoveTowards(float current, float target, float maxDelta) {
    // Returning the target itself avoids overshoot and rounding drift on the last step. A negative
    // maxDelta never passes this test.
    if (Abs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // The result is not wrapped: from 350 toward 10 by 15, delta is 20 and the answer is 365. The
    // next such step returns 10.
    return MoveTowards(current, current + delta, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::Repeat(float t, float length) {
    // Subtracts whole lengths, rounding down so that negative t wraps upward; the clamp holds
    // rounding errors within the bounds.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 lies 1 past the peak and gives 3 - 1 = 2.
    return length - Abs(t - length);
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    // The classic exponential approximation of a critically damped spring.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // The polynomial stands in for e^x, so decay is close to e^-x without a call to exp.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTarget = target;

    float maxChange = maxSpeed * smoothTime;
    // Limiting the distance limits the speed. The target is then moved to match the shortened
    // distance, which is why the real one was saved for the overshoot test.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;

    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;

    // Landed on or past the target: stop there. (Dividing the zero distance by deltaTime, as the
    // textbook version does, gives NaN when deltaTime is 0; the velocity is simply 0.)
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

}  // namespace engine
