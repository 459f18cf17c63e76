/*
 * Keeps event parameters in a plain vector searched from the front, which preserves insertion
 * order at the cost of a linear scan for each lookup.
 */
#include "toolkit/firebase/AnalyticsParams.h"

#include "engine/core/StringFormat.h"

namespace OrbToolKit {

std::string ParamValueText(const ParamValue& value) {
    // One overload for each alternative of ParamValue; a new alternative needs its own here.
    struct Text {
        std::string operator()(int32_t v) const { return engine::FormatInt(v); }
        std::string operator()(int64_t v) const { return engine::FormatInt(v); }
        std::string operator()(double v) const { return engine::FormatDouble(v); }
        std::string operator()(const std::string& v) const { return v; }
    };
    return std::visit(Text{}, value);
}

// Going through Set keeps names unique even when the list repeats one: {a: 1, b: 2, a: 3} becomes
// a = 3, b = 2, with a still first.
ParamMap::ParamMap(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries)
        Set(entry.first, entry.second);
}

void ParamMap::Set(std::string name, ParamValue value) {
    for (Entry& entry : entries_) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    entries_.emplace_back(std::move(name), std::move(value));
}

const ParamValue* ParamMap::Find(std::string_view name) const {
    for (const Entry& entry : entries_)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

}  // namespace OrbToolKit
