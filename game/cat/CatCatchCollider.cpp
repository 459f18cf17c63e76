/*
 * Registers the marker component with no fields or methods.
 */
#include "game/cat/CatCatchCollider.h"

#include "engine/assets/Registration.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CatCatchCollider) {}

}  // namespace game
