#include "ScriptedRun.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/core/JsonReading.h"
#include "engine/platform/ChildProcess.h"

namespace sessions {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Replays are played from the first frame of a --scene run, when the level is already active.
constexpr double kFrame = 1.0 / 60.0;
// The probe runs this long after the loading screen's usual end, long enough for the level to open
// after an ad at start-up.
constexpr double kProbeSeconds = 30;
// After the replay's last input: the car's boarding, a catch's lose popup and any ad in between.
constexpr double kSettleSeconds = 6;

int Run(const GameSetup& setup, std::vector<std::string> args, const fs::path& output) {
    args.insert(args.begin(), setup.game.string());
    return engine::RunChildProcess(args, output);
}

std::vector<std::string> With(std::vector<std::string> args, const std::vector<std::string>& more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

std::optional<json> ReadJson(const fs::path& file, std::string& error) {
    json value;
    if (!engine::ReadJsonFile(file, value, error)) {
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    return value;
}

// The value at `pointer`, or `fallback` when it is missing or of another type.
template <class T>
T Field(const json& document, const char* pointer, T fallback) {
    const json::json_pointer at(pointer);
    if (!document.contains(at)) return fallback;
    const json& value = document.at(at);
    if constexpr (std::is_same_v<T, bool>) {
        return value.is_boolean() ? value.get<bool>() : fallback;
    } else {
        return value.is_string() ? value.get<std::string>() : fallback;
    }
}

// The run's clock at the log line "[Scene] <scene> activated".
std::optional<double> ActivationTime(const fs::path& log, const std::string& scene) {
    std::ifstream in(log);
    const std::string mark = "] [Scene] " + scene + " activated";
    for (std::string line; std::getline(in, line);)
        if (line.size() > 1 && line[0] == '[' && line.find(mark) != std::string::npos)
            return std::stod(line.substr(1));
    return std::nullopt;
}

// When a script's last input ends, in seconds of its clock.
double ScriptEnd(const json& script) {
    auto number = [](const json& object, const char* key) {
        return object.is_object() && object.contains(key) && object[key].is_number()
                   ? object[key].get<double>()
                   : 0.0;
    };
    double end = 0;
    for (const json& event : script) {
        double t = number(event, "t") + number(event, "for");
        if (event.is_object() && event.contains("drag")) t += number(event["drag"], "duration");
        end = std::max(end, t);
    }
    return end;
}

}  // namespace

std::vector<std::string> CommonFlags() {
    return {"--headless", "--set", "level_start_check_internet=1000000"};
}

bool SetPlayerInt(const GameSetup& setup, const fs::path& dataDir, const std::string& key, int value,
                  std::string& error) {
    const fs::path output = setup.work / ("prefs-" + dataDir.filename().string() + ".out");
    const int status = Run(
        setup, {"prefs", "--data-dir", dataDir.string(), "set", key, "int", std::to_string(value)}, output);
    if (status == 0) return true;
    error = "catgetaway prefs could not set " + key + " in " + dataDir.string() + " (status " +
            std::to_string(status) + ", see " + output.string() + ")";
    return false;
}

std::optional<LevelAhead> Probe(const GameSetup& setup, const fs::path& dataDir, const std::string& wallClock,
                                std::string& error) {
    const fs::path probe = setup.work / (dataDir.filename().string() + "-probe");
    std::error_code ec;
    fs::remove_all(probe, ec);
    if (fs::exists(dataDir)) fs::copy(dataDir, probe, fs::copy_options::recursive, ec);
    if (ec) {
        error = "cannot copy " + dataDir.string() + " to " + probe.string() + ": " + ec.message();
        return std::nullopt;
    }
    const fs::path report = probe.string() + ".report.json";
    const fs::path log = probe.string() + ".log";
    const int status = Run(setup,
                           With(CommonFlags(), {"--data-dir", probe.string(), "--wall-clock", wallClock,
                                                "--seconds", std::to_string(kProbeSeconds), "--report",
                                                report.string(), "--log", log.string()}),
                           probe.string() + ".out");
    fs::remove_all(probe, ec);
    if (status != 0) {
        error = "the probe run exited with status " + std::to_string(status) + " (see " + log.string() + ")";
        return std::nullopt;
    }
    const std::optional<json> fields = ReadJson(report, error);
    if (!fields) return std::nullopt;
    const std::string scene = Field(*fields, "/fields/level/scene", std::string());
    if (scene.empty()) {
        error = "no level opened in the first " + std::to_string(static_cast<int>(kProbeSeconds)) +
                " s of a run (see " + log.string() + ")";
        return std::nullopt;
    }
    const std::optional<double> activated = ActivationTime(log, scene);
    if (!activated) {
        error = "the log " + log.string() + " does not say when " + scene + " became active";
        return std::nullopt;
    }
    return LevelAhead{scene, *activated};
}

fs::path ReplayOf(const GameSetup& setup, const std::string& scene, bool win) {
    const fs::path file = setup.assets / "replays" / (scene + (win ? "-win.json" : "-lose.json"));
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? file : fs::path();
}

AttemptResult Play(const GameSetup& setup, const fs::path& dataDir, const std::string& wallClock,
                   const LevelAhead& ahead, const Attempt& attempt, const fs::path& analyticsLog) {
    AttemptResult result;
    result.scene = ahead.scene;
    const fs::path replay = ReplayOf(setup, ahead.scene, attempt.win);
    if (replay.empty()) {
        result.problem = ahead.scene + " has no " + (attempt.win ? "winning" : "losing") + " replay";
        return result;
    }
    std::string error;
    std::optional<json> script = ReadJson(replay, error);
    if (!script || !script->is_array()) {
        result.problem = script ? replay.string() + " is not a list of input events" : error;
        return result;
    }
    // Whole frames: the level's first frame here is the replay's first frame there.
    const double shift = (std::round(ahead.activated / kFrame) - 1) * kFrame;
    for (json& event : *script)
        if (event.contains("t") && event["t"].is_number()) event["t"] = event["t"].get<double>() + shift;
    const double replayEnd = ScriptEnd(*script) - shift;
    const double seconds =
        shift + (attempt.quitAfter ? replayEnd * *attempt.quitAfter : replayEnd + kSettleSeconds);

    const std::string stem = dataDir.filename().string() + "-attempt";
    const fs::path input = setup.work / (stem + ".input.json");
    const fs::path report = setup.work / (stem + ".report.json");
    const fs::path log = setup.work / (stem + ".log");
    std::ofstream(input) << script->dump();
    const int status =
        Run(setup,
            With(CommonFlags(), {"--data-dir", dataDir.string(), "--wall-clock", wallClock, "--input",
                                 input.string(), "--seconds", std::to_string(seconds), "--analytics-log",
                                 analyticsLog.string(), "--report", report.string(), "--log", log.string()}),
            setup.work / (stem + ".out"));
    if (status != 0) {
        result.problem =
            "the run exited with status " + std::to_string(status) + " (see " + log.string() + ")";
        return result;
    }
    const std::optional<json> fields = ReadJson(report, error);
    if (!fields) {
        result.problem = error;
        return result;
    }
    result.won = Field(*fields, "/fields/level/isWin", false);
    result.lost = Field(*fields, "/fields/level/isLose", false);
    const std::string played = Field(*fields, "/fields/level/scene", std::string());
    if (played != ahead.scene) {
        result.problem = "the run played " + played + " where the probe saw " + ahead.scene;
    } else if (attempt.quitAfter) {
        result.asScripted = true;
    } else if (attempt.win ? !result.won : !result.lost) {
        result.problem = replay.filename().string() + " did not " + (attempt.win ? "win" : "lose") + " " +
                         ahead.scene + " (see " + log.string() + ")";
    } else {
        result.asScripted = true;
    }
    return result;
}

std::vector<std::string> ShippedLevels(const GameSetup& setup, std::string& error) {
    const fs::path file = setup.assets / "settings" / "FirebaseSettingsData.json";
    const std::optional<json> settings = ReadJson(file, error);
    if (!settings) return {};
    const json::json_pointer at("/fields/CustomRemoteConfigs");
    const json configs = settings->contains(at) ? settings->at(at) : json::array();
    for (const json& entry : configs) {
        if (!entry.is_object() || !entry.contains("key") || entry["key"] != "level_config") continue;
        if (!entry.contains("value") || !entry["value"].is_string()) break;
        json list;
        if (!engine::ParseJson(entry["value"].get<std::string>(), list, error) || !list.is_array()) {
            error = file.string() + ": level_config is not a JSON list of scene names";
            return {};
        }
        std::vector<std::string> levels;
        for (const json& name : list)
            if (name.is_string()) levels.push_back(name.get<std::string>());
        return levels;
    }
    error = file.string() + " has no level_config";
    return {};
}

}  // namespace sessions
