/*
 * Builds world-space shapes from collider dimensions and answers ray, closest-point, overlap and
 * volume questions about them. The Make functions bake pose and scale into a WorldShape; the
 * queries read only those derived values, so a shape has to be made again when its pose or scale
 * changes. Box queries mostly work in the box's own frame, where each axis can be handled alone,
 * while sphere and capsule queries reduce to distances from a segment. Touching shapes count as
 * overlapping, and a ray that starts inside a shape does not hit it.
 */
#include "engine/physics/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/math/Mathf.h"

namespace engine {

namespace {

float MaxAbs(float a, float b) {
    return std::max(std::fabs(a), std::fabs(b));
}

// Expects a unit quaternion; otherwise the axes are not unit length and the projections onto them
// are wrong. A quarter turn about z, (0, 0, 0.707, 0.707), gives axes[0] = (0, 1, 0).
void SetAxes(WorldShape& s, const Quaternion& rotation) {
    s.rotation = rotation;
    // The rotation's columns: the same numbers as rotating each unit axis (rotation * right and so
    // on), without the multiplications by the axes' zeros.
    const Quaternion& q = rotation;
    const float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    s.axes[0] = {1.0f - (yy + zz), xy + wz, xz - wy};
    s.axes[1] = {xy - wz, 1.0f - (xx + zz), yz + wx};
    s.axes[2] = {xz + wy, yz - wx, 1.0f - (xx + yy)};
    // All three axes must match in order: a box turned a quarter turn has faces along the world
    // axes but is not axisAligned, because its half extents belong to other axes.
    s.axisAligned = s.axes[0].Equals(Vector3::right) && s.axes[1].Equals(Vector3::up) &&
                    s.axes[2].Equals(Vector3::forward);
}

// Spheres are capsules of zero length: both are a segment swept by a radius, which lets every
// round-vs-round test be one segment-distance test.
void SetRoundBounds(WorldShape& s) {
    Vector3 r(s.radius, s.radius, s.radius);
    s.aabbMin = Vector3::Min(s.segmentA, s.segmentB) - r;
    s.aabbMax = Vector3::Max(s.segmentA, s.segmentB) + r;
}

// The axes are orthonormal, so dotting with them undoes the rotation; lengths are unchanged, and
// distances measured in this frame hold in world space.
Vector3 ToBoxLocal(const WorldShape& box, const Vector3& p) {
    Vector3 d = p - box.center;
    return {Vector3::Dot(d, box.axes[0]), Vector3::Dot(d, box.axes[1]), Vector3::Dot(d, box.axes[2])};
}

Vector3 ClosestPointOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // Spheres store the same point at both ends, so this case is regular input and avoids 0 / 0.
    if (len2 <= 0) return a;
    // The clamp keeps the result on the segment: from (0, 0, 0) to (4, 0, 0), the point (5, 1, 0)
    // gives 20 / 16, held to 1, the far end.
    float t = std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
    return a + ab * t;
}

// Ray against a sphere whose interior does not contain the origin.
bool RaySphereFromOutside(const Vector3& center, float radius, const Vector3& origin,
                          const Vector3& direction, float& t) {
    // Solves t² + 2bt + c = 0, which holds only for a unit direction. With radius 1, an origin 3
    // before the centre and the ray aimed at it, b = -3, c = 8, disc = 1 and t = 8 / 4 = 2.
    Vector3 m = origin - center;
    float b = Vector3::Dot(m, direction);
    float c = m.sqrMagnitude() - radius * radius;
    if (c >= 0 && b > 0) return false;  // outside (or on the surface) and heading away
    float disc = b * b - c;
    if (disc < 0) return false;
    // c / (-b + sqrt(disc)) is the near root without the cancellation of -b - sqrt(disc).
    float q = -b + std::sqrt(disc);
    // q is 0 only when the ray grazes the sphere at its own origin, so t is 0. The max covers an
    // origin that rounding puts slightly inside, where c is negative.
    t = q > 0 ? std::max(0.0f, c / q) : 0.0f;
    return true;
}

bool RaycastBox(const WorldShape& box, const ShapeRay& ray, float maxDistance, ShapeRayHit& hit) {
    // In the box's frame; for a box along the world's axes that is a shift, and the ray's own
    // reciprocals serve (the same numbers the rotation would give: dots with unit axes are exact).
    Vector3 o, d, inverse;
    if (box.axisAligned) {
        o = ray.origin - box.center;
        d = ray.direction;
        inverse = ray.inverse;
    } else {
        o = ToBoxLocal(box, ray.origin);
        d = Vector3(Vector3::Dot(ray.direction, box.axes[0]), Vector3::Dot(ray.direction, box.axes[1]),
                    Vector3::Dot(ray.direction, box.axes[2]));
        inverse = Vector3(1.0f / d.x, 1.0f / d.y, 1.0f / d.z);
    }
    // Each axis bounds the box by two planes, and the ray is inside the box while it is between
    // all three pairs: from the latest entry to the earliest exit.
    float tEnter = -Mathf::Infinity;
    float tExit = Mathf::Infinity;
    int enterAxis = -1;
    for (int i = 0; i < 3; ++i) {
        const float h = box.halfExtents[i];
        // A ray parallel to this pair of planes never crosses them, so it either stays between
        // them or misses. Skipping the axis also avoids 0 times infinity, which is NaN.
        if (d[i] == 0.0f) {
            if (o[i] < -h || o[i] > h) return false;
            continue;
        }
        // With h = 1, an origin at -3 and a direction of 1, the planes are crossed at 2 and 4; a
        // ray going the other way gets them in reverse order, hence the swap.
        float t1 = (-h - o[i]) * inverse[i];
        float t2 = (h - o[i]) * inverse[i];
        if (t1 > t2) std::swap(t1, t2);
        // The strict comparison leaves ties with the lower axis, so a ray through an edge or
        // corner still gets a single face normal.
        if (t1 > tEnter) {
            tEnter = t1;
            enterAxis = i;
        }
        tExit = std::min(tExit, t2);
        if (tEnter > tExit) return false;
    }
    // tEnter < 0: the origin is inside (or the box is behind it).
    if (enterAxis < 0 || tEnter < 0 || tEnter > maxDistance) return false;
    hit.distance = tEnter;
    hit.point = ray.origin + ray.direction * tEnter;
    // The face entered is the one facing the ray, so its normal points against the direction on
    // that axis.
    hit.normal = d[enterAxis] > 0 ? -box.axes[enterAxis] : box.axes[enterAxis];
    return true;
}

bool RaycastRound(const WorldShape& s, const Vector3& origin, const Vector3& direction, float maxDistance,
                  ShapeRayHit& hit) {
    const float r2 = s.radius * s.radius;
    // An origin strictly inside hits nothing; one exactly on the surface goes on to the tests
    // below.
    if ((origin - ClosestPointOnSegment(s.segmentA, s.segmentB, origin)).sqrMagnitude() < r2) return false;

    float best = Mathf::Infinity;
    Vector3 normal;
    float t;
    if (RaySphereFromOutside(s.segmentA, s.radius, origin, direction, t) && t < best) {
        best = t;
        normal = origin + direction * t - s.segmentA;
    }
    // A sphere's two ends coincide, so the test against segmentA was enough for it.
    if (s.kind == ShapeKind::Capsule) {
        if (RaySphereFromOutside(s.segmentB, s.radius, origin, direction, t) && t < best) {
            best = t;
            normal = origin + direction * t - s.segmentB;
        }
        // The lateral surface: the infinite cylinder, kept where the axial coordinate lies between
        // the cap centres. Entries through the flat ends are preceded by a cap sphere entry.
        const Vector3 axisVector = s.segmentB - s.segmentA;
        const float length = axisVector.magnitude();
        if (length > 0) {
            const Vector3 u = axisVector / length;
            const Vector3 m = origin - s.segmentA;
            // Splits origin and direction into parts along the axis (md, dd) and across it (mp,
            // dp); the cylinder then becomes a circle test on the parts across.
            const float md = Vector3::Dot(m, u);
            const float dd = Vector3::Dot(direction, u);
            const Vector3 mp = m - u * md;
            const Vector3 dp = direction - u * dd;
            const float a = dp.sqrMagnitude();
            const float b = Vector3::Dot(mp, dp);
            const float c = mp.sqrMagnitude() - r2;
            // Requires a ray that is not parallel to the axis, starts outside the infinite
            // cylinder and approaches it. From within that cylinder but outside the capsule, the
            // surface can be entered only through a cap, which the sphere tests cover.
            if (a > 1e-12f && c >= 0 && b < 0) {
                const float disc = b * b - a * c;
                if (disc >= 0) {
                    // The near root, again without cancellation. For radius 1, an axis along y and
                    // a ray along x starting 3 away, a = 1, b = -3 and c = 8, so tc = 8 / (3 + 1)
                    // = 2.
                    const float tc = c / (-b + std::sqrt(disc));
                    const float axial = md + tc * dd;
                    if (axial >= 0 && axial <= length && tc < best) {
                        best = tc;
                        // The offset from the axis to the hit point, with no part along the axis;
                        // it is normalized once, at the end.
                        normal = mp + dp * tc;
                    }
                }
            }
        }
    }
    if (best > maxDistance) return false;
    hit.distance = best;
    hit.point = origin + direction * best;
    hit.normal = normal.normalized();
    return true;
}

bool BoxesOverlap(const WorldShape& a, const WorldShape& b) {
    // Separating axis test: the 3 + 3 face normals and the 9 edge cross products.
    constexpr float kParallelEpsilon = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = Vector3::Dot(a.axes[i], b.axes[j]);
            // Two nearly parallel edges have a cross product near zero, where rounding alone could
            // seem to separate the boxes. The small addition tips such cases towards overlap.
            absR[i][j] = std::fabs(r[i][j]) + kParallelEpsilon;
        }
    const Vector3 d = b.center - a.center;
    // The offset between the centres in a's frame, so all the tests below need only r and t.
    const float t[3] = {Vector3::Dot(d, a.axes[0]), Vector3::Dot(d, a.axes[1]), Vector3::Dot(d, a.axes[2])};
    const Vector3& ea = a.halfExtents;
    const Vector3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        // The reach of b along a's axis i. A cube of half size 1 turned 45 degrees about z reaches
        // 1.414 along x, so an unturned equal cube is clear of it beyond 2.414.
        float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        float rb = eb[j];
        if (std::fabs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + rb) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis here is a's edge i crossed with b's edge j. It is left unnormalized,
            // because its length scales ra, rb and dist alike and does not change the comparison.
            float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            float dist = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (dist > ra + rb) return false;
        }
    }
    return true;
}

bool IsRound(const WorldShape& s) {
    return s.kind != ShapeKind::Box;
}

}  // namespace

WorldShape MakeBoxShape(const Vector3& center, const Quaternion& rotation, const Vector3& size,
                        const Vector3& lossyScale) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    SetAxes(s, rotation);
    // The absolute value keeps half extents positive under a mirroring scale: size 2 with scale -3
    // gives 3. The queries rely on -h being no greater than h.
    s.halfExtents = {std::fabs(size.x * lossyScale.x) * 0.5f, std::fabs(size.y * lossyScale.y) * 0.5f,
                     std::fabs(size.z * lossyScale.z) * 0.5f};
    s.segmentA = s.segmentB = center;
    Vector3 extent;
    // Each box axis adds its absolute share to every world axis, which gives the tightest world
    // box: a cube of half size 1 turned 45 degrees about z extends 1.414 in x and y and 1 in z.
    for (int i = 0; i < 3; ++i)
        extent[i] = std::fabs(s.axes[0][i]) * s.halfExtents.x + std::fabs(s.axes[1][i]) * s.halfExtents.y +
                    std::fabs(s.axes[2][i]) * s.halfExtents.z;
    s.aabbMin = center - extent;
    s.aabbMax = center + extent;
    return s;
}

WorldShape MakeSphereShape(const Vector3& center, const Quaternion& rotation, float radius,
                           const Vector3& lossyScale) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    SetAxes(s, rotation);
    // A sphere stays a sphere under uneven scale by taking the largest factor: radius 0.5 with
    // scale (1, -3, 2) becomes 1.5.
    s.radius = std::fabs(radius) * std::max(MaxAbs(lossyScale.x, lossyScale.y), std::fabs(lossyScale.z));
    s.segmentA = s.segmentB = center;
    SetRoundBounds(s);
    return s;
}

WorldShape MakeCapsuleShape(const Vector3& center, const Quaternion& rotation, float radius, float height,
                            int direction, const Vector3& lossyScale) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    SetAxes(s, rotation);
    // Keeps the value usable as an index into the scale and the axes below.
    direction = std::clamp(direction, 0, 2);
    s.capsuleAxis = direction;
    const float axisScale = std::fabs(lossyScale[direction]);
    const float sideScale = MaxAbs(lossyScale[(direction + 1) % 3], lossyScale[(direction + 2) % 3]);
    s.radius = std::fabs(radius) * sideScale;
    // The height includes both caps, so the radius is taken off each half: height 2 and radius 0.5
    // leave 0.5. A height below the diameter leaves 0, and the capsule becomes a sphere of its
    // radius.
    s.capsuleHalfLength = std::max(0.0f, std::fabs(height) * axisScale * 0.5f - s.radius);
    const Vector3 offset = s.axes[direction] * s.capsuleHalfLength;
    s.segmentA = center - offset;
    s.segmentB = center + offset;
    SetRoundBounds(s);
    return s;
}

bool RaycastShape(const WorldShape& shape, const ShapeRay& ray, float maxDistance, ShapeRayHit& hit) {
    if (shape.kind == ShapeKind::Box) return RaycastBox(shape, ray, maxDistance, hit);
    return RaycastRound(shape, ray.origin, ray.direction, maxDistance, hit);
}

Vector3 ClosestPointOnShape(const WorldShape& shape, const Vector3& point) {
    if (shape.kind == ShapeKind::Box) {
        Vector3 local = ToBoxLocal(shape, point);
        Vector3 result = shape.center;
        // Clamping each local coordinate moves the point to the nearest face, edge or corner; a
        // point inside is not changed by it and comes back as itself, up to rounding.
        for (int i = 0; i < 3; ++i)
            result += shape.axes[i] * std::clamp(local[i], -shape.halfExtents[i], shape.halfExtents[i]);
        return result;
    }
    Vector3 onSegment = ClosestPointOnSegment(shape.segmentA, shape.segmentB, point);
    Vector3 away = point - onSegment;
    float distance = away.magnitude();
    // Points inside are returned unchanged, which also keeps a distance of 0 out of the division
    // below.
    if (distance <= shape.radius) return point;
    return onSegment + away * (shape.radius / distance);
}

bool SphereOverlapsTurnedOrRoundShape(const WorldShape& shape, const Vector3& center, float radius) {
    if (shape.kind == ShapeKind::Box)
        return SquaredDistanceToBox(ToBoxLocal(shape, center), shape.halfExtents) <= radius * radius;
    // Growing the shape by the sphere's radius turns the question into one about the sphere's
    // centre alone.
    float reach = shape.radius + radius;
    return (center - ClosestPointOnSegment(shape.segmentA, shape.segmentB, center)).sqrMagnitude() <=
           reach * reach;
}

bool ShapesOverlap(const WorldShape& a, const WorldShape& b) {
    if (IsRound(a) && IsRound(b)) {
        float reach = a.radius + b.radius;
        return SegmentSegmentDistanceSquared(a.segmentA, a.segmentB, b.segmentA, b.segmentB) <= reach * reach;
    }
    // A round shape meets the box when its segment comes within its radius of it; the box goes
    // first in the call, whichever argument it was.
    if (IsRound(a)) return SegmentBoxDistanceSquared(b, a.segmentA, a.segmentB) <= a.radius * a.radius;
    if (IsRound(b)) return SegmentBoxDistanceSquared(a, b.segmentA, b.segmentB) <= b.radius * b.radius;
    return BoxesOverlap(a, b);
}

float SegmentSegmentDistanceSquared(const Vector3& p0, const Vector3& p1, const Vector3& q0,
                                    const Vector3& q1) {
    // Closest points of two segments, with the degenerate (point) cases handled first.
    constexpr float kTiny = 1e-12f;
    const Vector3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
    const float a = d1.sqrMagnitude(), e = d2.sqrMagnitude(), f = Vector3::Dot(d2, r);
    float s, t;
    if (a <= kTiny && e <= kTiny) return r.sqrMagnitude();
    if (a <= kTiny) {
        s = 0;
        // With the first segment a point, this is the projection of p0 onto the second.
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Vector3::Dot(d1, r);
        if (e <= kTiny) {
            t = 0;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Vector3::Dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments denom is about 0 and many pairs are equally near, so s starts
            // at 0 and the steps below correct it where the ends matter.
            s = denom > kTiny ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t leaves the segment it is pinned to that end and s is found again for it. From
            // (0, 0, 0)-(2, 0, 0) to (3, 1, 0)-(3, 5, 0), t = -0.25 becomes 0 and s is held to 1,
            // for a squared distance of 2.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    return ((p0 + d1 * s) - (q0 + d2 * t)).sqrMagnitude();
}

float SegmentBoxDistanceSquared(const WorldShape& box, const Vector3& a, const Vector3& b) {
    // The squared distance from a point moving along the segment to the box is a convex piecewise
    // quadratic of the segment parameter; its pieces change where the point crosses a face plane.
    // Minimizing each piece in closed form gives the exact minimum.
    const Vector3 la = ToBoxLocal(box, a);
    const Vector3 e = ToBoxLocal(box, b) - la;
    const Vector3& h = box.halfExtents;
    float breaks[8];
    int count = 0;
    breaks[count++] = 0;
    for (int i = 0; i < 3; ++i) {
        // A segment that keeps its coordinate on this axis crosses neither plane, and dividing by
        // e[i] would fail.
        if (e[i] == 0) continue;
        for (float plane : {-h[i], h[i]}) {
            float t = (plane - la[i]) / e[i];
            if (t > 0 && t < 1) breaks[count++] = t;
        }
    }
    breaks[count++] = 1;
    // At most eight values: an insertion sort (std::sort trips a false array-bounds warning here).
    for (int i = 1; i < count; ++i)
        for (int j = i; j > 0 && breaks[j - 1] > breaks[j]; --j)
            std::swap(breaks[j - 1], breaks[j]);

    float best = Mathf::Infinity;
    for (int k = 0; k + 1 < count; ++k) {
        const float t0 = breaks[k], t1 = breaks[k + 1];
        if (t1 < t0) continue;
        // No plane is crossed within a piece, so its midpoint tells for the whole piece which axes
        // lie outside the box and on which side.
        const float mid = 0.5f * (t0 + t1);
        float target[3];
        bool outside[3];
        float num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            float p = la[i] + e[i] * mid;
            outside[i] = p > h[i] || p < -h[i];
            target[i] = p > h[i] ? h[i] : -h[i];
            if (outside[i]) {
                num += e[i] * (target[i] - la[i]);
                den += e[i] * e[i];
            }
        }
        // Setting the derivative of the summed squared gaps to zero gives num / den, held to the
        // piece. When den is 0 the distance is constant there and either end will do: (-3, 2, 0)
        // to (3, 2, 0) over a box of half size 1 has 1 throughout its middle piece.
        float t = den > 0 ? std::clamp(num / den, t0, t1) : t0;
        float d2 = 0;
        for (int i = 0; i < 3; ++i) {
            if (!outside[i]) continue;
            float gap = la[i] + e[i] * t - target[i];
            d2 += gap * gap;
        }
        best = std::min(best, d2);
        // The segment touches the box, and no later piece can be nearer than 0.
        if (best == 0) break;
    }
    return best;
}

float ShapeVolume(const WorldShape& shape) {
    switch (shape.kind) {
        case ShapeKind::Box:
            // Each full side is twice its half extent, hence the factor 8.
            return 8.0f * shape.halfExtents.x * shape.halfExtents.y * shape.halfExtents.z;
        case ShapeKind::Sphere:
            return 4.0f / 3.0f * Mathf::PI * shape.radius * shape.radius * shape.radius;
        case ShapeKind::Capsule: {
            float r = shape.radius;
            // A cylinder between the cap centres plus two half spheres; with half length 0 it
            // equals the sphere's volume.
            return Mathf::PI * r * r * (2.0f * shape.capsuleHalfLength) + 4.0f / 3.0f * Mathf::PI * r * r * r;
        }
    }
    return 0;
}

}  // namespace engine
