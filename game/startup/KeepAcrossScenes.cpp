/*
 * Makes its object persistent in Awake, so the object survives later scene loads.
 */
#include "game/startup/KeepAcrossScenes.h"

#include "engine/assets/Registration.h"

namespace game {

void KeepAcrossScenes::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
}

ENGINE_REGISTER_COMPONENT(KeepAcrossScenes) {}

}  // namespace game
