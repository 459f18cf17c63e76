#pragma once
// How the internet watchdog runs. OrbCommon::Initialize copies the common settings in; each new
// Runtime starts from the values below (the watchdog off until Initialize).

#include <string>
#include <string_view>
#include <vector>

namespace OrbToolKit {

// The address tested when the settings name none: a large public site that answers an
// unauthenticated GET.
inline constexpr std::string_view kDefaultDomainCheckInternet = "https://www.google.com";

struct OrbCommonConfig {
    // The shortest time between two tests, and the interval while the internet is not working.
    static constexpr float MinIntervalCheckInternetConnection = 5.0f;
    // The addresses tested (kDefaultDomainCheckInternet until Initialize); the first one is also the single
    // address of the one-shot checks of the remote configuration and the ad manager.
    static std::vector<std::string> DomainsCheckInternet;
    static bool EnableNetworkReachable;
    static bool EnableInternetConnection;
    // Seconds between tests while the internet works (never less than the minimum above).
    static int IntervalCheckInternetConnection;
};

}  // namespace OrbToolKit
