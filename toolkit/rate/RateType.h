#pragma once
// Which prompt the rate settings ask for: the game's own popup, the platform's review request, or
// both. Settings files name the member ("RateLocal").

#include "engine/assets/EnumNames.h"

namespace OrbToolKit {

enum class RateType : int { RateLocal = 0, RateNative = 1, Both = 2 };
ENGINE_ENUM(RateType, RateLocal, RateNative, Both)

}  // namespace OrbToolKit
