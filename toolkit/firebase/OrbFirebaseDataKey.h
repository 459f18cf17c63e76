#pragma once
// Preference keys of the toolkit's analytics side; the member names are the keys.

#include "engine/assets/EnumNames.h"

namespace OrbToolKit {

enum class OrbFirebaseDataKey {
    requestPermissionAndroid13,
    propertyDay,
    propertySession,
    propertyLevel,
    propertyMode,
    OrbFirebaseUserActive,
};
ENGINE_ENUM(OrbFirebaseDataKey, requestPermissionAndroid13, propertyDay, propertySession, propertyLevel,
            propertyMode, OrbFirebaseUserActive)

}  // namespace OrbToolKit
