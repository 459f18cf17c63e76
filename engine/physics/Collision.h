#pragma once
// The record OnCollisionEnter/OnCollisionExit receive: the other side of a solid contact, seen from
// the receiving collider. Valid for the duration of the callback only.

#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
    Vector3 point;         // world space, midway between the two surfaces
    Vector3 normal;        // points from the other collider towards this one
    float separation = 0;  // negative while the shapes penetrate
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;      // the other collider
    Rigidbody* rigidbody = nullptr;    // the other collider's body, if any
    GameObject* gameObject = nullptr;  // the other body's object when it has one, else the collider's
    Transform* transform = nullptr;
    // The other side's velocity minus this side's, both taken before the step that made contact
    // (for a ball landing on the floor it points up).
    Vector3 relativeVelocity;
    std::vector<ContactPoint> contacts;  // empty in OnCollisionExit
};

}  // namespace engine
