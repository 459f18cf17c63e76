#pragma once
// How a rate prompt ended, as the popup reports it back (RateGameManager::RatePopupWasClosed). The
// member names are the texts that reach the game's log lines.

#include "engine/assets/EnumNames.h"

namespace OrbToolKit {

enum class RateOptions : int { Rated = 0, NotNow = 1, Never = 2, NativeSuccess = 3, NativeFailed = 4 };
ENGINE_ENUM(RateOptions, Rated, NotNow, Never, NativeSuccess, NativeFailed)

}  // namespace OrbToolKit
