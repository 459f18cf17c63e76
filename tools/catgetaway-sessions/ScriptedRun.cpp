#include "ScriptedRun.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>
#include <type_traits>

#include "engine/core/JsonReading.h"
#include "engine/platform/ChildProcess.h"

namespace sessions {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Replays are played from the first frame of a --scene run, when the level is already active.
constexpr double kFrame = 1.0 / 60.0;
// The physics steps 0.02 s at a time and carries what is left of a frame over to the next, across
// scene loads too, so a level's physics runs in one of six phases against its frames (six frames
// are five steps). A --scene run starts its level in phase 0; a replay recorded there may win by a
// hair in that phase and lose in another (a guard's sight test one step earlier), so the taps that
// reload a level are put on a frame that starts it in phase 0 again.
constexpr int kFramesPerPhaseCycle = 6;
// How far a probe looks for the next level: past the loading screen, an app-open ad or a rewarded
// video before it.
constexpr double kLevelWithin = 30;
// How far a probe looks for a lost attempt's popup: the catch, an interstitial before the popup.
constexpr double kPopupWithin = 25;
// After the last input: the car's boarding or a catch, and an interstitial before the popup.
constexpr double kSettleSeconds = 15;
// The lose popup: its skip button takes a tap at once, its replay button shows after the popup's
// 4 s countdown and a quarter-second reveal. Screen pixels from the bottom left, 1080 x 1920.
constexpr double kSkipAfter = 1.0;
constexpr double kReplayAfter = 5.0;
const json kReplayButton = json::array({540, 660});
const json kSkipButton = json::array({540, 960});

// The game's flags shared by every scripted run: headless; no level waits for an internet check
// (like the watchdog's, its web request answers at a moment of the real clock); and no collapsible
// banner, which opens expanded over the middle of the screen at a level start once the run is 30 s
// old and would take the replay's first stick press there, as it would a player's finger.
const std::vector<std::string> kCommonFlags = {"--headless", "--set", "level_start_check_internet=1000000",
                                               "--set", "level_start_show_collapsible_banner=1000000"};

int RunGame(const GameSetup& setup, std::vector<std::string> args, const fs::path& output) {
    args.insert(args.begin(), setup.game.string());
    return engine::RunChildProcess(args, output);
}

std::optional<json> ReadJson(const fs::path& file, std::string& error) {
    json value;
    if (!engine::ReadJsonFile(file, value, error)) {
        error = file.string() + ": " + error;
        return std::nullopt;
    }
    return value;
}

double Number(const json& object, const char* key) {
    return object.is_object() && object.contains(key) && object[key].is_number() ? object[key].get<double>()
                                                                                 : 0.0;
}

// When a script's last input ends, in seconds of its clock.
double ScriptEnd(const json& script) {
    double end = 0;
    for (const json& event : script) {
        double t = Number(event, "t") + Number(event, "for");
        if (event.is_object() && event.contains("drag")) t += Number(event["drag"], "duration");
        end = std::max(end, t);
    }
    return end;
}

// The first level to become active at or after `after`, from a run's log lines
// "[  15.017] [Scene] Level2 activated (build index 2)" (the loading scene, index 0, is no level).
std::optional<LevelAhead> FirstLevelAfter(const fs::path& log, double after) {
    std::ifstream in(log);
    const std::string mark = "] [Scene] ";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(mark);
        const size_t activated = line.find(" activated (build index ");
        if (line.empty() || line[0] != '[' || at == std::string::npos || activated == std::string::npos)
            continue;
        if (line.find("(build index 0)") != std::string::npos) continue;
        const double t = std::stod(line.substr(1));
        if (t + 1e-6 < after) continue;
        return LevelAhead{line.substr(at + mark.size(), activated - at - mark.size()), t};
    }
    return std::nullopt;
}

// The level_end events of an analytics log, in order.
std::vector<json> LevelEnds(const fs::path& log) {
    std::vector<json> ends;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        json event;
        std::string ignored;
        if (engine::ParseJson(line, event, ignored) && event.is_object() && event.contains("name") &&
            event["name"] == "level_end" && event.contains("params") && event["params"].is_object())
            ends.push_back(event);
    }
    return ends;
}

}  // namespace

ScriptedRun::ScriptedRun(GameSetup setup, std::string name, fs::path dataDir, std::string wallClock)
    : setup_(std::move(setup)),
      name_(std::move(name)),
      dataDir_(std::move(dataDir)),
      wallClock_(std::move(wallClock)) {}

std::vector<std::string> ScriptedRun::Flags(const fs::path& dataDir, double seconds) const {
    std::vector<std::string> flags = kCommonFlags;
    for (const std::string& flag :
         {std::string("--assets"), setup_.assets.string(), std::string("--data-dir"), dataDir.string(),
          std::string("--wall-clock"), wallClock_, std::string("--seconds"), std::to_string(seconds)})
        flags.push_back(flag);
    if (!inputs_.empty()) {
        const fs::path input = setup_.work / (name_ + ".input.json");
        std::ofstream(input) << inputs_.dump();
        flags.push_back("--input");
        flags.push_back(input.string());
    }
    return flags;
}

bool ScriptedRun::Probe(double seconds, const std::string& name, fs::path& log, fs::path& analytics,
                        std::string& error) {
    const fs::path copy = setup_.work / (dataDir_.filename().string() + "-copy");
    std::error_code ec;
    fs::remove_all(copy, ec);
    if (fs::exists(dataDir_)) fs::copy(dataDir_, copy, fs::copy_options::recursive, ec);
    if (ec) {
        error = "cannot copy " + dataDir_.string() + " to " + copy.string() + ": " + ec.message();
        return false;
    }
    const std::string stem =
        (setup_.work / name_).string() + "-probe-" + std::to_string(++probes_) + "-" + name;
    log = stem + ".log";
    analytics = stem + ".jsonl";
    std::vector<std::string> args = Flags(copy, seconds);
    for (const std::string& flag :
         {std::string("--log"), log.string(), std::string("--analytics-log"), analytics.string()})
        args.push_back(flag);
    const int status = RunGame(setup_, args, stem + ".out");
    fs::remove_all(copy, ec);
    if (status == 0) return true;
    error = "a probe run exited with status " + std::to_string(status) + " (see " + log.string() + ")";
    return false;
}

std::optional<LevelAhead> ScriptedRun::NextLevel(std::string& error) {
    fs::path log, analytics;
    if (!Probe(lastInput_ + kLevelWithin, "level", log, analytics, error)) return std::nullopt;
    std::optional<LevelAhead> ahead = FirstLevelAfter(log, lastTap_);
    if (!ahead)
        error = "no level opened within " + std::to_string(static_cast<int>(kLevelWithin)) + " s (see " +
                log.string() + ")";
    return ahead;
}

bool ScriptedRun::AddAttempt(const LevelAhead& ahead, bool win, std::optional<double> quitAfter,
                             std::string& error) {
    const fs::path replay = ReplayOf(setup_, ahead.scene, win);
    if (replay.empty()) {
        error = ahead.scene + " has no " + (win ? "winning" : "losing") + " replay in " +
                (setup_.assets / "replays").string();
        return false;
    }
    std::optional<json> script = ReadJson(replay, error);
    if (!script) return false;
    if (!script->is_array()) {
        error = replay.string() + " is not a list of input events";
        return false;
    }
    // Whole frames: the level's first frame here is the replay's first frame there.
    const double shift = (std::round(ahead.activated / kFrame) - 1) * kFrame;
    const double length = ScriptEnd(*script);
    for (json& event : *script) {
        if (event.is_object() && event.contains("t") && event["t"].is_number())
            event["t"] = event["t"].get<double>() + shift;
        inputs_.push_back(std::move(event));
    }
    planned_.push_back({ahead.scene, win, quitAfter.has_value()});
    lastInput_ = shift + length;
    end_ = quitAfter ? shift + length * *quitAfter : lastInput_ + kSettleSeconds;
    return true;
}

bool ScriptedRun::AddLossChoice(LossChoice choice, std::string& error) {
    fs::path log, analytics;
    if (!Probe(lastInput_ + kPopupWithin, "popup", log, analytics, error)) return false;
    const std::vector<json> ends = LevelEnds(analytics);
    if (ends.size() < planned_.size()) {
        error = "the lose popup of " + planned_.back().scene + " did not open (see " + log.string() + ")";
        return false;
    }
    const double opened = Number(ends[planned_.size() - 1], "t");
    // A losing replay may still hold the stick when the popup opens: the tap waits for its end.
    const double earliest =
        std::max(opened + (choice == LossChoice::Replay ? kReplayAfter : kSkipAfter), lastInput_ + 0.1);
    // The tap's frame loads the level: the first frame from `earliest` on whose number is one past
    // a whole cycle, like a --scene run's first frame. Half a frame early, so that clock rounding
    // cannot move it to the next frame.
    long frame = static_cast<long>(std::ceil(earliest / kFrame - 1e-6));
    while ((frame - 1) % kFramesPerPhaseCycle != 0)
        ++frame;
    const double tap = (static_cast<double>(frame) - 0.5) * kFrame;
    inputs_.push_back({{"t", tap}, {"tap", choice == LossChoice::Replay ? kReplayButton : kSkipButton}});
    lastTap_ = tap;
    lastInput_ = tap + 0.1;
    end_ = lastInput_ + kSettleSeconds;
    return true;
}

RunResult ScriptedRun::Finish(const fs::path& analyticsLog) {
    RunResult result;
    for (const Planned& p : planned_)
        result.scenes.push_back(p.scene);
    const std::string stem = (setup_.work / name_).string();
    std::vector<std::string> args = Flags(dataDir_, end_);
    for (const std::string& flag : {std::string("--log"), stem + ".log", std::string("--analytics-log"),
                                    analyticsLog.string(), std::string("--report"), stem + ".report.json"})
        args.push_back(flag);
    std::error_code ec;
    fs::remove(analyticsLog, ec);
    const int status = RunGame(setup_, args, stem + ".out");
    if (status != 0) {
        result.problem = "the run exited with status " + std::to_string(status) + " (see " + stem + ".log)";
        return result;
    }
    // Each attempt that was played to its end ended as its replay says.
    const std::vector<json> ends = LevelEnds(analyticsLog);
    for (size_t i = 0; i < planned_.size(); ++i) {
        if (planned_[i].quits) break;
        if (i >= ends.size()) {
            result.problem = "attempt " + std::to_string(i + 1) + " at " + planned_[i].scene + " never ended";
            return result;
        }
        const bool won = Number(ends[i]["params"], "result") > 0;
        (won ? result.wins : result.losses) += 1;
        if (won != planned_[i].win) {
            result.problem = ReplayOf(setup_, planned_[i].scene, planned_[i].win).filename().string() +
                             " did not " + (planned_[i].win ? "win" : "lose") + " " + planned_[i].scene +
                             " in attempt " + std::to_string(i + 1) + " (see " + stem + ".log)";
            return result;
        }
    }
    result.asScripted = true;
    return result;
}

bool UseScriptedAssets(GameSetup& setup, std::string& error) {
    const fs::path copy = setup.work / "assets";
    std::error_code ec;
    fs::remove_all(copy, ec);
    fs::copy(setup.assets, copy, fs::copy_options::recursive, ec);
    if (ec) {
        error = "cannot copy " + setup.assets.string() + " to " + copy.string() + ": " + ec.message();
        return false;
    }
    const fs::path common = copy / "settings" / "CommonSettingsData.json";
    std::optional<json> settings = ReadJson(common, error);
    if (!settings) return false;
    if (!settings->contains("fields") || !(*settings)["fields"].is_object()) {
        error = common.string() + " has no fields";
        return false;
    }
    (*settings)["fields"]["EnableCheckNetworkReachability"] = false;
    (*settings)["fields"]["EnableCheckInternetConnection"] = false;
    std::ofstream(common) << settings->dump(2);
    setup.assets = copy;
    return true;
}

bool SetPlayerInt(const GameSetup& setup, const fs::path& dataDir, const std::string& key, int value,
                  std::string& error) {
    const fs::path output = setup.work / ("prefs-" + dataDir.filename().string() + ".out");
    const int status = RunGame(
        setup, {"prefs", "--data-dir", dataDir.string(), "set", key, "int", std::to_string(value)}, output);
    if (status == 0) return true;
    error = "catgetaway prefs could not set " + key + " in " + dataDir.string() + " (status " +
            std::to_string(status) + ", see " + output.string() + ")";
    return false;
}

fs::path ReplayOf(const GameSetup& setup, const std::string& scene, bool win) {
    const fs::path file = setup.assets / "replays" / (scene + (win ? "-win.json" : "-lose.json"));
    std::error_code ec;
    return fs::is_regular_file(file, ec) ? file : fs::path();
}

std::vector<std::string> ShippedLevels(const GameSetup& setup, std::string& error) {
    const fs::path file = setup.assets / "settings" / "FirebaseSettingsData.json";
    const std::optional<json> settings = ReadJson(file, error);
    if (!settings) return {};
    const json::json_pointer at("/fields/CustomRemoteConfigs");
    const json configs = settings->contains(at) ? settings->at(at) : json::array();
    for (const json& entry : configs) {
        if (!entry.is_object() || !entry.contains("key") || entry["key"] != "level_config") continue;
        json list;
        if (!entry.contains("value") || !entry["value"].is_string() ||
            !engine::ParseJson(entry["value"].get<std::string>(), list, error) || !list.is_array()) {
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
