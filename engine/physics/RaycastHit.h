#pragma once
// What a ray query found. The pointers are valid while the hit collider lives (until the end of
// the frame in which it is destroyed); keep a Ref beyond the current call.

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;       // where the ray meets the surface, world space
    Vector3 normal;      // the surface normal there, pointing out of the collider
    float distance = 0;  // from the ray's origin to `point`
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
    Transform* transform = nullptr;  // the body's transform when there is one, else the collider's
};

}  // namespace engine
