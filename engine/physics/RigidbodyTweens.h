#pragma once
// Tweens of a Rigidbody: its position moved through MovePosition on every tween update, so a
// kinematic body sweeps along the way (pushing dynamic bodies) and the transform follows at each
// physics step. The tween is tagged with the body: Tweens::Kill(body) stops it, while
// Tweens::Kill(body->transform()) leaves it running (and the other way round). It dies silently
// with the body. A null body gives a dead handle. The pointer is only used during the call.

#include "engine/math/Vector3.h"
#include "engine/tween/TweenHandle.h"

namespace engine {

class Rigidbody;

namespace Tweens {

// From the body's position when the tween starts (after its delay) to `to`, in world space.
TweenHandle Move(Rigidbody* body, const Vector3& to, float duration);

}  // namespace Tweens
}  // namespace engine
