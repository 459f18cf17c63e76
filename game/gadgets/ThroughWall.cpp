/*
 * Makes a wall passable purely by changing its object's layer, looked up by name at the time of
 * the call.
 */
#include "game/gadgets/ThroughWall.h"

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/LayerMask.h"

namespace game {

void ThroughWall::EnableThroughWall() {
    const int layer = engine::LayerMask::NameToLayer(kLayerName);
    // A negative index means the name is unknown; it must not reach SetLayer.
    if (layer < 0) {
        engine::Debug::LogWarning("ThroughWall on '" + name() +
                                  "': there is no layer named \"ThroughWall\", so the wall stays solid");
        return;
    }
    gameObject()->SetLayer(layer);
}

ENGINE_REGISTER_COMPONENT(ThroughWall) {
    r.Method("EnableThroughWall", &ThroughWall::EnableThroughWall);
}

}  // namespace game
