#pragma once
// How a guard walks (or faces) its waypoint chain when it reaches an end: `incremental` closes the
// loop (the last point is followed by the first), `yoyo` turns back along the chain.

#include "engine/assets/EnumNames.h"

namespace game {

enum class PoliceMoveType { incremental = 0, yoyo = 1 };
ENGINE_ENUM(PoliceMoveType, incremental, yoyo)

}  // namespace game
