/*
 * Schedules the destruction once; the flag keeps a later disable and enable from scheduling it
 * again.
 */
#include "game/startup/DestroyDelay.h"

#include "engine/assets/Registration.h"

namespace game {

void DestroyDelay::OnEnable() {
    if (scheduled_) return;
    scheduled_ = true;
    engine::Object::Destroy(gameObject(), delay);
}

ENGINE_REGISTER_COMPONENT(DestroyDelay) {
    r.Field("delay", &DestroyDelay::delay);
}

}  // namespace game
