#pragma once
// Where the analytics facade (OrbAnalytics) hands what it has decided to send: the analytics
// service's place in the toolkit. No service is attached in the shipped game; the facade then
// only writes its debug lines. A backend receives exactly what a real service would and must
// not feed anything back into the facade's decisions.

#include <string>

#include "toolkit/firebase/AnalyticsParams.h"

namespace OrbToolKit {

class IAnalyticsBackend {
public:
    virtual ~IAnalyticsBackend() = default;
    // One event with its parameters, in the map's order (empty for events without parameters).
    virtual void LogEvent(const std::string& name, const ParamMap& params) = 0;
    // One user property: `name` is a LevelTrackingProperty name ("day_count", "session_count",
    // "up_level"), `value` the text the facade composed ("day_3", "session_5", "level_12").
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
};

}  // namespace OrbToolKit
