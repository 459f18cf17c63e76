#pragma once
// CatCatchCollider: a marker on a guard's catch volume, so that level data and tools can tell that
// volume apart from the guard's other colliders. It has no behaviour of its own.

#include "engine/core/Component.h"

namespace game {

class CatCatchCollider : public engine::Component {};

}  // namespace game
