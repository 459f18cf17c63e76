#pragma once
// The hook for the Adjust attribution service. No such service is attached, so its logging
// operations do nothing; GetToken answers from the token list. Nothing in the game creates one.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "toolkit/firebase/AnalyticsParams.h"
#include "toolkit/firebase/CustomAdjustEvent.h"

namespace OrbToolKit {

class OrbAdjust : public engine::Component {
public:
    std::vector<CustomAdjustEvent> customAdjustEvents;
    bool EnableAdjust = false;
    bool enableDebug = false;
    const std::string errorMsgEditor = "[Adjust]: SDK can not be used in Editor.";

    // The Android token of the first entry whose eventName equals `_eventName` exactly; nullopt when
    // none does.
    std::optional<std::string> GetToken(const std::string& _eventName) const;
    void LogRevenue(const std::string& network, const std::string& monetizationNetwork,
                    const std::string& adType, double value, const std::string& currencyCode,
                    const std::string& AdUnitIdentifier);
    void LogEvent(const std::string& eventName, const std::string& paramName, const ParamValue& paramValue);
    void LogEvent(const std::string& eventName, const ParamMap& parameters);

    static bool IsEditor() { return false; }
    static bool IsAndroid() { return true; }

private:
    // The plain line of the event without a token, the tagged line (event, token) with one.
    void LogDebug(const std::string& eventName, const std::string& token);
};

}  // namespace OrbToolKit
