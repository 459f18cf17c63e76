/*
 * Holds a capsule's local dimensions and turns them into a placed shape on request. The setters
 * store the new value before calling ShapeChanged, so a shape rebuilt from there reads current
 * fields.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    radius_ = radius;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    height_ = height;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    direction_ = std::clamp(direction, 0, 2);
    ShapeChanged();
}

WorldShape CapsuleCollider::BuildShape(const Matrix4x4& frame, const Quaternion& rotation,
                                       const Vector3& lossyScale) const {
    // Only the centre goes through the frame here; radius and height are passed unscaled, together
    // with the scale.
    return MakeCapsuleShape(frame.MultiplyPoint3x4(center_), rotation, radius_, height_, direction_,
                            lossyScale);
}

}  // namespace engine
