#pragma once
// What a real analytics service does with an event or a user property it is sent. The service
// never tells the app: it drops or changes what breaks its rules and records an error code, so a
// studio learns months later that an event never arrived. These checks say it at once, with the
// service's own codes:
//
//   2  event name: 1 to 40 characters, letters, digits and underscores, starting with a letter,
//      not a reserved name, not starting with "firebase_", "google_" or "ga_"  → the event is ignored
//   3  parameter name breaking the same rules                        → the parameter is replaced
//   4  text value longer than 100 characters                         → the parameter is dropped
//   5  more than 25 parameters                                        → the extra ones are dropped
//   6  user property name: 1 to 24 characters, the same character and prefix rules, not reserved
//                                                                     → the property is ignored
//   7  user property value longer than 36 characters                  → the property is ignored
//   and more than 25 distinct user properties in one run: the extra ones are ignored, without a code.
//
// A parameter that is replaced or dropped leaves its trace on the event as it arrives:
// "firebase_error" holds the code of the first problem and "firebase_error_value" the name of the
// parameter it concerns (and "firebase_error_length" the length of a text that was too long).
// Lengths count characters (UTF-8 code points), not bytes.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/firebase/AnalyticsParams.h"

namespace OrbToolKit {

enum class AnalyticsServiceError : int32_t {
    EventNameInvalid = 2,
    ParameterNameInvalid = 3,
    ParameterValueTooLong = 4,
    TooManyParameters = 5,
    UserPropertyNameInvalid = 6,
    UserPropertyValueTooLong = 7,
};

// One rule an event or a property breaks. `code` is empty for the distinct-property limit, which
// the service enforces without an error code of its own.
struct AnalyticsServiceFinding {
    std::optional<AnalyticsServiceError> code;
    std::string text;  // what was wrong and what the service does about it

    friend bool operator==(const AnalyticsServiceFinding&, const AnalyticsServiceFinding&) = default;
};

struct AnalyticsServiceEvent {
    std::string name;
    ParamMap params;

    friend bool operator==(const AnalyticsServiceEvent&, const AnalyticsServiceEvent&) = default;
};

struct AnalyticsEventVerdict {
    std::vector<AnalyticsServiceFinding> findings;  // empty: the event arrives exactly as sent
    std::optional<AnalyticsServiceEvent> arrives;   // empty: the service ignores the whole event
};

struct AnalyticsPropertyVerdict {
    std::vector<AnalyticsServiceFinding> findings;  // empty: the property arrives as sent
    bool arrives = true;
};

class AnalyticsServiceRules {
public:
    static constexpr size_t kMaxEventNameLength = 40;
    static constexpr size_t kMaxParameterNameLength = 40;
    static constexpr size_t kMaxTextLength = 100;
    static constexpr size_t kMaxParameters = 25;
    static constexpr size_t kMaxUserPropertyNameLength = 24;
    static constexpr size_t kMaxUserPropertyValueLength = 36;
    static constexpr size_t kMaxUserProperties = 25;

    // Events need no memory of earlier ones.
    static AnalyticsEventVerdict CheckEvent(const std::string& name, const ParamMap& params);

    // User properties do: the service keeps at most 25 distinct ones, so this remembers the names
    // that arrived during the run (one object per run). Setting a property that arrived before again
    // is always within the limit.
    AnalyticsPropertyVerdict CheckUserProperty(const std::string& name, const std::string& value);

    static bool IsReservedEventName(std::string_view name);
    static bool IsReservedUserPropertyName(std::string_view name);
    // Characters of a UTF-8 text.
    static size_t CharacterCount(std::string_view text);

private:
    std::set<std::string> properties_;
};

}  // namespace OrbToolKit
