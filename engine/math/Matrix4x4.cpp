/*
 * Builds, combines, inverts and applies 4x4 matrices that act on column vectors, with the
 * translation in the last column. Elements are reached by (row, column), while the flat array `m`
 * is column-major, which matters only where code walks it directly. Translate, Rotate, Scale and
 * LookAt all go through TRS, so its conventions hold for them too. Determinant and inverse share
 * one cofactor routine that works in double and narrows to float at the end.
 */
#include "engine/math/Matrix4x4.h"

#include <cmath>

namespace engine {

// Fills a separate matrix, since swapping in place with these loops would overwrite elements still
// to be read.
Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 result;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            result(row, column) = (*this)(column, row);
    return result;
}

bool Matrix4x4::isIdentity() const {
    // Exact comparison, element by element, so a matrix with slight rounding error is not the
    // identity here, though operator== may accept it.
    for (int i = 0; i < 16; ++i)
        if (m[i] != identity.m[i]) return false;
    return true;
}

namespace {

// Cofactor expansion (2x2 sub-determinants of the top and bottom row pairs) in double precision.
// Writes the inverse times the determinant into `adj` and returns the determinant. The formulas
// read `a` as rows; fed a column-major array they read the transpose and produce the transposed
// inverse, which is the inverse in column-major order: (M^T)^-1 = (M^-1)^T.
double Adjugate(const float* a, double* adj) {
    auto A = [a](int r, int c) { return static_cast<double>(a[r * 4 + c]); };
    // Each s is a 2x2 determinant from rows 0 and 1, each c one from rows 2 and 3. An s and a c
    // whose numbers add up to 5 use complementary columns: s0 takes columns 0 and 1, c5 takes 2
    // and 3.
    double s0 = A(0, 0) * A(1, 1) - A(1, 0) * A(0, 1);
    double s1 = A(0, 0) * A(1, 2) - A(1, 0) * A(0, 2);
    double s2 = A(0, 0) * A(1, 3) - A(1, 0) * A(0, 3);
    double s3 = A(0, 1) * A(1, 2) - A(1, 1) * A(0, 2);
    double s4 = A(0, 1) * A(1, 3) - A(1, 1) * A(0, 3);
    double s5 = A(0, 2) * A(1, 3) - A(1, 2) * A(0, 3);
    double c5 = A(2, 2) * A(3, 3) - A(3, 2) * A(2, 3);
    double c4 = A(2, 1) * A(3, 3) - A(3, 1) * A(2, 3);
    double c3 = A(2, 1) * A(3, 2) - A(3, 1) * A(2, 2);
    double c2 = A(2, 0) * A(3, 3) - A(3, 0) * A(2, 3);
    double c1 = A(2, 0) * A(3, 2) - A(3, 0) * A(2, 2);
    double c0 = A(2, 0) * A(3, 1) - A(3, 0) * A(2, 1);

    auto out = [adj](int r, int c) -> double& { return adj[r * 4 + c]; };
    // Each element is a 3x3 cofactor already put in its transposed place, with the signs
    // alternating like a chessboard. The first two columns use the c terms, the last two the s
    // terms.
    out(0, 0) = A(1, 1) * c5 - A(1, 2) * c4 + A(1, 3) * c3;
    out(0, 1) = -A(0, 1) * c5 + A(0, 2) * c4 - A(0, 3) * c3;
    out(0, 2) = A(3, 1) * s5 - A(3, 2) * s4 + A(3, 3) * s3;
    out(0, 3) = -A(2, 1) * s5 + A(2, 2) * s4 - A(2, 3) * s3;
    out(1, 0) = -A(1, 0) * c5 + A(1, 2) * c2 - A(1, 3) * c1;
    out(1, 1) = A(0, 0) * c5 - A(0, 2) * c2 + A(0, 3) * c1;
    out(1, 2) = -A(3, 0) * s5 + A(3, 2) * s2 - A(3, 3) * s1;
    out(1, 3) = A(2, 0) * s5 - A(2, 2) * s2 + A(2, 3) * s1;
    out(2, 0) = A(1, 0) * c4 - A(1, 1) * c2 + A(1, 3) * c0;
    out(2, 1) = -A(0, 0) * c4 + A(0, 1) * c2 - A(0, 3) * c0;
    out(2, 2) = A(3, 0) * s4 - A(3, 1) * s2 + A(3, 3) * s0;
    out(2, 3) = -A(2, 0) * s4 + A(2, 1) * s2 - A(2, 3) * s0;
    out(3, 0) = -A(1, 0) * c3 + A(1, 1) * c1 - A(1, 2) * c0;
    out(3, 1) = A(0, 0) * c3 - A(0, 1) * c1 + A(0, 2) * c0;
    out(3, 2) = -A(3, 0) * s3 + A(3, 1) * s1 - A(3, 2) * s0;
    out(3, 3) = A(2, 0) * s3 - A(2, 1) * s1 + A(2, 2) * s0;

    // Laplace expansion over the two row pairs: each s times the c of the complementary columns.
    // For a diagonal of 2, 4, 5, 1 only s0 * c5 = 8 * 5 = 40 remains.
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

}  // namespace

float Matrix4x4::determinant() const {
    double adj[16];
    // A matrix and its transpose have the same determinant, so the storage order makes no
    // difference; the adjugate is computed and dropped.
    return static_cast<float>(Adjugate(m, adj));
}

Matrix4x4 Matrix4x4::Inverse(const Matrix4x4& matrix) {
    double adj[16];
    double det = Adjugate(matrix.m, adj);
    // A matrix without an inverse gives the zero matrix, which callers can test for. Only an exact
    // zero or a non-finite determinant counts, so a nearly singular matrix is still inverted, with
    // very large elements.
    if (det == 0.0 || !std::isfinite(det)) return zero;
    Matrix4x4 result;
    for (int i = 0; i < 16; ++i)
        result.m[i] = static_cast<float>(adj[i] / det);
    return result;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
    const Matrix4x4& a = *this;
    float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
    float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
    float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
    float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
    // The perspective divide. For matrices whose bottom row is 0, 0, 0, 1, such as those of TRS, w
    // is 1 and this changes nothing.
    w = 1.0f / w;
    return {x * w, y * w, z * w};
}

// Leaves out the bottom row and the divide, so it matches MultiplyPoint for affine matrices but
// not for projections.
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
            a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
            a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the last column: directions are rotated and scaled but not moved.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
    const Matrix4x4& a = *this;
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::TRS(const Vector3& position, const Quaternion& rotation, const Vector3& scale) {
    // The rotation's basis vectors, each stretched by its axis' scale, are the first three columns.
    Vector3 right = rotation * Vector3::right * scale.x;
    Vector3 up = rotation * Vector3::up * scale.y;
    Vector3 forward = rotation * Vector3::forward * scale.z;
    // Points are scaled first, then rotated, then moved: with scale 2, no rotation and position
    // (10, 0, 0), the point (1, 0, 0) goes to (12, 0, 0).
    return {Vector4(right.x, right.y, right.z, 0.0f), Vector4(up.x, up.y, up.z, 0.0f),
            Vector4(forward.x, forward.y, forward.z, 0.0f),
            Vector4(position.x, position.y, position.z, 1.0f)};
}

Matrix4x4 Matrix4x4::Translate(const Vector3& position) {
    return TRS(position, Quaternion::identity, Vector3::one);
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& rotation) {
    return TRS(Vector3::zero, rotation, Vector3::one);
}

Matrix4x4 Matrix4x4::Scale(const Vector3& scale) {
    return TRS(Vector3::zero, Quaternion::identity, scale);
}

Matrix4x4 Matrix4x4::Perspective(float fov, float aspect, float zNear, float zFar) {
    // `fov` is the full vertical angle in degrees, halved here: 90 gives a cotangent of 1.
    float cotangent = 1.0f / std::tan(fov * Mathf::Deg2Rad * 0.5f);
    float depth = zNear - zFar;
    Matrix4x4 result = zero;
    result(0, 0) = cotangent / aspect;
    result(1, 1) = cotangent;
    // Depth runs from -1 at the near plane to 1 at the far one, looking down negative z. With
    // planes at 1 and 3 these two elements are -2 and -3: z = -3 gives 6 - 3 = 3, divided by w =
    // 3.
    result(2, 2) = (zFar + zNear) / depth;
    result(2, 3) = 2.0f * zNear * zFar / depth;
    // Puts -z into w, so that the later divide shrinks distant points.
    result(3, 2) = -1.0f;
    return result;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    // Starts from a default-constructed matrix, not from zero as Perspective does; elements not
    // set below keep what the constructor gives.
    Matrix4x4 result;
    result(0, 0) = 2.0f / (right - left);
    result(1, 1) = 2.0f / (top - bottom);
    result(2, 2) = -2.0f / (zFar - zNear);
    // Moves the middle of the range to 0: with left 0 and right 800, x = 0 gives -1 and x = 800
    // gives 1.
    result(0, 3) = -(right + left) / (right - left);
    result(1, 3) = -(top + bottom) / (top - bottom);
    result(2, 3) = -(zFar + zNear) / (zFar - zNear);
    return result;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
    // The result carries local space to the place and direction of the object; a view matrix would
    // be its inverse.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

// The product applies b first, then a, so a parent's matrix belongs on the left of its child's.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 result = Matrix4x4::zero;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, column);
            result(row, column) = sum;
        }
    return result;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
    return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z + a(0, 3) * v.w,
            a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z + a(1, 3) * v.w,
            a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z + a(2, 3) * v.w,
            a(3, 0) * v.x + a(3, 1) * v.y + a(3, 2) * v.z + a(3, 3) * v.w};
}

bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
    // Compares by column with the equality of Vector4, so its tolerance decides here too.
    for (int column = 0; column < 4; ++column)
        if (!(a.GetColumn(column) == b.GetColumn(column))) return false;
    return true;
}

}  // namespace engine
