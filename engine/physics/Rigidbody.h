#pragma once
// Rigidbody: puts its object under physics control. The colliders on its object and on child
// objects (down to the next Rigidbody) form its shape; their volumes share its mass, which sets
// its centre of mass and inertia.
//
// A dynamic body is moved by the simulation, which writes its pose to the transform after every
// physics step; moving its transform directly teleports it (the velocity is kept). A kinematic
// body is moved only by its transform or by MovePosition/MoveRotation, and pushes dynamic bodies
// without being pushed.
//
// The body is in the physics world while its object is active in the hierarchy. Settings may be
// changed at any time; forces, velocities and moves need the body to be in the world and are
// ignored (forces) or kept for later (velocities) otherwise.

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"

namespace engine {

struct BodyEntry;

class Rigidbody : public Component {
public:
    float mass() const { return mass_; }
    // Clamped to at least 1e-7.
    void SetMass(float mass);
    // Linear damping: each step the velocity is multiplied by 1 − drag × step time (0 = none).
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float angularDrag);
    bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool useGravity);
    bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool isKinematic);
    RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints constraints);
    // Off: the body's colliders neither collide nor report triggers (queries still see them).
    bool detectCollisions() const { return detectCollisions_; }
    void SetDetectCollisions(bool detect);
    // Angular speed limit, radians per second.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void SetMaxAngularVelocity(float limit);

    Vector3 velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Radians per second about each world axis.
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& angularVelocity);

    // The body's pose: the transform's, or the pose set or moved to since the last step.
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleport at the next physics step (the transform follows then).
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    // Move to the pose at the next physics step: a kinematic body sweeps there, pushing what is in
    // the way; a dynamic body is teleported. The last call before the step wins.
    void MovePosition(const Vector3& position);
    void MoveRotation(const Quaternion& rotation);

    // Centre of mass, relative to the transform's position and rotation (scale not applied).
    Vector3 centerOfMass() const;
    Vector3 worldCenterOfMass() const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // `torque` about the world axes through the centre of mass.
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force applied at a world point: a push plus the turn of (position − centre of mass) × force.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // A push away from `explosionPosition`, along the line from it to the centre of mass, of
    // strength `explosionForce` × (1 − distance / `explosionRadius`); nothing beyond the radius,
    // the full force at any distance when the radius is 0. `upwardsModifier` lowers the point the
    // direction is taken from by that much (the centre and the radius stay), throwing bodies up.
    void AddExplosionForce(float explosionForce, const Vector3& explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Sleeping bodies are not simulated until something touches them, a force or velocity reaches
    // them or they are woken.
    void WakeUp();
    void Sleep();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend struct PhysicsFields;  // scene fields (PhysicsRegistration.cpp)
    friend class PhysicsWorld;
    void SettingsChanged();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool detectCollisions_ = true;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float maxAngularVelocity_ = 7.0f;
    // Velocities kept while the body is out of the world.
    Vector3 storedVelocity_;
    Vector3 storedAngularVelocity_;
    BodyEntry* entry_ = nullptr;  // set while in the physics world
};

}  // namespace engine
