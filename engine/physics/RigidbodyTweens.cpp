/*
 * Drives a body's position by passing each interpolated value to MovePosition; the callbacks hold
 * a Ref and test it before use, since the body may be destroyed meanwhile.
 */
#include "engine/physics/RigidbodyTweens.h"

#include "engine/physics/Rigidbody.h"
#include "engine/tween/Tweens.h"

namespace engine {

TweenHandle Tweens::Move(Rigidbody* body, const Vector3& to, float duration) {
    Ref<Rigidbody> ref(body);
    return ToFor<Vector3>(
        ref, [ref] { return ref ? ref->position() : Vector3::zero; },
        [ref](Vector3 position) {
            if (Rigidbody* rb = ref.Get()) rb->MovePosition(position);
        },
        to, duration);
}

}  // namespace engine
