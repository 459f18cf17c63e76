#pragma once
// A capsule: a cylinder with hemispherical ends along local axis `direction` (0 = X, 1 = Y,
// 2 = Z). `height` is the total length, ends included; a height below the diameter makes a
// sphere. The height scales with that axis's scale, the radius with the larger of the other two.

#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
public:
    const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& center);
    float radius() const { return radius_; }
    void SetRadius(float radius);
    float height() const { return height_; }
    void SetHeight(float height);
    int direction() const { return direction_; }
    // Values outside 0..2 are clamped.
    void SetDirection(int direction);

    WorldShape BuildShape(const Matrix4x4& frame, const Quaternion& rotation,
                          const Vector3& lossyScale) const override;

private:
    friend struct PhysicsFields;  // scene fields (PhysicsRegistration.cpp)
    Vector3 center_;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace engine
