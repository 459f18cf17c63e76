#pragma once
// Names of the toolkit's build-feature switches. None is set in this build, which is why the
// analytics, remote-configuration and attribution services have no backend of their own.

#include <string_view>

namespace OrbToolKit {

struct OrbFirebaseConstants {
    static constexpr std::string_view USE_FIREBASE = "USE_FIREBASE";
    static constexpr std::string_view USE_ANALYTICS = "USE_ANALYTICS";
    static constexpr std::string_view USE_REMOTE_CONFIG = "USE_REMOTE_CONFIG";
    static constexpr std::string_view USE_FCM = "USE_FCM";
    static constexpr std::string_view USE_APPSFLYER = "USE_APPSFLYER";
    static constexpr std::string_view USE_APPSFLYER_REVENUE = "USE_APPSFLYER_REVENUE";
    static constexpr std::string_view USE_ADJUST = "USE_ADJUST";
};

}  // namespace OrbToolKit
