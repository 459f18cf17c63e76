// Seams between static boxes. Bullet's convex contact sees each box alone, so a body sliding from
// one floor tile onto the next meets the next tile's side face, a few millimetres proud of where
// the body has sunk in, and is thrown up and back. A face of a static box that a neighbouring
// static collider covers is not a surface anyone can touch: contact normals leaning on such a face
// are turned onto the box's exposed faces.
#include <cmath>

#include "engine/physics/BulletShapes.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// How close to a face a contact point must be to count as on it (beyond the 0.04 rounding Bullet
// gives box edges), and how far outside a face the neighbour test probes.
constexpr float kFaceTolerance = 0.06f;
constexpr float kProbeDistance = 0.01f;
// The separation given to a ghost contact: the solver leaves it alone.
constexpr float kInert = 1e3f;
}  // namespace

void PhysicsWorld::SmoothInternalEdge(btManifoldPoint& point, const ColliderEntry& box, bool boxIsB,
                                      const ColliderEntry& other) {
    const WorldShape& s = box.shape;
    const Vector3 onBox = FromBt(boxIsB ? point.m_positionWorldOnB : point.m_positionWorldOnA);
    // The normal out of the box, towards the other body.
    const Vector3 normal = FromBt(boxIsB ? point.m_normalWorldOnB : -point.m_normalWorldOnB);
    const Vector3 offset = onBox - s.center;

    Vector3 faces[3];
    float toPlane[3];  // from the contact point out to the face's plane
    int faceCount = 0;
    for (int axis = 0; axis < 3; ++axis) {
        const float local = Vector3::Dot(offset, s.axes[axis]);
        const float gap = s.halfExtents[axis] - std::fabs(local);
        if (std::fabs(gap) > kFaceTolerance) continue;
        toPlane[faceCount] = gap;
        faces[faceCount++] = local > 0 ? s.axes[axis] : -s.axes[axis];
    }
    // The middle of a face, with the normal of that face: nothing to correct.
    if (faceCount == 0 || (faceCount == 1 && Vector3::Dot(normal, faces[0]) > 0.999f)) return;

    auto covered = [&](int i) {
        const Vector3 probe = onBox + faces[i] * (toPlane[i] + kProbeDistance);
        bool found = false;
        tree_.VisitBox(probe, probe, [&](ColliderEntry* e) {
            if (found || e == &box || e->body || e->dying || e->collider->isTrigger()) return;
            if (!PartsCollide(*e, other)) return;
            found = SphereOverlapsShape(e->shape, probe, 0.0f);
        });
        return found;
    };
    Vector3 corrected = normal;
    bool changed = false;
    Vector3 bestExposed;
    float bestDot = -2;
    for (int i = 0; i < faceCount; ++i) {
        if (covered(i)) {
            const float along = Vector3::Dot(corrected, faces[i]);
            if (along > 0) {
                corrected -= faces[i] * along;
                changed = true;
            }
        } else if (Vector3::Dot(normal, faces[i]) > bestDot) {
            bestDot = Vector3::Dot(normal, faces[i]);
            bestExposed = faces[i];
        }
    }
    if (!changed) return;
    // Nothing left but the covered faces: the contact is a ghost of the seam. The neighbour's own
    // contact holds the body; this one is made inert (far apart along the exposed face's normal).
    const bool ghost = corrected.sqrMagnitude() < 0.01f;
    if (ghost) {
        if (bestDot < -1) return;  // every face here is covered: leave Bullet's answer alone
        corrected = bestExposed;
    }
    corrected.Normalize();
    const btVector3 normalOnB = ToBt(boxIsB ? corrected : -corrected);
    point.m_normalWorldOnB = normalOnB;
    point.m_distance1 = ghost ? kInert : (point.m_positionWorldOnA - point.m_positionWorldOnB).dot(normalOnB);
}

}  // namespace engine
