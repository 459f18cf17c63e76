#pragma once
// What the last internet test found. The member names are the texts the watchdog logs.

#include "engine/assets/EnumNames.h"

namespace OrbToolKit {

enum class ConnectionResult : int { Working = 0, NetworkCardDisabled = 1, CannotReachInternet = 2 };
ENGINE_ENUM(ConnectionResult, Working, NetworkCardDisabled, CannotReachInternet)

}  // namespace OrbToolKit
