#pragma once
// What a guard does while it has not caught the cat: walk its waypoints (`move`), stand and turn
// full circles (`lookAround`), or stand and turn to face its waypoints in turn (`lookToPoints`).

#include "engine/assets/EnumNames.h"

namespace game {

enum class PoliceActionType { move = 0, lookAround = 1, lookToPoints = 2 };
ENGINE_ENUM(PoliceActionType, move, lookAround, lookToPoints)

}  // namespace game
