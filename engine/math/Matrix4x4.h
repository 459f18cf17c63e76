#pragma once
// 4x4 float matrix for transforms and projections.
//
// Storage is column-major: m[column * 4 + row], so the 16 floats can go to OpenGL as they are
// (glUniformMatrix4fv with transpose = GL_FALSE). Element accessors take (row, column), and
// matrices act on column vectors: M * v, and (A * B) * v == A * (B * v), so B applies first.
//
// TRS and LookAt build object-to-world matrices in the left-handed world (+Z forward).
// Perspective and Ortho build OpenGL-style projections: view space looks down -Z and clip-space z
// runs from -1 (near) to +1 (far), as the renderer's camera expects.
//
// A default-constructed matrix is the identity.

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"

namespace engine {

struct Matrix4x4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    constexpr Matrix4x4() = default;
    // From four columns.
    constexpr Matrix4x4(const Vector4& c0, const Vector4& c1, const Vector4& c2, const Vector4& c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static const Matrix4x4 identity;
    static const Matrix4x4 zero;

    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }

    constexpr Vector4 GetColumn(int column) const {
        return {m[column * 4], m[column * 4 + 1], m[column * 4 + 2], m[column * 4 + 3]};
    }
    constexpr Vector4 GetRow(int row) const { return {m[row], m[4 + row], m[8 + row], m[12 + row]}; }
    constexpr void SetColumn(int column, const Vector4& v) {
        m[column * 4] = v.x;
        m[column * 4 + 1] = v.y;
        m[column * 4 + 2] = v.z;
        m[column * 4 + 3] = v.w;
    }
    constexpr void SetRow(int row, const Vector4& v) {
        m[row] = v.x;
        m[4 + row] = v.y;
        m[8 + row] = v.z;
        m[12 + row] = v.w;
    }
    // The translation part (last column).
    constexpr Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }

    Matrix4x4 transpose() const;
    float determinant() const;
    // The inverse; the zero matrix when this one is singular (for example a zero scale).
    Matrix4x4 inverse() const { return Inverse(*this); }
    bool isIdentity() const;

    // Full projective transform: divides by the resulting w.
    Vector3 MultiplyPoint(const Vector3& point) const;
    // Affine transform (ignores the bottom row): rotation, scale and translation.
    Vector3 MultiplyPoint3x4(const Vector3& point) const;
    // Rotation and scale only, no translation.
    Vector3 MultiplyVector(const Vector3& vector) const;

    static Matrix4x4 Inverse(const Matrix4x4& matrix);
    static Matrix4x4 Transpose(const Matrix4x4& matrix) { return matrix.transpose(); }
    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale);
    static Matrix4x4 Translate(const Vector3& position);
    static Matrix4x4 Rotate(const Quaternion& rotation);
    static Matrix4x4 Scale(const Vector3& scale);
    // Vertical field of view in degrees.
    static Matrix4x4 Perspective(float fov, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // Object-to-world matrix of something standing at `from` with its +Z toward `to` and its +Y
    // as close to `up` as possible (a camera's pose, not its view matrix).
    static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);
};

inline constexpr Matrix4x4 Matrix4x4::identity{};
inline constexpr Matrix4x4 Matrix4x4::zero{Vector4::zero, Vector4::zero, Vector4::zero, Vector4::zero};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& matrix, const Vector4& v);
// Approximate, column by column with Vector4's ==.
bool operator==(const Matrix4x4& a, const Matrix4x4& b);

}  // namespace engine
