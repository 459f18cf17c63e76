// The Animator's scene and prefab fields. Kept apart from Animator.cpp so that the playback code
// does not depend on the serialization layer.
#include "engine/anim/Animator.h"
#include "engine/assets/EnumNames.h"
#include "engine/assets/Registration.h"

namespace engine {

ENGINE_ENUM(AnimatorUpdateMode, Normal, AnimatePhysics, UnscaledTime)

ENGINE_REGISTER_COMPONENT(Animator) {
    r.Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed)
        .Field("updateMode", &Animator::updateMode)
        .Field("applyRootMotion", &Animator::applyRootMotion);
}

}  // namespace engine
