#include "toolkit/ads/sdk/SimulatedAdSettings.h"

#include <cmath>
#include <functional>
#include <optional>

#include "engine/assets/Registration.h"
#include "engine/core/Core.h"
#include "engine/core/StringFormat.h"

namespace OrbToolKit::MobileAds {

namespace {

template <engine::NamedEnum E>
std::string Names() {
    std::string out;
    for (const auto& entry : EngineEnumNames(E{}).entries())
        out += (out.empty() ? "" : ", ") + entry.name;
    return out;
}

template <engine::NamedEnum E>
std::string SetEnum(E& field, const std::string& value) {
    std::optional<E> parsed = engine::EnumFromName<E>(value);
    if (!parsed) return "'" + value + "' is not one of " + Names<E>();
    field = *parsed;
    return {};
}

std::string SetSeconds(float& field, const std::string& value) {
    std::optional<float> parsed = engine::TryParseFloat(value);
    if (!parsed || !std::isfinite(*parsed) || *parsed < 0)
        return "'" + value + "' is not a number of seconds";
    field = *parsed;
    return {};
}

std::string SetInt(int& field, const std::string& value, bool nonNegative) {
    std::optional<int> parsed = engine::TryParseInt(value);
    if (!parsed || (nonNegative && *parsed < 0))
        return "'" + value + "' is not a" + (nonNegative ? " non-negative" : "n") + " whole number";
    field = *parsed;
    return {};
}

// One settable key: how it writes its value into a format's record.
struct Key {
    const char* name;
    std::function<std::string(SimulatedFormatSettings&, const std::string&)> set;
};

const std::vector<Key>& Keys() {
    static const std::vector<Key> keys{
        {"fill",
         [](SimulatedFormatSettings& s, const std::string& v) -> std::string {
             std::optional<float> parsed = engine::TryParseFloat(v);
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
    };
    return keys;
}

struct Assignment {
    const Key* key = nullptr;
    std::optional<AdFormat> format;  // none: every format
    std::string value;
};

std::optional<Assignment> Parse(const std::string& text, std::string& error) {
    const size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0) {
        error = "'" + text + "' is not KEY=VALUE";
        return std::nullopt;
    }
    Assignment out;
    std::string name = text.substr(0, eq);
    out.value = text.substr(eq + 1);
    if (const size_t dot = name.find('.'); dot != std::string::npos) {
        const std::string formatName = name.substr(dot + 1);
        out.format = engine::EnumFromName<AdFormat>(formatName);
        if (!out.format) {
            error = "'" + formatName + "' in '" + text + "' is not an ad format (" + Names<AdFormat>() + ")";
            return std::nullopt;
        }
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

std::string SimulatedAdNetworkSettings::KeyList() {
    std::string out;
    for (const Key& key : Keys())
        out += (out.empty() ? "" : ", ") + std::string(key.name);
    return out + "; formats " + Names<AdFormat>();
}

SimulatedFormatSettings& SimulatedAdNetworkSettings::For(AdFormat format) {
    for (SimulatedFormatSettings& settings : formats)
        if (settings.format == format) return settings;
    SimulatedFormatSettings added;
    added.format = format;
    formats.push_back(added);
    return formats.back();
}

std::string SimulatedAdNetworkSettings::Check(const std::string& assignment) {
    SimulatedAdNetworkSettings scratch;
    return scratch.Apply(assignment);
}

std::string SimulatedAdNetworkSettings::Apply(const std::string& assignment) {
    std::string error;
    std::optional<Assignment> parsed = Parse(assignment, error);
    if (!parsed) return error;
    std::vector<AdFormat> targets;
    if (parsed->format) {
        targets.push_back(*parsed->format);
    } else {
        for (const auto& entry : EngineEnumNames(AdFormat{}).entries())
            targets.push_back(entry.value);
    }
    for (AdFormat format : targets)
        if (std::string problem = parsed->key->set(For(format), parsed->value); !problem.empty())
            return problem + " (in '" + assignment + "')";
    return {};
}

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
        .Field("thread", &SimulatedFormatSettings::thread);
}

ENGINE_REGISTER_ASSET(SimulatedAdNetworkSettings) {
    r.Field("adSourceName", &SimulatedAdNetworkSettings::adSourceName)
        .Field("formats", &SimulatedAdNetworkSettings::formats);
}

}  // namespace OrbToolKit::MobileAds
