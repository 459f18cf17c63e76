#pragma once
// Toolkit-wide switches and links, filled from the common settings by OrbCommon::Initialize.
// Until then every switch is off and every link empty. Each new Runtime starts them afresh.

#include <string>

namespace OrbToolKit {

struct OrbCommonConst {
    static bool EnableProductBuild;
    static bool DisableAllDebugMode;
    // Read by every toolkit part before it writes a debug line.
    static bool DisableAllDebugLog;
    static bool DisableInGameDebug;
    static std::string PolicyLink;
    static std::string TermOfService;
    static std::string PackageNameIOS;
};

}  // namespace OrbToolKit
