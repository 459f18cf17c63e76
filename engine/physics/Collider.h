#pragma once
// Collider: the solid (or trigger) shape of an object for physics. A collider belongs to the
// nearest Rigidbody on its own object or an ancestor (a compound part of that body); without one
// it is static. Its size follows the transform's world scale.
//
// A collider is in the physics world while it is enabled and its object is active in the
// hierarchy; disabling it, deactivating its object or destroying it removes it at once (queries
// made right after no longer see it). Shape setters take effect at once as well.

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/math/Matrix4x4.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

class Rigidbody;
struct ColliderEntry;

class Collider : public Component {
public:
    // A trigger reports OnTriggerEnter/Stay/Exit instead of blocking bodies.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);

    // The body this collider is part of, or null for a static collider (or one not in the world).
    // Valid for the current call.
    Rigidbody* attachedRigidbody() const;

    // The world-space box around the shape; an empty box at the origin while the collider is not
    // in the physics world.
    Bounds bounds() const;

    // The point of the shape nearest to `position` (the position itself when inside). While the
    // collider is not in the world, `position` is returned.
    Vector3 ClosestPoint(const Vector3& position) const;

    void OnEnable() override;
    void OnDisable() override;

    // The shape placed by `frame` (local-to-target matrix of this collider's object), `rotation`
    // (the frame's rotation) and the object's world scale. The physics world calls it with the
    // world frame for queries and with the body-relative frame for compound bodies.
    virtual WorldShape BuildShape(const Matrix4x4& frame, const Quaternion& rotation,
                                  const Vector3& lossyScale) const = 0;

protected:
    // Subclasses call this from their shape setters.
    void ShapeChanged();

private:
    friend struct PhysicsFields;  // scene fields (PhysicsRegistration.cpp)
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    ColliderEntry* entry_ = nullptr;  // set while in the physics world
};

}  // namespace engine
