/*
 * Ties each field of the settings record to the key it has in the JSON asset, so that the asset
 * loader can fill the record. There is no logic of its own here: defaults come from the struct,
 * and the table only pairs names with members.
 */
#include "toolkit/firebase/FirebaseSettings.h"

#include "engine/assets/Registration.h"

namespace OrbToolKit {

// The macro argument is the alias of FirebaseSettings that matches the document's "type" text. The
// strings below are the file's keys: renaming a member leaves existing assets readable, changing a
// string does not.
ENGINE_REGISTER_ASSET(FirebaseSettingsData) {
    r.Field("debugMode", &FirebaseSettings::debugMode)
        .Field("enableFirebase", &FirebaseSettings::enableFirebase)
        .Field("enableRemoteConfig", &FirebaseSettings::enableRemoteConfig)
        .Field("enableAnalytics", &FirebaseSettings::enableAnalytics)
        .Field("enableFCM", &FirebaseSettings::enableFCM)
        .Field("enableAppsFlyer", &FirebaseSettings::enableAppsFlyer)
        .Field("enableAppsFlyerPaidEvent", &FirebaseSettings::enableAppsFlyerPaidEvent)
        .Field("enableAppsFlyerAllEvent", &FirebaseSettings::enableAppsFlyerAllEvent)
        .Field("enableAdjust", &FirebaseSettings::enableAdjust)
        .Field("adjustCSV", &FirebaseSettings::adjustCSV)
        .Field("versionForceUpdate", &FirebaseSettings::versionForceUpdate)
        .Field("firstLevelShowRate", &FirebaseSettings::firstLevelShowRate)
        .Field("numberLevelBetweenShowRate", &FirebaseSettings::numberLevelBetweenShowRate)
        .Field("enableTutorial", &FirebaseSettings::enableTutorial)
        .Field("notificationPermissionsAndroid", &FirebaseSettings::notificationPermissionsAndroid)
        .Field("CustomRemoteConfigs", &FirebaseSettings::CustomRemoteConfigs)
        .Field("CustomAdjustEvents", &FirebaseSettings::CustomAdjustEvents)
        .Field("analyticsLogFile", &FirebaseSettings::analyticsLogFile);
}

}  // namespace OrbToolKit
