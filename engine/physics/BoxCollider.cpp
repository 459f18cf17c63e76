/*
 * Keeps a box's local centre and size, calling ShapeChanged after either is set.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    center_ = center;
    ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    size_ = size;
    ShapeChanged();
}

WorldShape BoxCollider::BuildShape(const Matrix4x4& frame, const Quaternion& rotation,
                                   const Vector3& lossyScale) const {
    // Only the centre goes through `frame`; size is passed unscaled, beside lossyScale.
    return MakeBoxShape(frame.MultiplyPoint3x4(center_), rotation, size_, lossyScale);
}

}  // namespace engine
