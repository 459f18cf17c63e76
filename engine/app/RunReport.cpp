/*
 * Gathers named JSON values during a run and builds the report document from them. The Set
 * overloads all end in Values::Set, which writes into the RunReport of the current Runtime.
 * BuildRunReport lets the subscribers of collecting set their values, merges these over the
 * Runtime's own report fields, and has PlaceDotted spread the dotted keys into nested objects.
 * WriteRunReport saves the result as indented text.
 */
#include "engine/app/RunReport.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include "engine/core/GameObject.h"
#include "engine/core/OutputFile.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/Time.h"

namespace engine {

struct RunReport::Values {
    // std::less<> lets find take a string_view without building a string first.
    std::map<std::string, nlohmann::json, std::less<>> byKey;

    static void Set(std::string_view key, nlohmann::json value) {
        Runtime::Current().Get<RunReport>().values_->byKey[std::string(key)] = std::move(value);
    }
};

RunReport::RunReport() : values_(std::make_unique<Values>()) {}
// Defined here because destroying the unique_ptr needs the complete Values, which the header only
// declares.
RunReport::~RunReport() = default;

void RunReport::Set(std::string_view key, bool value) {
    Values::Set(key, value);
}
// Without this overload a string literal would turn into a bool, a conversion that ranks above
// building a string, and be reported as true.
void RunReport::Set(std::string_view key, const char* value) {
    Values::Set(key, value);
}
void RunReport::Set(std::string_view key, const std::string& value) {
    Values::Set(key, value);
}
void RunReport::Set(std::string_view key, std::string_view value) {
    Values::Set(key, std::string(value));
}
void RunReport::Set(std::string_view key, std::initializer_list<double> numbers) {
    Values::Set(key, nlohmann::json(std::vector<double>(numbers)));
}
void RunReport::Set(std::string_view key, const nlohmann::json& value) {
    Values::Set(key, value);
}
void RunReport::SetNumber(std::string_view key, double value) {
    Values::Set(key, value);
}
void RunReport::SetInteger(std::string_view key, long long value) {
    Values::Set(key, value);
}
void RunReport::SetUnsigned(std::string_view key, unsigned long long value) {
    Values::Set(key, value);
}

void RunReport::Remove(std::string_view key) {
    auto& values = Runtime::Current().Get<RunReport>().values_->byKey;
    if (auto it = values.find(key); it != values.end()) values.erase(it);
}

nlohmann::json RunReport::Get(std::string_view key) {
    RunReport& report = Runtime::Current().Get<RunReport>();
    // Has to come before the lookup, since the subscribers write into the same map.
    report.collecting.Raise();
    const auto& values = report.values_->byKey;
    auto it = values.find(key);
    return it == values.end() ? nlohmann::json() : it->second;
}

namespace {

// Places `value` at the dotted `key` inside `fields`.
void PlaceDotted(nlohmann::json& fields, const std::string& key, nlohmann::json value) {
    // Splitting ".a", "a." or "a..b" would give a part with an empty name.
    if (key.empty() || key.front() == '.' || key.back() == '.' || key.find("..") != std::string::npos) {
        fields[key] = std::move(value);  // not a path
        return;
    }
    nlohmann::json* node = &fields;
    size_t begin = 0;
    // Goes one object deeper per part: "level.isWin" ends up as isWin inside level. Both breaks
    // happen before value is moved, so the line after the loop can still store it under the whole
    // key.
    while (true) {
        const size_t dot = key.find('.', begin);
        const std::string part =
            key.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin);
        if (dot == std::string::npos) {
            // The last part: it may not replace an object made by other keys.
            if (node->contains(part) && (*node)[part].is_object() && !value.is_object()) break;
            (*node)[part] = std::move(value);
            return;
        }
        if (node->contains(part) && !(*node)[part].is_object()) break;
        // A missing part is created as null and becomes an object when the next part is added to
        // it. Below a new part nothing exists that could cause a break, so no half-built path is
        // left behind.
        node = &(*node)[part];
        begin = dot + 1;
    }
    fields[key] = std::move(value);
}

}  // namespace

nlohmann::json BuildRunReport(Runtime& runtime) {
    nlohmann::json report;
    Scene& scene = runtime.scenes().active();
    report["scene"] = {{"name", scene.name()}, {"buildIndex", scene.buildIndex()}};
    report["frames"] = runtime.time().frames;
    report["gameTime"] = runtime.time().gameTime;
    report["realTime"] = runtime.time().realTime;
    report["exitCode"] = runtime.exitCode();
    // Starts as an object so that a run without fields reports {} and not null.
    nlohmann::json fields = nlohmann::json::object();
    // The sorted order decides conflicts: "level" comes before "level.isWin", so a plain "level"
    // is placed first and the longer key is the one kept whole.
    std::map<std::string, nlohmann::json> merged;
    for (const auto& [key, value] : runtime.reportFields())
        merged[key] = value;
    if (RunReport* extra = runtime.Find<RunReport>()) {
        // Raised before the loop, because the subscribers add to the map that the loop walks
        // through.
        extra->collecting.Raise();
        for (const auto& [key, value] : extra->values_->byKey)
            merged[key] = value;
    }
    for (auto& [key, value] : merged)
        PlaceDotted(fields, key, std::move(value));
    report["fields"] = std::move(fields);
    return report;
}

bool WriteRunReport(const std::filesystem::path& path, Runtime& runtime, std::string& error) {
    return OutputFile::WriteWhole(path, BuildRunReport(runtime).dump(2) + "\n", error);
}

}  // namespace engine
