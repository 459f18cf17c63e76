/*
 * Predicts what the analytics service would do with an event or a user property, and explains each
 * rule broken. CheckEvent filters the parameters one by one, collects the findings, and builds the
 * event as it would arrive, with the service's own error parameters added. CheckUserProperty gives
 * a yes or no and remembers accepted names in properties_, so its answer depends on earlier calls.
 * Both share NameProblem for the naming rules, and lengths are counted in characters, not bytes.
 */
#include "toolkit/firebase/AnalyticsServiceRules.h"

#include <algorithm>
#include <array>

namespace OrbToolKit {
namespace {

using Error = AnalyticsServiceError;

// The service keeps these for the events it collects by itself.
constexpr std::array<std::string_view, 31> kReservedEventNames = {
    "ad_activeview",
    "ad_click",
    "ad_exposure",
    "ad_query",
    "ad_reward",
    "adunit_exposure",
    "app_clear_data",
    "app_exception",
    "app_remove",
    "app_store_refund",
    "app_store_subscription_cancel",
    "app_store_subscription_convert",
    "app_store_subscription_renew",
    "app_update",
    "app_upgrade",
    "dynamic_link_app_open",
    "dynamic_link_app_update",
    "dynamic_link_first_open",
    "error",
    "firebase_campaign",
    "first_open",
    "first_visit",
    "in_app_purchase",
    "notification_dismiss",
    "notification_foreground",
    "notification_open",
    "notification_receive",
    "os_update",
    "session_start",
    "session_start_with_rollout",
    "user_engagement",
};

constexpr std::array<std::string_view, 5> kReservedUserPropertyNames = {
    "first_open_time", "first_visit_time", "last_deep_link_referrer", "user_id", "first_open_after_install",
};

// Compared with case, so "Firebase_x" does not match.
constexpr std::array<std::string_view, 3> kReservedPrefixes = {"firebase_", "google_", "ga_"};

// The parameters the service adds to an event it changed.
constexpr const char* kErrorParam = "firebase_error";
constexpr const char* kErrorValueParam = "firebase_error_value";
constexpr const char* kErrorLengthParam = "firebase_error_length";

// Written out instead of using isalpha, whose answer depends on the locale and which is undefined
// for negative char values, as the bytes of UTF-8 text can be.
bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsNameCharacter(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

// Why a name breaks the service's rules, or nothing when it keeps them. The first broken rule
// is the one given.
std::optional<std::string> NameProblem(std::string_view name, size_t maxLength, bool reserved) {
    // Must come first, since front() below needs a non-empty name.
    if (name.empty()) return "is empty";
    const size_t length = AnalyticsServiceRules::CharacterCount(name);
    if (length > maxLength)
        return "is longer than " + std::to_string(maxLength) + " characters (" + std::to_string(length) + ")";
    // "2nd_try" fails on its first character and "level up" on the space. Bytes of non-ASCII
    // letters fail too.
    if (!IsAsciiLetter(name.front()) || !std::all_of(name.begin(), name.end(), IsNameCharacter))
        return std::string("must start with a letter and hold only letters, digits and underscores");
    for (std::string_view prefix : kReservedPrefixes)
        if (name.starts_with(prefix))
            return "starts with the reserved prefix \"" + std::string(prefix) + "\"";
    // The caller looks the name up in the list that applies to it; parameter names have no such
    // list and pass false.
    if (reserved) return std::string("is reserved by the service");
    return std::nullopt;
}

std::string Quoted(std::string_view text) {
    return "\"" + std::string(text) + "\"";
}

// The service's note on an event it changed: the first problem's code and the parameter concerned.
struct ErrorTrace {
    Error code;
    std::string parameter;
    // Set only when a text value was too long; holds its length in characters.
    std::optional<size_t> length;
};

}  // namespace

// For example, "é" is the bytes C3 A9: C3 is counted, while A9 masked with C0 gives 80 and is
// skipped, so the result is 1. The text is not checked for being valid UTF-8.
size_t AnalyticsServiceRules::CharacterCount(std::string_view text) {
    // A UTF-8 continuation byte does not start a character.
    return static_cast<size_t>(std::count_if(
        text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool AnalyticsServiceRules::IsReservedEventName(std::string_view name) {
    return std::find(kReservedEventNames.begin(), kReservedEventNames.end(), name) !=
           kReservedEventNames.end();
}

bool AnalyticsServiceRules::IsReservedUserPropertyName(std::string_view name) {
    return std::find(kReservedUserPropertyNames.begin(), kReservedUserPropertyNames.end(), name) !=
           kReservedUserPropertyNames.end();
}

// A bad event name does not end the check: the parameters are still examined, so that one call
// reports every problem. Each parameter is tested for its name, then its text length, then the
// room left, and the first failure decides what is reported for it.
AnalyticsEventVerdict AnalyticsServiceRules::CheckEvent(const std::string& name, const ParamMap& params) {
    AnalyticsEventVerdict verdict;
    const std::optional<std::string> nameProblem =
        NameProblem(name, kMaxEventNameLength, IsReservedEventName(name));
    if (nameProblem)
        verdict.findings.push_back({Error::EventNameInvalid, "event name " + Quoted(name) + " " +
                                                                 *nameProblem + "; the event is ignored"});

    const std::string event = "event " + Quoted(name);
    ParamMap kept;
    std::vector<std::string> extra;
    std::optional<ErrorTrace> trace;
    for (const auto& [param, value] : params) {
        if (std::optional<std::string> problem = NameProblem(param, kMaxParameterNameLength, false)) {
            verdict.findings.push_back(
                {Error::ParameterNameInvalid, event + ": parameter name " + Quoted(param) + " " + *problem +
                                                  "; the service replaces the parameter by its error note"});
            // Only the first problem in parameter order goes into the trace, while the findings
            // list them all.
            if (!trace) trace = ErrorTrace{Error::ParameterNameInvalid, param, std::nullopt};
            continue;
        }
        // Only texts have a length limit; numbers go straight on.
        if (const auto* text = std::get_if<std::string>(&value)) {
            const size_t length = CharacterCount(*text);
            if (length > kMaxTextLength) {
                verdict.findings.push_back(
                    {Error::ParameterValueTooLong, event + ": the text of parameter " + Quoted(param) +
                                                       " is longer than " + std::to_string(kMaxTextLength) +
                                                       " characters (" + std::to_string(length) +
                                                       "); the parameter is dropped"});
                if (!trace) trace = ErrorTrace{Error::ParameterValueTooLong, param, length};
                continue;
            }
        }
        // Counts the parameters kept so far, so one rejected for its name or its text takes no
        // place. Those beyond the limit are gathered here and reported together in one finding
        // after the loop.
        if (kept.size() == kMaxParameters) {
            extra.push_back(param);
            if (!trace) trace = ErrorTrace{Error::TooManyParameters, param, std::nullopt};
            continue;
        }
        kept.Set(param, value);
    }
    if (!extra.empty()) {
        std::string names;
        for (const std::string& param : extra)
            names += (names.empty() ? "" : ", ") + Quoted(param);
        // An extra parameter exists only once kept is full, so the sum is the exact number of
        // well-formed ones: two extras give kMaxParameters + 2.
        verdict.findings.push_back({Error::TooManyParameters,
                                    event + " has " + std::to_string(kMaxParameters + extra.size()) +
                                        " well-formed parameters (at most " + std::to_string(kMaxParameters) +
                                        "); the extra ones are dropped: " + names});
    }

    // Waits until here so that the parameter findings are complete; arrives is then left
    // unassigned.
    if (nameProblem) return verdict;
    if (trace) {
        // Added after the limit was applied, so an event that arrives can hold up to three
        // parameters more than kMaxParameters. These names cannot replace a caller's parameter,
        // because the prefix "firebase_" was rejected above.
        kept.Set(kErrorParam, static_cast<int32_t>(trace->code));
        kept.Set(kErrorValueParam, trace->parameter);
        if (trace->length) kept.Set(kErrorLengthParam, static_cast<int64_t>(*trace->length));
    }
    verdict.arrives = AnalyticsServiceEvent{name, std::move(kept)};
    return verdict;
}

// Name and value are both checked before deciding, so one call can report two problems. The limit
// on distinct names is looked at only for a property that is otherwise acceptable.
AnalyticsPropertyVerdict AnalyticsServiceRules::CheckUserProperty(const std::string& name,
                                                                  const std::string& value) {
    AnalyticsPropertyVerdict verdict;
    if (std::optional<std::string> problem =
            NameProblem(name, kMaxUserPropertyNameLength, IsReservedUserPropertyName(name))) {
        verdict.findings.push_back(
            {Error::UserPropertyNameInvalid,
             "user property name " + Quoted(name) + " " + *problem + "; the property is ignored"});
    }
    const size_t length = CharacterCount(value);
    if (length > kMaxUserPropertyValueLength) {
        verdict.findings.push_back({Error::UserPropertyValueTooLong,
                                    "user property " + Quoted(name) + ": the value is longer than " +
                                        std::to_string(kMaxUserPropertyValueLength) + " characters (" +
                                        std::to_string(length) + "); the property is ignored"});
    }
    if (!verdict.findings.empty()) {
        verdict.arrives = false;
        return verdict;
    }
    // A name accepted earlier can still be given a new value when the set is full; only a further
    // distinct name is turned away.
    if (!properties_.contains(name) && properties_.size() == kMaxUserProperties) {
        verdict.findings.push_back(
            {std::nullopt, "user property " + Quoted(name) + " would be distinct user property " +
                               std::to_string(kMaxUserProperties + 1) + " of the run (at most " +
                               std::to_string(kMaxUserProperties) + "); the property is ignored"});
        verdict.arrives = false;
        return verdict;
    }
    // Reached only by accepted properties, so a rejected name never uses up a place. Inserting a
    // known name again changes nothing.
    properties_.insert(name);
    return verdict;
}

}  // namespace OrbToolKit
