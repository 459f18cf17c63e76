#pragma once
// The toolkit's common settings, a settings asset read from assets/settings/CommonSettingsData.json
// by OrbCommon::Initialize. Resources owns the loaded record; it lives as long as the Runtime.

#include <string>
#include <vector>

#include "toolkit/common/OrbCommonConfig.h"

namespace OrbToolKit {

struct CommonSettings {
    // Build tooling.
    std::string GameID;
    std::string BuildInforUrl;  // data key: spelled as the data spells it
    // A production build forces every debug switch below to "disabled".
    bool EnableProductBuild = false;
    bool DisableAllDebugMode = false;
    // Suppresses the toolkit's debug log lines.
    bool DisableAllDebugLog = false;
    // Hides the in-game debug console.
    bool DisableInGameDebug = false;
    std::string PolicyLink;
    std::string TermOfService;
    // Store identifier on the other mobile platform.
    std::string PackageNameIOS;
    // Build tooling.
    std::string CustomNameBuild;
    std::string CustomPathBuild;
    // Run the internet watchdog at all.
    bool EnableCheckNetworkReachability = true;
    // Test real web access with an HTTP GET, not only the device's network state.
    bool EnableCheckInternetConnection = true;
    // Seconds between tests while the last one found the internet working.
    int IntervalCheckConnection = 30;
    // The addresses the watchdog tests; any of them answering means the internet works.
    std::vector<std::string> DomainsCheckInternet{std::string(kDefaultDomainCheckInternet)};
};

}  // namespace OrbToolKit
