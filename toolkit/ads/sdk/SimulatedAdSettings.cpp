/*
 * Turns override text such as "fill=0.5" into changes to the simulated network's settings, and
 * registers the settings types with the asset system. Parse splits the text and finds its row in
 * one of two key tables; Apply then runs that row's setter on the per-format records or on the
 * whole settings object. Errors travel as strings: an empty one means success, anything else is
 * the message to show. The same tables and enum names supply the lists of valid choices in those
 * messages.
 */
#include "toolkit/ads/sdk/SimulatedAdSettings.h"

#include <cmath>
#include <functional>
#include <optional>

#include "engine/assets/Registration.h"
#include "engine/core/Core.h"
#include "engine/core/StringFormat.h"

namespace OrbToolKit::MobileAds {

namespace {

// Joins the names of an enum's entries with commas, for messages that list the valid choices.
template <engine::NamedEnum E>
std::string Names() {
    std::string out;
    for (const auto& entry : EngineEnumNames(E{}).entries())
        out += (out.empty() ? "" : ", ") + entry.name;
    return out;
}

// Like the other setters here, writes the field only once the text has parsed, so a refused value
// leaves the old one in place.
template <engine::NamedEnum E>
std::string SetEnum(E& field, const std::string& value) {
    std::optional<E> parsed = engine::EnumFromName<E>(value);
    if (!parsed) return "'" + value + "' is not one of " + Names<E>();
    field = *parsed;
    return {};
}

std::string SetSeconds(float& field, const std::string& value) {
    std::optional<float> parsed = engine::TryParseFloat(value);
    // The finite test is needed beside the sign test: NaN < 0 is false, so NaN would pass without
    // it, and so would infinity. Zero is accepted.
    if (!parsed || !std::isfinite(*parsed) || *parsed < 0)
        return "'" + value + "' is not a number of seconds";
    field = *parsed;
    return {};
}

// nonNegative is on for revenue and off for the error codes, which may therefore be negative.
std::string SetInt(int& field, const std::string& value, bool nonNegative) {
    std::optional<int> parsed = engine::TryParseInt(value);
    if (!parsed || (nonNegative && *parsed < 0))
        return "'" + value + "' is not a" + (nonNegative ? " non-negative" : "n") + " whole number";
    field = *parsed;
    return {};
}

// One settable key: how it writes its value into a format's record.
struct Key {
    // The key as typed before any ".Format" suffix; Parse compares it exactly, case included.
    const char* name;
    std::function<std::string(SimulatedFormatSettings&, const std::string&)> set;
};

const std::vector<Key>& Keys() {
    // Built once and never changed afterwards, so the pointers to its rows that Parse hands out
    // stay valid.
    static const std::vector<Key> keys{
        {"fill",
         [](SimulatedFormatSettings& s, const std::string& v) -> std::string {
             std::optional<float> parsed = engine::TryParseFloat(v);
             // Phrased as "not inside the range" so that NaN is refused too: both comparisons are
             // false for it. The ends count, so 0 and 1 are valid shares.
             if (!parsed || !(*parsed >= 0 && *parsed <= 1)) return "'" + v + "' is not a share from 0 to 1";
             s.fill = *parsed;
             return {};
         }},
        {"latency",
         [](SimulatedFormatSettings& s, const std::string& v) { return SetSeconds(s.latency, v); }},
        {"error", [](SimulatedFormatSettings& s, const std::string& v) { return SetInt(s.error, v, false); }},
        {"duration",
         [](SimulatedFormatSettings& s, const std::string& v) { return SetSeconds(s.duration, v); }},
        {"revenue",
         [](SimulatedFormatSettings& s, const std::string& v) { return SetInt(s.revenue, v, true); }},
        {"currency",
         [](SimulatedFormatSettings& s, const std::string& v) -> std::string {
             // The one per-format key that takes free text; only emptiness is checked, not whether
             // the code exists.
             if (v.empty()) return "the currency code is empty";
             s.currency = v;
             return {};
         }},
        {"showError",
         [](SimulatedFormatSettings& s, const std::string& v) { return SetInt(s.showError, v, false); }},
        {"open", [](SimulatedFormatSettings& s, const std::string& v) { return SetEnum(s.open, v); }},
        {"close", [](SimulatedFormatSettings& s, const std::string& v) { return SetEnum(s.close, v); }},
        {"reward", [](SimulatedFormatSettings& s, const std::string& v) { return SetEnum(s.reward, v); }},
        {"thread", [](SimulatedFormatSettings& s, const std::string& v) { return SetEnum(s.thread, v); }},
        {"refresh",
         [](SimulatedFormatSettings& s, const std::string& v) { return SetSeconds(s.refresh, v); }},
        {"collapseAfter",
         [](SimulatedFormatSettings& s, const std::string& v) { return SetSeconds(s.collapseAfter, v); }},
    };
    return keys;
}

// A key of the native contents ("native.headline") or of the consent SDK ("consent.region").
struct GroupKey {
    const char* group;
    const char* name;
    std::function<std::string(SimulatedAdNetworkSettings&, const std::string&)> set;
};

// Accepts any text, so "native.body=" sets an empty body. It returns a string only to fit the
// setters' shared signature.
std::string SetText(std::string& field, const std::string& value) {
    field = value;
    return {};
}

// These setters receive the whole settings object, because the native and consent values exist
// once and not per format. Rows of one group are listed in messages in the order they have here.
const std::vector<GroupKey>& GroupKeys() {
    using S = SimulatedAdNetworkSettings;
    using V = const std::string&;
    static const std::vector<GroupKey> keys{
        {"native", "headline", [](S& s, V v) { return SetText(s.native.headline, v); }},
        {"native", "body", [](S& s, V v) { return SetText(s.native.body, v); }},
        {"native", "advertiser", [](S& s, V v) { return SetText(s.native.advertiser, v); }},
        {"native", "callToAction", [](S& s, V v) { return SetText(s.native.callToAction, v); }},
        {"native", "store", [](S& s, V v) { return SetText(s.native.store, v); }},
        {"native", "price", [](S& s, V v) { return SetText(s.native.price, v); }},
        {"native", "starRating",
         [](S& s, V v) -> std::string {
             // Same NaN-proof form as the fill share, here with 0 to 5.
             std::optional<float> parsed = engine::TryParseFloat(v);
             if (!parsed || !(*parsed >= 0 && *parsed <= 5)) return "'" + v + "' is not a rating from 0 to 5";
             s.native.starRating = *parsed;
             return {};
         }},
        {"native", "icon", [](S& s, V v) { return SetText(s.native.icon, v); }},
        {"native", "image", [](S& s, V v) { return SetText(s.native.image, v); }},
        {"native", "adChoices", [](S& s, V v) { return SetText(s.native.adChoices, v); }},
        {"consent", "region", [](S& s, V v) { return SetEnum(s.consent.region, v); }},
        {"consent", "latency", [](S& s, V v) { return SetSeconds(s.consent.latency, v); }},
        {"consent", "update", [](S& s, V v) { return SetEnum(s.consent.update, v); }},
        {"consent", "form", [](S& s, V v) { return SetEnum(s.consent.form, v); }},
        {"consent", "answer", [](S& s, V v) { return SetEnum(s.consent.answer, v); }},
        {"consent", "answerAfter", [](S& s, V v) { return SetSeconds(s.consent.answerAfter, v); }},
        {"consent", "thread", [](S& s, V v) { return SetEnum(s.consent.thread, v); }},
    };
    return keys;
}

// Names only the rows of one group, so that a mistyped consent key is answered with consent keys
// alone. The string_view makes the comparison go by characters and not by pointer.
std::string GroupKeyList(const char* group) {
    std::string out;
    for (const GroupKey& key : GroupKeys())
        if (std::string_view(key.group) == group) out += (out.empty() ? "" : ", ") + std::string(key.name);
    return out;
}

// The outcome of a successful Parse: exactly one of key and groupKey is set, and format is only
// ever filled beside key. The value is still unchecked text; the row's setter judges it.
struct Assignment {
    const Key* key = nullptr;
    const GroupKey* groupKey = nullptr;
    std::optional<AdFormat> format;  // none: every format
    std::string value;
};

// Splits at the first '=', so "native.body=a=b" gives the value "a=b". A missing '=' or an empty
// name is an error, while an empty value goes through to the setter. On failure it returns nullopt
// and fills error.
std::optional<Assignment> Parse(const std::string& text, std::string& error) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "'" + text + "' is not KEY=VALUE";
        return std::nullopt;
    }
    Assignment out;
    std::string name = text.substr(0, eq);
    out.value = text.substr(eq + 1);
    // The dot is sought in the name alone, so the one in "fill=0.5" is not taken for a format
    // suffix.
    if (const size_t dot = name.find('.'); dot != std::string::npos) {
        const std::string group = name.substr(0, dot);
        // The group names are tested before the suffix is read as a format, so they are reserved:
        // a per-format key called "native" or "consent" could not be given a format.
        if (group == "native" || group == "consent") {
            const std::string keyName = name.substr(dot + 1);
            for (const GroupKey& key : GroupKeys())
                if (group == key.group && keyName == key.name) out.groupKey = &key;
            if (!out.groupKey) {
                error = "'" + keyName + "' in '" + text + "' is not a " + group +
                        " setting of the simulated ad network (" + GroupKeyList(group.c_str()) + ")";
                return std::nullopt;
            }
            return out;
        }
        const std::string formatName = name.substr(dot + 1);
        // An unknown format is an error here; only a name without a dot leaves format empty and so
        // means every format.
        out.format = engine::EnumFromName<AdFormat>(formatName);
        if (!out.format) {
            error = "'" + formatName + "' in '" + text + "' is not an ad format (" + Names<AdFormat>() + ")";
            return std::nullopt;
        }
        // Cuts the suffix off so that the lookup below sees the bare key; formatName is already a
        // copy.
        name = name.substr(0, dot);
    }
    for (const Key& key : Keys())
        if (name == key.name) out.key = &key;
    if (!out.key) {
        error = "'" + name + "' in '" + text + "' is not a setting of the simulated ad network (" +
                SimulatedAdNetworkSettings::KeyList() + ")";
        return std::nullopt;
    }
    return out;
}

}  // namespace

// Shown when a key is unknown: the per-format keys, the format names that may follow them, then
// the keys of each group.
std::string SimulatedAdNetworkSettings::KeyList() {
    std::string out;
    for (const Key& key : Keys())
        out += (out.empty() ? "" : ", ") + std::string(key.name);
    return out + "; formats " + Names<AdFormat>() + "; native." + GroupKeyList("native") + "; consent." +
           GroupKeyList("consent");
}

// Finds the record of a format or appends one with default values, so callers need no null check.
// If a format is listed twice, the first record is used. Appending can move the vector's contents,
// so don't keep the returned reference across a call for another format.
SimulatedFormatSettings& SimulatedAdNetworkSettings::For(AdFormat format) {
    for (SimulatedFormatSettings& settings : formats)
        if (settings.format == format) return settings;
    SimulatedFormatSettings added;
    added.format = format;
    formats.push_back(added);
    return formats.back();
}

// Runs the assignment on a throwaway object with default settings, so it gives the same verdict
// and message as Apply without touching this one.
std::string SimulatedAdNetworkSettings::Check(const std::string& assignment) {
    SimulatedAdNetworkSettings scratch;
    return scratch.Apply(assignment);
}

// Returns an empty string on success, else the problem. Errors from a setter get the whole
// assignment appended, since the setter saw only the value; Parse's own messages already quote it.
std::string SimulatedAdNetworkSettings::Apply(const std::string& assignment) {
    std::string error;
    std::optional<Assignment> parsed = Parse(assignment, error);
    if (!parsed) return error;
    if (parsed->groupKey) {
        if (std::string problem = parsed->groupKey->set(*this, parsed->value); !problem.empty())
            return problem + " (in '" + assignment + "')";
        return {};
    }
    std::vector<AdFormat> targets;
    if (parsed->format) {
        targets.push_back(*parsed->format);
    } else {
        // Without a suffix the value goes to every format of the enum, including those that have
        // no record yet.
        for (const auto& entry : EngineEnumNames(AdFormat{}).entries())
            targets.push_back(entry.value);
    }
    // For is called anew in each pass because adding a record can invalidate earlier references.
    // The setters judge the value alone, so a bad one is refused at the first format and no
    // format's value changes.
    for (AdFormat format : targets)
        if (std::string problem = parsed->key->set(For(format), parsed->value); !problem.empty())
            return problem + " (in '" + assignment + "')";
    return {};
}

// A new per-format setting needs a field here to be stored in the asset and a row in Keys() to be
// overridable. The format field has no key, as it is chosen by the suffix.
ENGINE_REGISTER_ASSET(SimulatedFormatSettings) {
    r.Field("format", &SimulatedFormatSettings::format)
        .Field("fill", &SimulatedFormatSettings::fill)
        .Field("latency", &SimulatedFormatSettings::latency)
        .Field("error", &SimulatedFormatSettings::error)
        .Field("duration", &SimulatedFormatSettings::duration)
        .Field("revenue", &SimulatedFormatSettings::revenue)
        .Field("currency", &SimulatedFormatSettings::currency)
        .Field("showError", &SimulatedFormatSettings::showError)
        .Field("open", &SimulatedFormatSettings::open)
        .Field("close", &SimulatedFormatSettings::close)
        .Field("reward", &SimulatedFormatSettings::reward)
        .Field("thread", &SimulatedFormatSettings::thread)
        .Field("refresh", &SimulatedFormatSettings::refresh)
        .Field("collapseAfter", &SimulatedFormatSettings::collapseAfter);
}

// Each field here also has a "native." row in GroupKeys(), under the same name.
ENGINE_REGISTER_ASSET(SimulatedNativeContent) {
    r.Field("headline", &SimulatedNativeContent::headline)
        .Field("body", &SimulatedNativeContent::body)
        .Field("advertiser", &SimulatedNativeContent::advertiser)
        .Field("callToAction", &SimulatedNativeContent::callToAction)
        .Field("store", &SimulatedNativeContent::store)
        .Field("price", &SimulatedNativeContent::price)
        .Field("starRating", &SimulatedNativeContent::starRating)
        .Field("icon", &SimulatedNativeContent::icon)
        .Field("image", &SimulatedNativeContent::image)
        .Field("adChoices", &SimulatedNativeContent::adChoices);
}

// Matches the "consent." rows of GroupKeys() in the same way.
ENGINE_REGISTER_ASSET(SimulatedConsentSettings) {
    r.Field("region", &SimulatedConsentSettings::region)
        .Field("latency", &SimulatedConsentSettings::latency)
        .Field("update", &SimulatedConsentSettings::update)
        .Field("form", &SimulatedConsentSettings::form)
        .Field("answer", &SimulatedConsentSettings::answer)
        .Field("answerAfter", &SimulatedConsentSettings::answerAfter)
        .Field("thread", &SimulatedConsentSettings::thread);
}

// adSourceName has no row in either key table, so Apply cannot change it.
ENGINE_REGISTER_ASSET(SimulatedAdNetworkSettings) {
    r.Field("adSourceName", &SimulatedAdNetworkSettings::adSourceName)
        .Field("formats", &SimulatedAdNetworkSettings::formats)
        .Field("native", &SimulatedAdNetworkSettings::native)
        .Field("consent", &SimulatedAdNetworkSettings::consent);
}

}  // namespace OrbToolKit::MobileAds
