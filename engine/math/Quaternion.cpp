#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// The rotation whose matrix has the columns `right`, `up`, `forward` (an orthonormal basis).
// Shepperd's method: pick the largest diagonal term so the square root is never of a tiny value.
Quaternion FromBasis(const Vector3& right, const Vector3& up, const Vector3& forward) {
    double m00 = right.x, m01 = up.x, m02 = forward.x;
    double m10 = right.y, m11 = up.y, m12 = forward.y;
    double m20 = right.z, m21 = up.z, m22 = forward.z;
    double trace = m00 + m11 + m22;
    double qx, qy, qz, qw;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        qw = 0.25 * s;
        qx = (m21 - m12) / s;
        qy = (m02 - m20) / s;
        qz = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        qw = (m21 - m12) / s;
        qx = 0.25 * s;
        qy = (m01 + m10) / s;
        qz = (m02 + m20) / s;
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        qw = (m02 - m20) / s;
        qx = (m01 + m10) / s;
        qy = 0.25 * s;
        qz = (m12 + m21) / s;
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        qw = (m10 - m01) / s;
        qx = (m02 + m20) / s;
        qy = (m12 + m21) / s;
        qz = 0.25 * s;
    }
    double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    return {static_cast<float>(qx / norm), static_cast<float>(qy / norm), static_cast<float>(qz / norm),
            static_cast<float>(qw / norm)};
}

// Angle in degrees wrapped into [0, 360). Float rounding can turn a tiny negative angle into
// exactly 360, which is folded back to 0; -0 becomes 0 so it never prints as "-0".
float WrapDegrees(double degrees) {
    double wrapped = std::fmod(degrees, 360.0) + 0.0;
    if (wrapped < 0.0) wrapped += 360.0;
    float result = static_cast<float>(wrapped);
    return result >= 360.0f ? 0.0f : result;
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    // q = qy * qx * qz expanded: roll about Z first, then pitch about X, then yaw about Y.
    double hx = x * kDeg2Rad * 0.5, hy = y * kDeg2Rad * 0.5, hz = z * kDeg2Rad * 0.5;
    double sx = std::sin(hx), cx = std::cos(hx);
    double sy = std::sin(hy), cy = std::cos(hy);
    double sz = std::sin(hz), cz = std::cos(hz);
    return {static_cast<float>(sx * cy * cz + cx * sy * sz), static_cast<float>(cx * sy * cz - sx * cy * sz),
            static_cast<float>(cx * cy * sz - sx * sy * cz), static_cast<float>(cx * cy * cz + sx * sy * sz)};
}

Vector3 Quaternion::eulerAngles() const {
    double qx = x, qy = y, qz = z, qw = w;
    double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    if (norm == 0.0) return Vector3::zero;
    qx /= norm;
    qy /= norm;
    qz /= norm;
    qw /= norm;

    // Rotation matrix terms of R = Ry * Rx * Rz that isolate each angle:
    //   m12 = -sin(x),  m02 = sin(y)cos(x),  m22 = cos(y)cos(x),  m10 = cos(x)sin(z),  m11 = cos(x)cos(z)
    double m12 = 2.0 * (qy * qz - qw * qx);
    double m02 = 2.0 * (qx * qz + qw * qy);
    double m22 = 1.0 - 2.0 * (qx * qx + qy * qy);
    double m10 = 2.0 * (qx * qy + qw * qz);
    double m11 = 1.0 - 2.0 * (qx * qx + qz * qz);
    double cosPitch = std::hypot(m02, m22);

    double pitch, yaw, roll;
    // cos(pitch) below 1e-4 means a pitch within 0.006 degrees of +-90: yaw and roll turn about the
    // same axis there, and splitting them from float input would only produce noise.
    if (cosPitch > 1e-4) {
        pitch = std::atan2(-m12, cosPitch);
        yaw = std::atan2(m02, m22);
        roll = std::atan2(m10, m11);
    } else {
        double m00 = 1.0 - 2.0 * (qy * qy + qz * qz);
        double m01 = 2.0 * (qx * qy - qw * qz);
        roll = 0.0;
        if (m12 < 0.0) {
            pitch = 3.14159265358979323846 / 2.0;  // m00 = cos(y - z), m01 = sin(y - z)
            yaw = std::atan2(m01, m00);
        } else {
            pitch = -3.14159265358979323846 / 2.0;  // m00 = cos(y + z), m01 = -sin(y + z)
            yaw = std::atan2(-m01, m00);
        }
    }
    return {WrapDegrees(pitch * kRad2Deg), WrapDegrees(yaw * kRad2Deg), WrapDegrees(roll * kRad2Deg)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
    double ax = axis.x, ay = axis.y, az = axis.z;
    double length = std::sqrt(ax * ax + ay * ay + az * az);
    if (length < Vector3::kEpsilon) return identity;
    double half = angle * kDeg2Rad * 0.5;
    double s = std::sin(half) / length;
    return {static_cast<float>(ax * s), static_cast<float>(ay * s), static_cast<float>(az * s),
            static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
    float forwardLength = forward.magnitude();
    if (forwardLength < Vector3::kEpsilon) return identity;
    Vector3 zAxis = forward / forwardLength;
    Vector3 xAxis = Vector3::Cross(upwards, zAxis);
    float rightLength = xAxis.magnitude();
    if (rightLength < Vector3::kEpsilon) return FromToRotation(Vector3::forward, zAxis);
    xAxis /= rightLength;
    Vector3 yAxis = Vector3::Cross(zAxis, xAxis);
    return FromBasis(xAxis, yAxis, zAxis);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    double fx = from.x, fy = from.y, fz = from.z;
    double tx = to.x, ty = to.y, tz = to.z;
    double fromLength = std::sqrt(fx * fx + fy * fy + fz * fz);
    double toLength = std::sqrt(tx * tx + ty * ty + tz * tz);
    if (fromLength < Vector3::kEpsilon || toLength < Vector3::kEpsilon) return identity;
    fx /= fromLength, fy /= fromLength, fz /= fromLength;
    tx /= toLength, ty /= toLength, tz /= toLength;

    double cosine = fx * tx + fy * ty + fz * tz;
    if (cosine < -1.0 + 1e-12) {
        // Opposite: half a turn about an axis perpendicular to `from`, built from the world axis
        // least aligned with it (for a horizontal `from` that axis is X and the turn is about Y).
        double ax = std::fabs(fx), ay = std::fabs(fy), az = std::fabs(fz);
        double ex = 0, ey = 0, ez = 0;
        if (ax <= ay && ax <= az) {
            ex = 1;
        } else if (ay <= az) {
            ey = 1;
        } else {
            ez = 1;
        }
        double px = fy * ez - fz * ey, py = fz * ex - fx * ez, pz = fx * ey - fy * ex;
        double plength = std::sqrt(px * px + py * py + pz * pz);
        return {static_cast<float>(px / plength), static_cast<float>(py / plength),
                static_cast<float>(pz / plength), 0.0f};
    }
    // Half-way quaternion: (from x to, 1 + from . to), normalized.
    double qx = fy * tz - fz * ty, qy = fz * tx - fx * tz, qz = fx * ty - fy * tx, qw = 1.0 + cosine;
    double norm = std::sqrt(qx * qx + qy * qy + qz * qz + qw * qw);
    return {static_cast<float>(qx / norm), static_cast<float>(qy / norm), static_cast<float>(qz / norm),
            static_cast<float>(qw / norm)};
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
    // Rotations are unit quaternions, whose inverse is the conjugate.
    return {-q.x, -q.y, -q.z, q.w};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    return dot > 1.0f - kEpsilon ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    double cosine = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y +
                    static_cast<double>(a.z) * b.z + static_cast<double>(a.w) * b.w;
    double sign = 1.0;
    if (cosine < 0.0) {  // q and -q are the same rotation: take the shorter arc
        sign = -1.0;
        cosine = -cosine;
    }
    double weightA, weightB;
    if (cosine < 0.9995) {
        double angle = std::acos(std::min(cosine, 1.0));
        double sine = std::sin(angle);
        weightA = std::sin((1.0 - t) * angle) / sine;
        weightB = std::sin(t * angle) / sine;
    } else {
        // Nearly the same rotation: the arc is a straight line to float precision.
        weightA = 1.0 - t;
        weightB = t;
    }
    weightB *= sign;
    double rx = weightA * a.x + weightB * b.x, ry = weightA * a.y + weightB * b.y;
    double rz = weightA * a.z + weightB * b.z, rw = weightA * a.w + weightB * b.w;
    double norm = std::sqrt(rx * rx + ry * ry + rz * rz + rw * rw);
    if (norm == 0.0) return identity;
    return {static_cast<float>(rx / norm), static_cast<float>(ry / norm), static_cast<float>(rz / norm),
            static_cast<float>(rw / norm)};
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
    float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
    float wa = 1.0f - t, wb = t * sign;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
    float mag = std::sqrt(Dot(q, q));
    if (mag < Mathf::Epsilon) return identity;
    return {q.x / mag, q.y / mag, q.z / mag, q.w / mag};
}

}  // namespace engine
