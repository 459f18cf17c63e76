/*
 * Pins the edge rules of Rect and Bounds with small shapes worked out by hand. A Rect is built
 * from its min corner and a size and leaves its max edges outside, while Bounds is built from a
 * centre and a full size, keeps half of that size as extents and counts its surface as inside. The
 * setter and growth tests change one shape step by step, so each expectation there rests on the
 * calls before it.
 */
#include <gtest/gtest.h>

#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"
#include "tests/engine/math/MathTestSupport.h"

namespace engine {
namespace {

using engine::testing::Near;

TEST(RectTest, EdgesCentreAndContainment) {
    Rect r(10, 20, 30, 40);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.yMax(), 60.0f);
    EXPECT_TRUE(r.center().Equals({25, 40}));
    EXPECT_TRUE(r.min().Equals({10, 20}));
    EXPECT_TRUE(r.max().Equals({40, 60}));
    // The last two arguments are a corner, not a size: 40 - 10 and 60 - 20 give the width 30 and
    // height 40.
    EXPECT_TRUE(Rect::MinMaxRect(10, 20, 40, 60) == r);

    struct Case {
        Vector2 point;
        bool inside;
    };
    const Case cases[] = {
        {{25, 40}, true},           {{10, 20}, true},   // the min corner is inside
        {{40, 40}, false},          {{25, 60}, false},  // the max edges are not
        {{39.999f, 59.999f}, true}, {{9.999f, 40}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y;

    // A rectangle with negative size contains nothing unless inverse rectangles are allowed.
    Rect inverted(40, 60, -30, -40);
    EXPECT_FALSE(inverted.Contains({25, 40}));
    EXPECT_TRUE(inverted.Contains({25, 40}, true));
}

TEST(RectTest, OverlapsNeedsSharedInterior) {
    Rect a(0, 0, 10, 10);
    EXPECT_TRUE(a.Overlaps({5, 5, 10, 10}));
    EXPECT_TRUE(a.Overlaps({2, 2, 1, 1}));    // inside
    EXPECT_FALSE(a.Overlaps({10, 0, 5, 5}));  // touching edge
    EXPECT_FALSE(a.Overlaps({20, 20, 5, 5}));
    EXPECT_FALSE(a.Overlaps({15, 5, -10, 2}));  // inverted
    // Read as an inverse rectangle it spans x 5 to 15, so it shares x 5 to 10 with a.
    EXPECT_TRUE(a.Overlaps({15, 5, -10, 2}, true));
}

TEST(RectTest, EdgeSettersKeepTheOppositeEdge) {
    Rect r(10, 20, 30, 40);
    r.SetXMin(0);
    EXPECT_EQ(r.xMax(), 40.0f);
    EXPECT_EQ(r.width, 40.0f);
    r.SetYMax(100);
    EXPECT_EQ(r.yMin(), 20.0f);
    EXPECT_EQ(r.height, 80.0f);
    r.SetCenter({0, 0});
    EXPECT_TRUE(r.center().Equals({0, 0}));
    EXPECT_EQ(r.width, 40.0f);
}

TEST(BoundsTest, ContainmentIntersectionAndDistance) {
    Bounds box({0, 0, 0}, {2, 4, 6});
    EXPECT_TRUE(box.extents.Equals({1, 2, 3}));
    EXPECT_TRUE(box.min().Equals({-1, -2, -3}));
    EXPECT_TRUE(box.max().Equals({1, 2, 3}));
    EXPECT_TRUE(box.size().Equals({2, 4, 6}));

    EXPECT_TRUE(box.Contains({1, 2, 3}));  // the surface counts
    EXPECT_TRUE(box.Contains({0, 0, 0}));
    EXPECT_FALSE(box.Contains({1.01f, 0, 0}));

    EXPECT_TRUE(box.Intersects(Bounds({2, 0, 0}, {2, 2, 2})));  // touching faces
    EXPECT_FALSE(box.Intersects(Bounds({2.1f, 0, 0}, {2, 2, 2})));

    EXPECT_TRUE(Near(box.ClosestPoint({5, 0, -10}), {1, 0, -3}));
    EXPECT_TRUE(Near(box.ClosestPoint({0.5f, 0.5f, 0.5f}), {0.5f, 0.5f, 0.5f}));
    // The point is 3 past the x face and 4 past the y face, and level with the z face, which adds
    // 0.
    EXPECT_FLOAT_EQ(box.SqrDistance({4, 6, 3}), 9.0f + 16.0f);
    EXPECT_FLOAT_EQ(box.SqrDistance({0, 1, 0}), 0.0f);
}

TEST(BoundsTest, EncapsulateAndExpandGrowTheBox) {
    Bounds box({0, 0, 0}, {2, 2, 2});
    // Only the faces the point lies beyond move: max x from 1 to 3 and min y from -1 to -2.
    box.Encapsulate(Vector3(3, -2, 0));
    EXPECT_TRUE(Near(box.min(), {-1, -2, -1}));
    EXPECT_TRUE(Near(box.max(), {3, 1, 1}));
    box.Encapsulate(Bounds({0, 0, 10}, {1, 1, 1}));
    EXPECT_TRUE(Near(box.max(), {3, 1, 10.5f}));
    // The amount is added to the full size, so each face moves out by 1.
    box.Expand(2);
    EXPECT_TRUE(Near(box.min(), {-2, -3, -2}));
    Bounds set;
    set.SetMinMax({1, 1, 1}, {3, 5, 7});
    EXPECT_TRUE(Near(set.center, {2, 3, 4}));
    EXPECT_TRUE(Near(set.extents, {1, 2, 3}));
}

}  // namespace
}  // namespace engine
