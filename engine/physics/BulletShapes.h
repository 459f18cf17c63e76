#pragma once
// Engine-internal: the bridge between the engine's shapes and Bullet's. Conversions of vectors and
// poses, Bullet convex shapes built from a WorldShape, and the mass properties of a compound body.

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform PoseToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

// A Bullet shape with the geometry of `shape`, centred on its own origin; place it with
// ShapeFrame(shape). Box margins shrink for thin boxes so the rounded corners stay inside.
std::unique_ptr<btConvexShape> MakeBulletShape(const WorldShape& shape);
btTransform ShapeFrame(const WorldShape& shape);
// Same kind and dimensions (the Bullet shape can be kept when only the pose moved).
bool SameDimensions(const WorldShape& a, const WorldShape& b);
// Same dimensions and pose.
bool SameGeometry(const WorldShape& a, const WorldShape& b);

struct MassProperties {
    btTransform principalFrame;  // centre of mass and principal axes, in the shapes' frame
    btVector3 inertia;           // about the principal axes
};
// `mass` split over the shapes by volume; a body with no shapes has its centre at the origin and
// a unit inertia.
MassProperties ComputeMassProperties(const std::vector<const WorldShape*>& shapes, float mass);

}  // namespace engine
