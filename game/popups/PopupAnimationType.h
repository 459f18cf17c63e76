#pragma once
// How an AnimationPopup brings its content in and takes it away. The values are stored in prefabs
// by member name.

#include "engine/assets/EnumNames.h"

namespace game {

enum class PopupAnimationType : int { scale = 0, moveLeft = 1, moveRight = 2, moveDown = 3, none = 4 };
ENGINE_ENUM(PopupAnimationType, scale, moveLeft, moveRight, moveDown, none)

}  // namespace game
