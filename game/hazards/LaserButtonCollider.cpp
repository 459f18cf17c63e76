/*
 * Turns a step by the cat or a guard into one flip, using the shared FloorSwitch rules.
 */
#include "game/hazards/LaserButtonCollider.h"

#include "engine/assets/Registration.h"
#include "game/hazards/FloorSwitch.h"

namespace game {

void LaserButtonCollider::OnTriggerEnter(engine::Collider* other) {
    if (!FloorSwitch::Presses(other)) return;
    // A wall that starts out of step with goButtonOn falls in line at the first press.
    FloorSwitch::Toggle(goButtonOn.Get(), goWallActives, "LaserButtonCollider on '" + name() + "'",
                        "goButtonOn");
}

ENGINE_REGISTER_COMPONENT(LaserButtonCollider) {
    r.Field("goButtonOn", &LaserButtonCollider::goButtonOn)
        .Field("goWallActives", &LaserButtonCollider::goWallActives);
}

}  // namespace game
