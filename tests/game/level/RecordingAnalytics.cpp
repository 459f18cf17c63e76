/*
 * Answers test questions from the recorded events by matching names exactly: a full scan gives the
 * count, a backward scan the latest value.
 */
#include "RecordingAnalytics.h"

#include <algorithm>

namespace leveltest {

int RecordingAnalytics::Count(const std::string& name) const {
    return static_cast<int>(
        std::count_if(events.begin(), events.end(), [&](const Event& e) { return e.name == name; }));
}

std::string RecordingAnalytics::LastParam(const std::string& name, const std::string& param) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (it->name != name) continue;
        // The newest matching event decides: if it lacks the parameter, the result is empty even
        // when an older one has it.
        const OrbToolKit::ParamValue* value = it->params.Find(param);
        return value ? OrbToolKit::ParamValueText(*value) : std::string();
    }
    return {};
}

}  // namespace leveltest
