/*
 * Does arithmetic on four floats, with w treated like the other three in lengths, products and
 * comparisons. Magnitude, normalizing and == all rest on sqrMagnitude, and Lerp goes through
 * LerpUnclamped. Equals is exact, while == accepts a small difference.
 */
#pragma once
// Four-component float vector: homogeneous coordinates and matrix rows/columns, shader values.
// Converts implicitly from Vector3/Vector2 (missing components 0) and to them (extra ones dropped).

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 0.0f;

    static constexpr float kEpsilon = 1e-5f;

    constexpr Vector4() = default;
    constexpr Vector4(float x, float y, float z, float w) : x(x), y(y), z(z), w(w) {}
    // With w = 0 a homogeneous transform treats the result as a direction and ignores translation;
    // a point needs w = 1 from the four-float constructor.
    constexpr Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(0.0f) {}   // NOLINT: implicit by design
    constexpr Vector4(const Vector2& v) : x(v.x), y(v.y), z(0.0f), w(0.0f) {}  // NOLINT: implicit by design
    constexpr operator Vector3() const { return {x, y, z}; }                   // NOLINT: implicit by design
    constexpr operator Vector2() const { return {x, y}; }                      // NOLINT: implicit by design

    static const Vector4 zero;
    static const Vector4 one;

    // Unchecked: an index other than 0, 1 or 2, even a negative one, gives w.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
    // A length of 1e-5 or less gives the zero vector instead of a division by zero. (0, 0, 3, 4)
    // has length 5 and becomes (0, 0, 0.6, 0.8).
    Vector4 normalized() const {
        float mag = magnitude();
        return mag > kEpsilon ? Vector4(x / mag, y / mag, z / mag, w / mag) : Vector4();
    }
    constexpr bool Equals(const Vector4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }

    constexpr Vector4 operator-() const { return {-x, -y, -z, -w}; }

    static constexpr float Dot(const Vector4& a, const Vector4& b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    static constexpr Vector4 Scale(const Vector4& a, const Vector4& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }
    // t outside [0, 1] extrapolates: 2 to 6 at t = 1.5 gives 8.
    static constexpr Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
        return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    }
    static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
        return LerpUnclamped(a, b, Mathf::Clamp01(t));
    }
};

// Defined out here because Vector4 is still incomplete inside its own body.
inline constexpr Vector4 Vector4::zero{0.0f, 0.0f, 0.0f, 0.0f};
inline constexpr Vector4 Vector4::one{1.0f, 1.0f, 1.0f, 1.0f};

constexpr Vector4 operator+(const Vector4& a, const Vector4& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
constexpr Vector4 operator-(const Vector4& a, const Vector4& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
constexpr Vector4 operator*(const Vector4& v, float s) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator*(float s, const Vector4& v) {
    return {v.x * s, v.y * s, v.z * s, v.w * s};
}
constexpr Vector4 operator/(const Vector4& v, float s) {
    return {v.x / s, v.y / s, v.z / s, v.w / s};
}
// Squared lengths spare the root: a difference of 5e-6 in w alone gives 2.5e-11, below 1e-10, so
// equal. A NaN, or the same infinity on both sides, makes the difference NaN and the result false.
constexpr bool operator==(const Vector4& a, const Vector4& b) {
    return (a - b).sqrMagnitude() < Vector4::kEpsilon * Vector4::kEpsilon;
}

}  // namespace engine
