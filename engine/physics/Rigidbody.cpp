/*
 * Keeps a body's settings and passes forces, velocities and poses to its Bullet body while entry_
 * is set. Setters clamp and store a field, then ask the world to take the change over; without an
 * entry the field simply waits until OnEnable adds the body. Poses set while in the world are left
 * as pending values in the entry for the next physics step, and position() and rotation() prefer
 * them to the transform. Forces stop at ForceTarget when there is no dynamic body to act on, and
 * otherwise wake the body after being applied.
 */
#include "engine/physics/Rigidbody.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BulletShapes.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The Bullet body that forces act on: none while out of the world or kinematic.
btRigidBody* ForceTarget(BodyEntry* entry, bool kinematic) {
    return entry && !kinematic ? entry->body.get() : nullptr;
}

}  // namespace

// Setting changes rebuild the body at once, so that a force or query right after sees them.
void Rigidbody::SettingsChanged() {
    if (entry_) PhysicsWorld::Current().BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float mass) {
    // The floor above zero keeps the inverse mass finite.
    mass_ = std::max(mass, 1e-7f);
    SettingsChanged();
}
void Rigidbody::SetDrag(float drag) {
    drag_ = std::max(drag, 0.0f);
    SettingsChanged();
}
void Rigidbody::SetAngularDrag(float angularDrag) {
    angularDrag_ = std::max(angularDrag, 0.0f);
    SettingsChanged();
}
void Rigidbody::SetUseGravity(bool useGravity) {
    useGravity_ = useGravity;
    SettingsChanged();
}
void Rigidbody::SetIsKinematic(bool isKinematic) {
    isKinematic_ = isKinematic;
    SettingsChanged();
}
void Rigidbody::SetConstraints(RigidbodyConstraints constraints) {
    constraints_ = constraints;
    SettingsChanged();
}
void Rigidbody::SetDetectCollisions(bool detect) {
    detectCollisions_ = detect;
    SettingsChanged();
}

void Rigidbody::SetMaxAngularVelocity(float limit) {
    maxAngularVelocity_ = std::max(limit, 0.0f);
}

Vector3 Rigidbody::velocity() const {
    return entry_ ? FromBt(entry_->body->getLinearVelocity()) : storedVelocity_;
}

void Rigidbody::SetVelocity(const Vector3& velocity) {
    if (!entry_) {
        storedVelocity_ = velocity;
        return;
    }
    btRigidBody& body = *entry_->body;
    // The linear factor scales each axis, so an axis whose factor is 0 gets no speed.
    body.setLinearVelocity(ToBt(velocity) * body.getLinearFactor());
    // Bullet does not integrate a sleeping body, so the new velocity would have no effect without
    // this; true wakes kinematic bodies as well.
    body.activate(true);
}

Vector3 Rigidbody::angularVelocity() const {
    return entry_ ? FromBt(entry_->body->getAngularVelocity()) : storedAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& angularVelocity) {
    if (!entry_) {
        storedAngularVelocity_ = angularVelocity;
        return;
    }
    btRigidBody& body = *entry_->body;
    body.setAngularVelocity(ToBt(angularVelocity) * body.getAngularFactor());
    body.activate(true);
}

Vector3 Rigidbody::position() const {
    // A caller that sets a position and reads it back before the step gets the new value, though
    // the transform has not moved yet.
    return entry_ && entry_->hasPendingPosition ? entry_->pendingPosition : transform()->position();
}

Quaternion Rigidbody::rotation() const {
    return entry_ && entry_->hasPendingRotation ? entry_->pendingRotation : transform()->rotation();
}

void Rigidbody::SetPosition(const Vector3& position) {
    if (!entry_) {
        transform()->SetPosition(position);
        return;
    }
    entry_->hasPendingPosition = true;
    entry_->pendingPosition = position;
    // One flag covers both position and rotation: MoveRotation followed by SetPosition leaves both
    // marked as a teleport.
    entry_->pendingIsMove = false;
}

void Rigidbody::SetRotation(const Quaternion& rotation) {
    if (!entry_) {
        transform()->SetRotation(rotation);
        return;
    }
    entry_->hasPendingRotation = true;
    entry_->pendingRotation = rotation;
    entry_->pendingIsMove = false;
}

void Rigidbody::MovePosition(const Vector3& position) {
    // Unlike SetPosition, a move outside the world is dropped and does not touch the transform.
    if (!entry_) return;
    entry_->hasPendingPosition = true;
    entry_->pendingPosition = position;
    entry_->pendingIsMove = true;
    entry_->body->activate(true);
}

void Rigidbody::MoveRotation(const Quaternion& rotation) {
    if (!entry_) return;
    entry_->hasPendingRotation = true;
    entry_->pendingRotation = rotation;
    entry_->pendingIsMove = true;
    entry_->body->activate(true);
}

Vector3 Rigidbody::centerOfMass() const {
    if (!entry_) return Vector3::zero;
    // comFrame is read only after EnsureBuilt, so a setting or shape change still waiting to be
    // built is taken in first.
    PhysicsWorld::Current().EnsureBuilt(*entry_);
    return FromBt(entry_->comFrame.getOrigin());
}

Vector3 Rigidbody::worldCenterOfMass() const {
    // The offset is in the body's frame, so it is turned before it is added; both terms use the
    // pending pose if there is one.
    return position() + rotation() * centerOfMass();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    btRigidBody* body = ForceTarget(entry_, isKinematic_);
    if (!body) return;
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            // Bullet divides by the mass when it integrates, so multiplying first cancels it: an
            // acceleration of 3 on a mass of 2 is a force of 6.
            body->applyCentralForce(f * mass_);
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            // Writes the velocity directly, so the mass plays no part; the factor keeps axes with
            // factor 0 still.
            body->setLinearVelocity(body->getLinearVelocity() + f * body->getLinearFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    // Turns the force from the body's axes to the world's, using the pending rotation if one is
    // set.
    AddForce(rotation() * force, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
    btRigidBody* body = ForceTarget(entry_, isKinematic_);
    if (!body) return;
    // Must come before entry_->inertia is read below.
    PhysicsWorld::Current().EnsureBuilt(*entry_);
    const btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration: {
            // The torque that gives this angular acceleration: the world inertia tensor times it.
            const btMatrix3x3& basis = body->getWorldTransform().getBasis();
            const btVector3& i = entry_->inertia;
            // With no rotation, inertia (1, 2, 3) and an acceleration of (0, 4, 0), the torque is
            // (0, 8, 0).
            const btMatrix3x3 inertia = basis.scaled(i) * basis.transpose();  // R · diag(i) · Rᵀ
            body->applyTorque(inertia * t);
            break;
        }
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t * body->getAngularFactor());
            break;
    }
    body->activate(true);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    btRigidBody* body = ForceTarget(entry_, isKinematic_);
    if (!body) return;
    // Bullet expects the point relative to the centre of mass, in world axes. An arm of (0, 2, 0)
    // with a force of (5, 0, 0) gives a torque of (0, 0, -10).
    const btVector3 arm = ToBt(position - worldCenterOfMass());
    const btVector3 f = ToBt(force);
    switch (mode) {
        case ForceMode::Force:
            body->applyForce(f, arm);
            break;
        case ForceMode::Acceleration:
            body->applyForce(f * mass_, arm);
            break;
        case ForceMode::Impulse:
            body->applyImpulse(f, arm);
            break;
        case ForceMode::VelocityChange:
            // An impulse of mass times f changes the linear velocity by f, as in AddForce, and
            // still yields a turn from the arm.
            body->applyImpulse(f * mass_, arm);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, const Vector3& explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (!ForceTarget(entry_, isKinematic_)) return;
    const Vector3 center = worldCenterOfMass();
    const float distance = Vector3::Distance(center, explosionPosition);
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // The early return above keeps this between 0 and 1: at distance 4 of radius 10 it is 0.6, so
    // a force of 100 pushes with 60. A radius of 0 or less skips the division.
    const float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    const Vector3 from(explosionPosition.x, explosionPosition.y - upwardsModifier, explosionPosition.z);
    AddForce((center - from).normalized() * (explosionForce * falloff), mode);
}

void Rigidbody::WakeUp() {
    if (entry_) entry_->body->activate(true);
}

void Rigidbody::Sleep() {
    if (!entry_ || isKinematic_) return;
    btRigidBody& body = *entry_->body;
    // Clears the motion first, so the body does not resume its old velocity when it wakes.
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.setActivationState(ISLAND_SLEEPING);
}

bool Rigidbody::IsSleeping() const {
    // A body outside the world counts as not sleeping.
    return entry_ && !entry_->body->isActive();
}

void Rigidbody::OnEnable() {
    // Scene documents write the fields directly: hold them to what the setters allow.
    mass_ = std::max(mass_, 1e-7f);
    drag_ = std::max(drag_, 0.0f);
    angularDrag_ = std::max(angularDrag_, 0.0f);
    maxAngularVelocity_ = std::max(maxAngularVelocity_, 0.0f);
    // Comes after the clamps, so the world takes the body in with corrected values.
    PhysicsWorld::Current().AddBody(*this);
}

void Rigidbody::OnDisable() {
    // CurrentOrNull lets a body be disabled when there is no world left to remove it from.
    if (PhysicsWorld* world = PhysicsWorld::CurrentOrNull()) world->RemoveBody(*this);
}

}  // namespace engine
