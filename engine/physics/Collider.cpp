/*
 * Connects a collider to the physics world, with entry_ telling whether it is in it. Changes are
 * reported only while it is set, and queries bring the shapes up to date first.
 */
#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider::SetIsTrigger(bool isTrigger) {
    if (isTrigger == isTrigger_) return;
    isTrigger_ = isTrigger;
    if (entry_) PhysicsWorld::Current().ColliderTriggerChanged(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    if (!entry_) return nullptr;
    PhysicsWorld::Current().SyncShapes();  // a reparenting may have moved it into or out of a body
    // entry_ is tested again because it is read anew after the sync.
    return entry_ && entry_->body ? entry_->body->rb : nullptr;
}

Bounds Collider::bounds() const {
    if (!entry_) return Bounds();
    PhysicsWorld::Current().SyncShapes();
    return entry_ ? entry_->shape.bounds() : Bounds();
}

Vector3 Collider::ClosestPoint(const Vector3& position) const {
    if (!entry_) return position;
    PhysicsWorld::Current().SyncShapes();
    return entry_ ? ClosestPointOnShape(entry_->shape, position) : position;
}

void Collider::OnEnable() {
    PhysicsWorld::Current().AddCollider(*this);
}

void Collider::OnDisable() {
    // Unlike OnEnable, this accepts that no world exists, in which case there is nothing to leave.
    if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (entry_) PhysicsWorld::Current().ColliderShapeChanged(*this);
}

}  // namespace engine
