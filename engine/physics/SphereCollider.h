#pragma once
// A sphere: `center` in the object's local space; `radius` scaled by the largest component of the
// transform's world scale.

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);

    WorldShape BuildShape(const Matrix4x4& frame, const Quaternion& rotation,
                          const Vector3& lossyScale) const override;

private:
    friend struct PhysicsFields;  // scene fields (PhysicsRegistration.cpp)
    Vector3 center_;
    float radius_ = 0.5f;
};

}  // namespace engine
