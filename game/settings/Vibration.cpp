#include "game/settings/Vibration.h"

#include "engine/core/StaticRegistry.h"

namespace game {

bool Vibration::vibrateOn = true;
ENGINE_RESET_STATIC(Vibration::vibrateOn, true);

}  // namespace game
