/*
 * Holds the watchdog's settings and registers a reset for each, so that values copied in during
 * one Runtime do not carry over into the next.
 */
#include "toolkit/common/OrbCommonConfig.h"

#include "engine/core/StaticRegistry.h"

namespace OrbToolKit {

std::vector<std::string> OrbCommonConfig::DomainsCheckInternet{std::string(kDefaultDomainCheckInternet)};
bool OrbCommonConfig::EnableNetworkReachable = false;
bool OrbCommonConfig::EnableInternetConnection = false;
int OrbCommonConfig::IntervalCheckInternetConnection = 30;

// These resets repeat the initial values above; change both together.
ENGINE_RESET_STATIC(OrbCommonConfig::DomainsCheckInternet,
                    std::vector<std::string>{std::string(kDefaultDomainCheckInternet)});
ENGINE_RESET_STATIC(OrbCommonConfig::EnableNetworkReachable, false);
ENGINE_RESET_STATIC(OrbCommonConfig::EnableInternetConnection, false);
ENGINE_RESET_STATIC(OrbCommonConfig::IntervalCheckInternetConnection, 30);

}  // namespace OrbToolKit
