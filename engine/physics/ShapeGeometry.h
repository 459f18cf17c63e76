#pragma once
// World-space geometry of one collider and the exact tests the queries and triggers run on it.
//
// Bullet's own ray and contact tests are approximate (margins, cached contacts, GJK tolerances), so
// every query answer and every trigger overlap comes from the analytic tests below, run on the
// shapes as the transforms place them now. Bullet only supplies candidates and the dynamics.
//
// Conventions shared by every test: directions need not be normalized unless stated; distances are
// world units; touching counts as overlapping; a ray that starts inside a shape does not hit it
// (the engine's usual rule, so a guard's ray never stops on its own body).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ShapeKind : uint8_t { Box, Sphere, Capsule };

struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    Vector3 center;       // world centre
    Quaternion rotation;  // orientation of the collider's transform
    Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};  // rotation's unit axes
    bool axisAligned = true;      // the axes are exactly the world's: box tests skip the rotation
    Vector3 halfExtents;          // box: half size along each axis, scale applied
    float radius = 0;             // sphere and capsule, scale applied
    int capsuleAxis = 1;          // capsule: 0/1/2 = local X/Y/Z
    float capsuleHalfLength = 0;  // capsule: half the distance between the two cap centres
    Vector3 segmentA, segmentB;   // capsule: the two cap centres
    Vector3 aabbMin, aabbMax;

    Bounds bounds() const {
        Bounds b;
        b.SetMinMax(aabbMin, aabbMax);
        return b;
    }
};

// Builders: `center` is already in world space, `rotation` the world rotation, `lossyScale` the
// transform's world scale. Sizes follow the engine's collider rules: a box scales per axis; a
// sphere's radius scales by the largest |scale| component; a capsule's height by its axis scale
// and its radius by the larger of the two other |scale| components (a capsule shorter than its
// diameter is a sphere).
WorldShape MakeBoxShape(const Vector3& center, const Quaternion& rotation, const Vector3& size,
                        const Vector3& lossyScale);
WorldShape MakeSphereShape(const Vector3& center, const Quaternion& rotation, float radius,
                           const Vector3& lossyScale);
WorldShape MakeCapsuleShape(const Vector3& center, const Quaternion& rotation, float radius, float height,
                            int direction, const Vector3& lossyScale);

struct ShapeRayHit {
    float distance = 0;
    Vector3 point;
    Vector3 normal;
};

// A ray prepared for testing many shapes: `direction` is a unit vector and `inverse` holds 1 over
// each of its components (infinite where one is zero).
struct ShapeRay {
    ShapeRay(const Vector3& origin, const Vector3& unitDirection)
        : origin(origin),
          direction(unitDirection),
          inverse(1.0f / unitDirection.x, 1.0f / unitDirection.y, 1.0f / unitDirection.z) {}
    Vector3 origin, direction, inverse;
};

// The ray up to `maxDistance` (inclusive). Fills `hit` only when it returns true.
bool RaycastShape(const WorldShape& shape, const ShapeRay& ray, float maxDistance, ShapeRayHit& hit);

// The squared distance from a point, given in a box's frame, to that box (0 inside).
inline float SquaredDistanceToBox(const Vector3& local, const Vector3& halfExtents) {
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        const float outside = std::max(std::fabs(local[i]) - halfExtents[i], 0.0f);
        d2 += outside * outside;
    }
    return d2;
}

// Whether the solid sphere touches or overlaps the shape. Boxes along the world's axes, the common
// case of the sphere queries, are answered here; the rest out of line.
bool SphereOverlapsTurnedOrRoundShape(const WorldShape& shape, const Vector3& center, float radius);
inline bool SphereOverlapsShape(const WorldShape& shape, const Vector3& center, float radius) {
    if (shape.kind == ShapeKind::Box && shape.axisAligned)
        return SquaredDistanceToBox(center - shape.center, shape.halfExtents) <= radius * radius;
    return SphereOverlapsTurnedOrRoundShape(shape, center, radius);
}

// Whether two shapes touch or overlap.
bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

// The point of the shape nearest to `point` (the point itself when inside).
Vector3 ClosestPointOnShape(const WorldShape& shape, const Vector3& point);

// Squared distance between the segments [p0, p1] and [q0, q1].
float SegmentSegmentDistanceSquared(const Vector3& p0, const Vector3& p1, const Vector3& q0,
                                    const Vector3& q1);

// Squared distance between the segment [a, b] and the box's solid (0 when they meet).
float SegmentBoxDistanceSquared(const WorldShape& box, const Vector3& a, const Vector3& b);

// Volume of the shape (the mass split of a compound body).
float ShapeVolume(const WorldShape& shape);

}  // namespace engine
