/*
 * Turns a stored local centre and radius into a world-space sphere; each setter writes its value
 * before calling ShapeChanged, and MakeSphereShape applies the scale to the radius.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

WorldShape SphereCollider::BuildShape(const Matrix4x4& frame, const Quaternion& rotation,
                                      const Vector3& lossyScale) const {
    return MakeSphereShape(frame.MultiplyPoint3x4(center_), rotation, radius_, lossyScale);
}

}  // namespace engine
