#include "game/cat/CatCatchCollider.h"

#include "engine/assets/ComponentRegistry.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CatCatchCollider) {}

}  // namespace game
