/*
 * Binds the keys of the common settings data to the members of CommonSettings, so that the loaded
 * record can be copied into the toolkit's switches by OrbCommon::Initialize.
 */
#include "toolkit/common/CommonSettings.h"

#include "engine/assets/Registration.h"

namespace OrbToolKit {

ENGINE_REGISTER_ASSET(CommonSettings) {
    // Each string is the key and the pointer beside it the member it fills. Renaming a member is
    // harmless while its string stays; changing a string means changing the settings data with it.
    r.Field("GameID", &CommonSettings::GameID)
        .Field("BuildInforUrl", &CommonSettings::BuildInforUrl)
        .Field("EnableProductBuild", &CommonSettings::EnableProductBuild)
        .Field("DisableAllDebugMode", &CommonSettings::DisableAllDebugMode)
        .Field("DisableAllDebugLog", &CommonSettings::DisableAllDebugLog)
        .Field("DisableInGameDebug", &CommonSettings::DisableInGameDebug)
        .Field("PolicyLink", &CommonSettings::PolicyLink)
        .Field("TermOfService", &CommonSettings::TermOfService)
        .Field("PackageNameIOS", &CommonSettings::PackageNameIOS)
        .Field("CustomNameBuild", &CommonSettings::CustomNameBuild)
        .Field("CustomPathBuild", &CommonSettings::CustomPathBuild)
        .Field("EnableCheckNetworkReachability", &CommonSettings::EnableCheckNetworkReachability)
        .Field("EnableCheckInternetConnection", &CommonSettings::EnableCheckInternetConnection)
        .Field("IntervalCheckConnection", &CommonSettings::IntervalCheckConnection)
        .Field("DomainsCheckInternet", &CommonSettings::DomainsCheckInternet);
}

}  // namespace OrbToolKit
