#pragma once
// An oriented box: `center` in the object's local space, `size` along its local axes (scaled by
// the transform).

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    const Vector3& size() const { return size_; }
    void SetSize(const Vector3& size);

    WorldShape BuildShape(const Matrix4x4& frame, const Quaternion& rotation,
                          const Vector3& lossyScale) const override;

private:
    friend struct PhysicsFields;  // scene fields (PhysicsRegistration.cpp)
    Vector3 center_;
    Vector3 size_ = Vector3::one;
};

}  // namespace engine
