#pragma once
// The analytics and remote-configuration settings asset, assets/settings/FirebaseSettingsData.json:
//     {"type": "FirebaseSettingsData", "fields": {"debugMode": true, "enableAnalytics": true, ...}}
// loaded once per Runtime by the bootstrap (OrbFirebase) with
// Resources::Load<FirebaseSettings>("FirebaseSettingsData"). Fields left out keep the defaults
// below.

#include <string>
#include <vector>

#include "toolkit/firebase/CustomAdjustEvent.h"
#include "toolkit/firebase/CustomRemoteConfig.h"

namespace OrbToolKit {

struct FirebaseSettings {
    // The asset's name: assets/settings/FirebaseSettingsData.json.
    static constexpr const char* kAssetName = "FirebaseSettingsData";

    bool debugMode = false;
    bool enableFirebase = false;
    bool enableRemoteConfig = false;
    bool enableAnalytics = false;
    bool enableFCM = false;
    // Attribution switches; kept for the attribution hooks, not read by the toolkit.
    bool enableAppsFlyer = false;
    bool enableAppsFlyerPaidEvent = false;
    bool enableAppsFlyerAllEvent = false;
    bool enableAdjust = false;
    // The attribution token table as CSV text; not read by the toolkit.
    std::string adjustCSV;
    int versionForceUpdate = 0;
    int firstLevelShowRate = 0;
    int numberLevelBetweenShowRate = 0;
    bool enableTutorial = false;
    // Whether the Android 13 notification permission may be asked (OrbRemoteConfig copies it).
    bool notificationPermissionsAndroid = false;
    // The local configuration defaults, merged after the runtime overrides.
    std::vector<CustomRemoteConfig> CustomRemoteConfigs;
    std::vector<CustomAdjustEvent> CustomAdjustEvents;
    // Where the JSON-lines analytics log goes (JsonLinesAnalyticsBackend); empty: no log. A relative
    // path is taken inside the data folder. The --analytics-log flag, when given, wins.
    std::string analyticsLogFile;
};

// The asset's type name in its JSON document.
using FirebaseSettingsData = FirebaseSettings;

}  // namespace OrbToolKit
