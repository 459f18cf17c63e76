#pragma once
// The hook for the AppsFlyer attribution service. No such service is attached: every operation
// accepts its call and does nothing. Nothing in the game creates one.

#include <string>

#include "engine/core/Component.h"
#include "toolkit/firebase/AnalyticsParams.h"

namespace OrbToolKit {

class OrbAppsflyer : public engine::Component {
public:
    bool EnableDebug = false;
    bool EnableAppsFlyer = false;
    bool EnableAppsFlyerPaidEvent = false;
    bool EnableAppsFlyerAllEvent = false;

    void LogRevenue(const std::string& /*network*/, const std::string& /*mediation*/,
                    const std::string& /*adType*/, double /*value*/, const std::string& /*currencyCode*/) {}
    void LogEvent(const std::string& /*eventName*/, const std::string& /*paramName*/,
                  const ParamValue& /*paramValue*/) {}
    void LogEvent(const std::string& /*eventName*/, const ParamMap& /*parameters*/) {}
};

}  // namespace OrbToolKit
