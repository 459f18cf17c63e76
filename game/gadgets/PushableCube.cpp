/*
 * Corrects the cube after the fact: whatever moved it, Update puts it back on the rail, and it
 * never drives the cube along by itself.
 */
#include "game/gadgets/PushableCube.h"

#include "engine/assets/Registration.h"
#include "engine/core/Transform.h"

namespace game {

// With ends 0 and 5, an x of -1 gives 0, 7 gives 5 and 3 stays 3.
float PushableCube::ClampToRail(float x, float low, float high) {
    if (x < low) return low;
    if (x > high) return high;
    return x;
}

void PushableCube::Update() {
    const engine::Transform* start = startPoint.Get();
    const engine::Transform* end = endPoint.Get();
    // Without both ends there is no rail, so the cube is left unconstrained.
    if (!start || !end) return;
    engine::Transform* self = transform();
    const engine::Vector3 p = self->localPosition();
    const engine::Vector3 onRail{ClampToRail(p.x, start->localPosition().x, end->localPosition().x), p.y,
                                 start->localPosition().z};
    // Written only when it moves, so a cube at rest costs the physics nothing.
    if (onRail != p) self->SetLocalPosition(onRail);
}

ENGINE_REGISTER_COMPONENT(PushableCube) {
    r.Field("startPoint", &PushableCube::startPoint).Field("endPoint", &PushableCube::endPoint);
}

}  // namespace game
