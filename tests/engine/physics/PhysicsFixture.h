/*
 * Builds small physics scenes for the tests that derive from it and advances them a fixed frame at
 * a time. The shape helpers add a collider to an existing object, and the box helper creates
 * object and collider in one call; without a body such a collider is static. A body is added
 * afterwards as a separate component. A probe component writes the callbacks it receives into a
 * log that belongs to the test, so several probes can share one and show their relative order.
 */
#pragma once
// Scenes of boxes, spheres and capsules on a fresh Runtime, stepped one physics step at a time.

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/RuntimeFixture.h"

namespace physicstest {

using namespace engine;

class PhysicsFixture : public testsupport::RuntimeFixture {
public:
    // Public: tables of cases build their scenes through a fixture reference.
    static constexpr double kStep = 0.02;  // one frame = exactly one physics step

    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            Step(kStep);
    }

    // The parent is attached first and the pose set second, so `position` and `rotation` are world
    // values even for a child.
    GameObject* Object(const std::string& name, const Vector3& position,
                       const Quaternion& rotation = Quaternion::identity, Transform* parent = nullptr) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetPositionAndRotation(position, rotation);
        return go;
    }
    BoxCollider* AddBox(GameObject* go, const Vector3& size, const Vector3& center = Vector3::zero) {
        auto* box = go->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetCenter(center);
        return box;
    }
    SphereCollider* AddSphere(GameObject* go, float radius, const Vector3& center = Vector3::zero) {
        auto* sphere = go->AddComponent<SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetCenter(center);
        return sphere;
    }
    // `height` includes both caps: radius 0.5 and height 3 reach 1.5 from the centre. Direction 0
    // lies along X, the default 1 along Y.
    CapsuleCollider* AddCapsule(GameObject* go, float radius, float height, int direction = 1) {
        auto* capsule = go->AddComponent<CapsuleCollider>();
        capsule->SetRadius(radius);
        capsule->SetHeight(height);
        capsule->SetDirection(direction);
        return capsule;
    }
    GameObject* Box(const std::string& name, const Vector3& position, const Vector3& size,
                    const Quaternion& rotation = Quaternion::identity) {
        GameObject* go = Object(name, position, rotation);
        AddBox(go, size);
        return go;
    }
    // A body that ignores gravity unless asked (most tests want straight lines).
    Rigidbody* AddBody(GameObject* go, bool gravity = false, bool kinematic = false) {
        auto* rb = go->AddComponent<Rigidbody>();
        rb->SetUseGravity(gravity);
        rb->SetIsKinematic(kinematic);
        return rb;
    }
};

// Records physics callbacks as "label.Kind(other)".
class ContactProbe : public Component {
public:
    std::vector<std::string>* log = nullptr;
    std::string label;
    void OnTriggerEnter(Collider* other) override { Add("Enter", other->name()); }
    void OnTriggerStay(Collider* other) override { Add("Stay", other->name()); }
    void OnTriggerExit(Collider* other) override { Add("Exit", other->name()); }
    void OnCollisionEnter(const Collision& c) override {
        // Copied before logging, so it is kept even when no log is set; exits leave it untouched.
        lastCollision = c;
        Add("CollisionEnter", c.collider->name());
    }
    void OnCollisionExit(const Collision& c) override { Add("CollisionExit", c.collider->name()); }
    Collision lastCollision;

private:
    // Without a log the event is dropped, so a probe can be used for `lastCollision` alone.
    void Add(const char* kind, const std::string& other) {
        if (log) log->push_back(label + "." + kind + "(" + other + ")");
    }
};

}  // namespace physicstest
