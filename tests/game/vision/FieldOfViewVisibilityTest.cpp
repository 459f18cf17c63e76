// Whether a guard's cone sees the cat: radius, the horizontal-only angle (strictly inside half the
// opening), the full 3D sight line against obstacles, and the target layers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "VisionFixture.h"

namespace visiontest {
namespace {

struct Box {
    Vector3 center, size;
};

struct VisibilityCase {
    const char* name;
    std::vector<Vector3> cats;  // relative to the guard
    bool visible;
    float viewAngle = 90;
    float yaw = 0;
    std::vector<Box> walls = {};  // relative to the guard
    bool catOnDefaultLayer = false;
};

class FieldOfViewVisibilityTest : public VisionFixture {};

TEST_F(FieldOfViewVisibilityTest, SeesTargetsInsideTheConeWithAClearLine) {
    // The bearing of a target square to the guard's right, as the engine measures it: a cone of
    // exactly twice this leaves the target on its border.
    const float rightAngle = Vector2::Angle(Vector2(0, 1), Vector2(1, 0));
    const float justOverRightAngle = std::nextafter(rightAngle, 1000.0f);
    const VisibilityCase cases[] = {
        {"straight ahead", {{0, 0, 3}}, true},
        {"straight above, nothing in the way", {{0, 3, 0}}, true},
        {"straight below, nothing in the way", {{0, -3, 0}}, true},
        {"behind", {{0, 0, -3}}, false},
        {"exactly half the angle off forward", {{3, 0, 0}}, false, 2 * rightAngle},
        {"just inside half the angle", {{3, 0, 0}}, true, 2 * justOverRightAngle},
        {"a zero-width cone sees nothing straight ahead", {{0, 0, 3}}, false, 0},
        {"outside the radius", {{0, 0, 5.5f}}, false},
        {"blocked by a wall", {{0, 0, 4}}, false, 90, 0, {{{0, 0, 2}, {4, 2, 0.5f}}}},
        {"a wall beyond the target does not block", {{0, 0, 2}}, true, 90, 0, {{{0, 0, 4}, {4, 2, 0.5f}}}},
        // 70° off forward in 3D, but only 27° off in the horizontal plane.
        {"high above, inside the horizontal cone", {{0.5f, 3, 1}}, true},
        // A flat ray would meet the low wall; the sight line to the raised cat passes over it.
        {"sight line passes over a low wall", {{0, 3, 1}}, true, 90, 0, {{{0, 0, 0.5f}, {4, 0.4f, 0.2f}}}},
        {"a target on a layer outside targetMask", {{0, 0, 3}}, false, 90, 0, {}, true},
        {"the cone turns with the guard: ahead of a guard facing +X", {{3, 0, 0}}, true, 90, 90},
        {"the cone turns with the guard: world +Z is now aside", {{0, 0, 3}}, false, 90, 90},
        {"one target hidden, another in sight",
         {{0, 0, 4}, {-0.5f, 0, 1.5f}},
         true,
         90,
         0,
         {{{0, 0, 2}, {1, 2, 0.5f}}}},
    };
    float x = 0;
    for (const VisibilityCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own patch of floor, far from the others' colliders.
        const Vector3 at(x += 100, 0, 0);
        FieldOfView* eye = Eye(at, c.yaw, c.viewAngle, 5);
        for (const Box& wall : c.walls)
            Wall(at + wall.center, wall.size);
        for (const Vector3& cat : c.cats)
            Cat(at + cat, c.catOnDefaultLayer ? 0 : -1);
        EXPECT_EQ(eye->FindVisibleTargets(), c.visible);
        EXPECT_EQ(eye->AvailableToCatch(), c.visible);
    }
}

}  // namespace
}  // namespace visiontest
