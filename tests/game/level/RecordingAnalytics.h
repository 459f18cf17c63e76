#pragma once
// An analytics backend that records every event and user property the analytics facade hands on,
// in order (the level UI tests and the level-start press test read it).

#include <string>
#include <utility>
#include <vector>

#include "toolkit/firebase/IAnalyticsBackend.h"

namespace leveltest {

class RecordingAnalytics : public OrbToolKit::IAnalyticsBackend {
public:
    struct Event {
        std::string name;
        OrbToolKit::ParamMap params;
    };
    std::vector<Event> events;
    std::vector<std::pair<std::string, std::string>> properties;

    void LogEvent(const std::string& name, const OrbToolKit::ParamMap& params) override {
        events.push_back({name, params});
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.emplace_back(name, value);
    }
    int Count(const std::string& name) const;
    // The text of parameter `param` of the last event called `name`; empty when there is none.
    std::string LastParam(const std::string& name, const std::string& param) const;
};

}  // namespace leveltest
