/*
 * Lets gtest show vectors and quaternions as numbers and supplies two closeness checks returning
 * an AssertionResult, so a failed EXPECT_TRUE reports both values. The PrintTo overloads sit in
 * the namespace of the types they print, because gtest finds them by argument-dependent lookup.
 * Near compares by component, SameRotation by the angle between two rotations.
 */
#pragma once
// Printing and tolerance helpers shared by the math tests.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

inline void PrintTo(const Vector2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
inline void PrintTo(const Vector3& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ", " << v.z << ")";
}
inline void PrintTo(const Quaternion& q, std::ostream* os) {
    *os << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") euler (" << q.eulerAngles().x << ", "
        << q.eulerAngles().y << ", " << q.eulerAngles().z << ")";
}

}  // namespace engine

namespace engine::testing {

// Component-wise closeness, with a readable failure message.
inline ::testing::AssertionResult Near(const Vector3& actual, const Vector3& expected,
                                       float tolerance = 1e-5f) {
    // The limit is inclusive and holds per component, not for the distance. A NaN component fails,
    // since its comparison is false.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.z - expected.z) <= tolerance)
        return ::testing::AssertionSuccess();
    // The leading :: is required: inside namespace engine a bare testing would name
    // engine::testing.
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not within " << tolerance
           << " of (" << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

// The same rotation (q and -q count as equal), within `degrees`.
inline ::testing::AssertionResult SameRotation(const Quaternion& actual, const Quaternion& expected,
                                               float degrees = 0.01f) {
    // For unit quaternions |a - b| = 2 sin(angle / 4); unlike acos of the dot product this stays
    // precise for tiny differences.
    double a[4] = {actual.x, actual.y, actual.z, actual.w},
           e[4] = {expected.x, expected.y, expected.z, expected.w};
    // Dividing by the lengths lets unnormalized quaternions be compared. A zero quaternion gives
    // NaN, which fails the final comparison.
    double na = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2] + a[3] * a[3]);
    double ne = std::sqrt(e[0] * e[0] + e[1] * e[1] + e[2] * e[2] + e[3] * e[3]);
    double minus = 0, plus = 0;
    for (int i = 0; i < 4; ++i) {
        minus += std::pow(a[i] / na - e[i] / ne, 2);
        plus += std::pow(a[i] / na + e[i] / ne, 2);
    }
    // The smaller distance makes q and -q equal. For rotations 90 degrees apart the chord is 2
    // sin(22.5) = 0.765, and 4 asin(0.383) gives 90 again.
    double chord = std::sqrt(std::min(minus, plus));
    double angle = 4.0 * std::asin(std::min(chord / 2.0, 1.0)) * 180.0 / 3.14159265358979323846;
    if (angle <= degrees) return ::testing::AssertionSuccess();
    Vector3 ea = actual.eulerAngles(), ee = expected.eulerAngles();
    return ::testing::AssertionFailure()
           << "rotations differ by " << angle << " degrees: euler (" << ea.x << ", " << ea.y << ", " << ea.z
           << ") vs (" << ee.x << ", " << ee.y << ", " << ee.z << ")";
}

}  // namespace engine::testing
