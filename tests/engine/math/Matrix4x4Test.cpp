#include "engine/math/Matrix4x4.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

using engine::testing::Near;

TEST(Matrix4x4Test, StorageIsColumnMajor) {
    Matrix4x4 t = Matrix4x4::TRS({5, 6, 7}, Quaternion::identity, Vector3::one);
    // The translation is the last column, i.e. floats 12..14 as OpenGL expects them.
    EXPECT_EQ(t.m[12], 5.0f);
    EXPECT_EQ(t.m[13], 6.0f);
    EXPECT_EQ(t.m[14], 7.0f);
    EXPECT_EQ(t(0, 3), 5.0f);
    EXPECT_TRUE(t.GetColumn(3).Equals({5, 6, 7, 1}));
    EXPECT_TRUE(t.GetRow(0).Equals({1, 0, 0, 5}));
    EXPECT_TRUE(t.transpose().GetRow(3).Equals({5, 6, 7, 1}));
    EXPECT_TRUE(Near(t.GetPosition(), {5, 6, 7}));
    EXPECT_TRUE(Matrix4x4().isIdentity());
}

TEST(Matrix4x4Test, TrsScalesThenRotatesThenTranslates) {
    Vector3 position(1, 2, 3);
    Quaternion rotation = Quaternion::Euler(0, 90, 0);
    Vector3 scale(2, 3, 4);
    Matrix4x4 trs = Matrix4x4::TRS(position, rotation, scale);
    Vector3 point(1, 1, 1);
    Vector3 expected = position + rotation * Vector3::Scale(scale, point);  // (2,3,4) -> (4,3,-2) -> +p
    EXPECT_TRUE(Near(expected, {5, 5, 1}));
    EXPECT_TRUE(Near(trs.MultiplyPoint3x4(point), expected));
    EXPECT_TRUE(Near(trs.MultiplyPoint(point), expected));
    EXPECT_TRUE(Near(trs.MultiplyVector(point), rotation * Vector3::Scale(scale, point)));
    EXPECT_TRUE(Near(trs * Vector4(point.x, point.y, point.z, 1), expected));

    Matrix4x4 composed =
        Matrix4x4::Translate(position) * Matrix4x4::Rotate(rotation) * Matrix4x4::Scale(scale);
    EXPECT_TRUE(composed == trs);
    EXPECT_NEAR(trs.determinant(), 24.0f, 1e-4f);
}

TEST(Matrix4x4Test, InverseUndoesTheTransform) {
    const Matrix4x4 matrices[] = {
        Matrix4x4::TRS({1, -2, 3}, Quaternion::Euler(30, 60, 90), {2, 0.5f, 3}),
        Matrix4x4::TRS({-100, 0, 40}, Quaternion::Euler(-10, 200, 5), {1, 1, 1}),
        Matrix4x4::Perspective(60, 16.0f / 9.0f, 0.3f, 1000),
        Matrix4x4::Ortho(-5, 5, -3, 3, 0.1f, 50),
        // Dense, with a full bottom row, so every cofactor term matters.
        Matrix4x4({2, 1, 0.5f, 1}, {1, 3, 1, -2}, {0.25f, 1, 4, 1}, {1, -1, 1, 5}),
        Matrix4x4::Perspective(45, 1.5f, 0.5f, 20) *
            Matrix4x4::TRS({1, 2, -8}, Quaternion::Euler(20, 30, 40), {1, 2, 3}),
    };
    for (const Matrix4x4& m : matrices) {
        Matrix4x4 inverse = m.inverse();
        EXPECT_TRUE(m * inverse == Matrix4x4::identity);
        EXPECT_TRUE(inverse * m == Matrix4x4::identity);
        Vector3 p(0.7f, -1.3f, 2.2f);
        EXPECT_TRUE(Near(inverse.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-3f));
    }
    // A zero scale has no inverse: the zero matrix, not NaN or infinity.
    Matrix4x4 flat = Matrix4x4::TRS({1, 2, 3}, Quaternion::identity, {1, 0, 1});
    Matrix4x4 inverse = Matrix4x4::Inverse(flat);
    for (float value : inverse.m)
        EXPECT_EQ(value, 0.0f);
}

TEST(Matrix4x4Test, PerspectiveMapsTheFrustumToClipSpace) {
    Matrix4x4 p = Matrix4x4::Perspective(90, 2, 1, 10);
    // View space looks down -Z; near maps to z = -1, far to +1 after the divide.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -1}), {0, 0, -1}, 1e-5f));
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 0, -10}), {0, 0, 1}, 1e-5f));
    // A 90 degree vertical field of view: at distance 1 the top edge is at y = 1, and with aspect
    // 2 the right edge is at x = 2.
    EXPECT_TRUE(Near(p.MultiplyPoint({0, 1, -1}), {0, 1, -1}, 1e-5f));
    EXPECT_TRUE(Near(p.MultiplyPoint({2, 0, -1}), {1, 0, -1}, 1e-5f));
    // MultiplyPoint3x4 skips the perspective divide.
    EXPECT_FALSE(Near(p.MultiplyPoint3x4({0, 0, -10}), p.MultiplyPoint({0, 0, -10})));

    Matrix4x4 o = Matrix4x4::Ortho(0, 100, 0, 50, 1, 11);
    EXPECT_TRUE(Near(o.MultiplyPoint({0, 0, -1}), {-1, -1, -1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({100, 50, -11}), {1, 1, 1}));
    EXPECT_TRUE(Near(o.MultiplyPoint({50, 25, -6}), {0, 0, 0}));
}

TEST(Matrix4x4Test, LookAtPlacesAnObjectFacingTheTarget) {
    Matrix4x4 look = Matrix4x4::LookAt({0, 10, -10}, {0, 0, 0}, Vector3::up);
    EXPECT_TRUE(Near(look.GetPosition(), {0, 10, -10}));
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(look.MultiplyVector(Vector3::forward), {0, -h, h}));
    EXPECT_TRUE(Near(look.MultiplyVector(Vector3::up), {0, h, h}));
    EXPECT_TRUE(Near(look.MultiplyVector(Vector3::right), Vector3::right));
}

}  // namespace
}  // namespace engine
