/*
 * Turns its object by a fixed step each frame; a rotateSpeed of 50 gives 50 × 0.02 = 1 degree.
 */
#include "game/gadgets/AnimationRotate.h"

#include "engine/assets/Registration.h"
#include "engine/core/Transform.h"

namespace game {

void AnimationRotate::Update() {
    transform()->Rotate(engine::Vector3(0, rotateSpeed * kDegreesPerFrame, 0));
}

ENGINE_REGISTER_COMPONENT(AnimationRotate) {
    r.Field("rotateSpeed", &AnimationRotate::rotateSpeed);
}

}  // namespace game
