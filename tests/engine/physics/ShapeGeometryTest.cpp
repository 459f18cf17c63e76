// The exact shape tests that triggers rely on, checked against brute-force sampling.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "engine/physics/ShapeGeometry.h"

using namespace engine;

namespace {

WorldShape RandomBox(std::mt19937& rng) {
    std::uniform_real_distribution<float> pos(-2, 2), size(0.2f, 2.0f), angle(0, 360);
    return MakeBoxShape({pos(rng), pos(rng), pos(rng)}, Quaternion::Euler(angle(rng), angle(rng), angle(rng)),
                        {size(rng), size(rng), size(rng)}, Vector3::one);
}

// The squared distance from a point to the box, the slow obvious way.
float PointBoxDistanceSquared(const WorldShape& box, const Vector3& p) {
    Vector3 q = ClosestPointOnShape(box, p);
    return (p - q).sqrMagnitude();
}

TEST(ShapeGeometryTest, SegmentBoxDistanceMatchesSampling) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-4, 4);
    for (int trial = 0; trial < 300; ++trial) {
        const WorldShape box = RandomBox(rng);
        const Vector3 a(pos(rng), pos(rng), pos(rng)), b(pos(rng), pos(rng), pos(rng));
        float sampled = Mathf::Infinity;
        for (int i = 0; i <= 4000; ++i)
            sampled = std::min(sampled, PointBoxDistanceSquared(box, Vector3::Lerp(a, b, i / 4000.0f)));
        const float exact = SegmentBoxDistanceSquared(box, a, b);
        // Sampling can only overestimate, by at most what one sample step allows.
        EXPECT_LE(exact, sampled + 1e-5f) << "trial " << trial;
        EXPECT_NEAR(std::sqrt(exact), std::sqrt(sampled), 2e-3f) << "trial " << trial;
    }
}

TEST(ShapeGeometryTest, BoxesOverlapExactlyWhenTheyShareAPoint) {
    std::mt19937 rng(11);
    int overlapping = 0;
    for (int trial = 0; trial < 300; ++trial) {
        const WorldShape a = RandomBox(rng), b = RandomBox(rng);
        // Brute force: some point of b's volume inside a (samples on a grid of b, surface included).
        bool sampled = false;
        for (int i = 0; i <= 10 && !sampled; ++i)
            for (int j = 0; j <= 10 && !sampled; ++j)
                for (int k = 0; k <= 10 && !sampled; ++k) {
                    Vector3 p = b.center + b.axes[0] * (b.halfExtents.x * (i / 5.0f - 1)) +
                                b.axes[1] * (b.halfExtents.y * (j / 5.0f - 1)) +
                                b.axes[2] * (b.halfExtents.z * (k / 5.0f - 1));
                    sampled = PointBoxDistanceSquared(a, p) <= 1e-10f;
                }
        const bool exact = ShapesOverlap(a, b);
        overlapping += exact;
        // A grid can miss a thin overlap but never invent one.
        if (sampled) {
            EXPECT_TRUE(exact) << "trial " << trial;
        }
        EXPECT_EQ(exact, ShapesOverlap(b, a));
    }
    EXPECT_GT(overlapping, 30);
    EXPECT_LT(overlapping, 270);
}

TEST(ShapeGeometryTest, RoundShapesOverlapAtTheSumOfTheirRadii) {
    const WorldShape capsule = MakeCapsuleShape({0, 0, 0}, Quaternion::identity, 0.5f, 3.0f, 1, Vector3::one);
    const WorldShape lying =
        MakeCapsuleShape({1.0f, 0, 0}, Quaternion::identity, 0.5f, 3.0f, 2, Vector3::one);
    const WorldShape apart =
        MakeCapsuleShape({1.001f, 0, 0}, Quaternion::identity, 0.5f, 3.0f, 2, Vector3::one);
    EXPECT_TRUE(ShapesOverlap(capsule, lying));
    EXPECT_FALSE(ShapesOverlap(capsule, apart));
    const WorldShape above = MakeSphereShape({0, 1.75f, 0}, Quaternion::identity, 0.25f, Vector3::one);
    const WorldShape higher = MakeSphereShape({0, 1.76f, 0}, Quaternion::identity, 0.25f, Vector3::one);
    EXPECT_TRUE(ShapesOverlap(capsule, above));
    EXPECT_FALSE(ShapesOverlap(higher, capsule));
    // A capsule lying across a box's top edge, just touching and just clear of it.
    const WorldShape box = MakeBoxShape({0, 0, 0}, Quaternion::Euler(0, 0, 45), {2, 2, 2}, Vector3::one);
    const float edge = std::sqrt(2.0f);
    const WorldShape onEdge =
        MakeCapsuleShape({0, edge + 0.5f - 1e-4f, 0}, Quaternion::identity, 0.5f, 3.0f, 2, Vector3::one);
    const WorldShape overEdge =
        MakeCapsuleShape({0, edge + 0.5f + 1e-3f, 0}, Quaternion::identity, 0.5f, 3.0f, 2, Vector3::one);
    EXPECT_TRUE(ShapesOverlap(onEdge, box));
    EXPECT_FALSE(ShapesOverlap(box, overEdge));
}

}  // namespace
