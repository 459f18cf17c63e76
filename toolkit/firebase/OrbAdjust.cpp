/*
 * Answers token lookups from a list of settings records and writes debug lines; the revenue and
 * event operations accept their arguments and do nothing.
 */
#include "toolkit/firebase/OrbAdjust.h"

#include "toolkit/common/OrbDebugLog.h"

namespace OrbToolKit {

// The list is searched in order, so the earlier of two entries with the same name wins. An entry
// with an empty token still gives a value, not nullopt.
std::optional<std::string> OrbAdjust::GetToken(const std::string& _eventName) const {
    for (const CustomAdjustEvent& entry : customAdjustEvents)
        if (entry.eventName == _eventName) return entry.androidToken;
    return std::nullopt;
}

void OrbAdjust::LogRevenue(const std::string&, const std::string&, const std::string&, double,
                           const std::string&, const std::string&) {}
void OrbAdjust::LogEvent(const std::string&, const std::string&, const ParamValue&) {}
void OrbAdjust::LogEvent(const std::string&, const ParamMap&) {}

void OrbAdjust::LogDebug(const std::string& eventName, const std::string& token) {
    if (!enableDebug) return;
    if (token.empty()) {
        OrbDebugLog::LogDebug(eventName);
    } else {
        OrbDebugLog::LogDebug(eventName, token);
    }
}

}  // namespace OrbToolKit
