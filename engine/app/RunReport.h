#pragma once
// The run report (--report FILE): a JSON summary written when a run ends, for scripts and CI that
// check what happened in a headless run:
//
//     {"scene": {"name": "Level3", "buildIndex": 4}, "frames": 1800, "gameTime": 30.0,
//      "realTime": 30.0, "exitCode": 0,
//      "fields": {"level": {"isWin": true, "name": "3"}, "ads.shown": "2"}}
//
// "fields" holds what components reported: the Runtime's reportFields() strings, then the JSON
// values given to RunReport::Set (which win over a string of the same key). A component whose state
// is the report (the level's outcome) subscribes to `collecting` instead of setting values every
// frame: the report raises it, and the subscribers Set their values, whenever it is read. Keys are split at
// dots into nested objects, in sorted order; a key that would nest under a plain value ("level.isWin" after
// "level") or replace an object is kept whole, as written.

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"
#include "engine/core/Runtime.h"

namespace engine {

class RunReport : public RuntimeSubsystem {
public:
    RunReport();
    ~RunReport() override;

    // Sets `key` ("level.isWin") to `value` in the current Runtime's report: a flag, a number, a
    // text, or any JSON value.
    static void Set(std::string_view key, bool value);
    template <class Number>
    requires(std::is_arithmetic_v<Number> &&
             !std::is_same_v<Number, bool>) static void Set(std::string_view key, Number value) {
        if constexpr (std::is_floating_point_v<Number>) {
            SetNumber(key, static_cast<double>(value));
        } else if constexpr (std::is_signed_v<Number>) {
            SetInteger(key, static_cast<long long>(value));
        } else {
            SetUnsigned(key, static_cast<unsigned long long>(value));
        }
    }
    static void Set(std::string_view key, const char* value);  // text (not a flag)
    static void Set(std::string_view key, const std::string& value);
    static void Set(std::string_view key, std::string_view value);
    // A list of numbers: Set("cat.position", {p.x, p.y, p.z}).
    static void Set(std::string_view key, std::initializer_list<double> numbers);
    static void Set(std::string_view key, const nlohmann::json& value);
    // Takes `key` out of the report: a fact that no longer holds (the catch of a level that has
    // been played again).
    static void Remove(std::string_view key);
    // The value of `key` as the report would give it now (after `collecting`), or null.
    static nlohmann::json Get(std::string_view key);

    // Raised before the report is read (BuildRunReport, Get); subscribers call Set. Unsubscribe
    // with the token when the subscriber goes.
    engine::Event<> collecting;

private:
    friend nlohmann::json BuildRunReport(Runtime& runtime);
    struct Values;
    static void SetNumber(std::string_view key, double value);
    static void SetInteger(std::string_view key, long long value);
    static void SetUnsigned(std::string_view key, unsigned long long value);

    std::unique_ptr<Values> values_;
};

// The report of `runtime` as it stands.
nlohmann::json BuildRunReport(Runtime& runtime);
// Writes the report to `path` (through a temporary file, so a reader never sees half of it; only
// ever as a regular file, see OutputFile). False with `error` naming the file when it cannot be
// written.
bool WriteRunReport(const std::filesystem::path& path, Runtime& runtime, std::string& error);

}  // namespace engine
