#include "game/startup/KeepAcrossScenes.h"

#include "engine/assets/ComponentRegistry.h"

namespace game {

void KeepAcrossScenes::Awake() {
    engine::Object::DontDestroyOnLoad(gameObject());
}

ENGINE_REGISTER_COMPONENT(KeepAcrossScenes) {}

}  // namespace game
