#pragma once
// One scripted run of the real game: the program started headless on a player's data folder, the
// start-up played as a player would see it, then attempts at levels, each played with its level's
// recorded replay (assets/replays/<scene>-win.json or -lose.json); after a loss the player may tap
// the lose popup's replay or skip button and go on.
//
// Replays are recorded from the level's own start (--scene), so each attempt shifts its replay to
// the frame on which its level appears in this run. Probe runs find that frame: the game is
// deterministic, so a run on a copy of the data folder with the same inputs so far reaches the
// same moments. A probe also finds when a lost attempt's popup opens, for the tap that follows.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace sessions {

struct GameSetup {
    std::filesystem::path game;    // the catgetaway executable
    std::filesystem::path assets;  // the assets folder the runs use (replays and settings come from it)
    std::filesystem::path work;    // scratch files
};

// A level as the run reaches it.
struct LevelAhead {
    std::string scene;
    double activated = 0;  // seconds of the run's clock when the scene became active
};

// What the player does on the lose popup.
enum class LossChoice { Replay, Skip };

struct RunResult {
    std::vector<std::string> scenes;  // the levels attempted, in order
    int wins = 0;
    int losses = 0;
    // False when the run went otherwise than scripted (a replay that did not win or lose its
    // level, a popup that did not take its tap); `problem` says how.
    bool asScripted = false;
    std::string problem;
};

class ScriptedRun {
public:
    // `name` names the run's scratch files ("player-007-run-03").
    ScriptedRun(GameSetup setup, std::string name, std::filesystem::path dataDir, std::string wallClock);

    // The level the run shows next, after the inputs so far; nullopt with `error` when none opens.
    std::optional<LevelAhead> NextLevel(std::string& error);
    // An attempt at `ahead` with its winning or losing replay; with `quitAfter` (a share of the
    // replay) the player leaves the game in the middle of it, which ends the run. False with
    // `error` when the level has no such replay.
    bool AddAttempt(const LevelAhead& ahead, bool win, std::optional<double> quitAfter, std::string& error);
    // After a lost attempt: the tap on the lose popup's replay button (once its countdown is over)
    // or on its skip button (a rewarded video, then the next level).
    bool AddLossChoice(LossChoice choice, std::string& error);
    // Plays the run for real, appending its analytics to `analyticsLog`, and checks that every
    // attempt ended as scripted.
    RunResult Finish(const std::filesystem::path& analyticsLog);

private:
    struct Planned {
        std::string scene;
        bool win = true;
        bool quits = false;
    };
    // Runs the game on a copy of the data folder with the inputs so far, for `seconds`.
    bool Probe(double seconds, const std::string& name, std::filesystem::path& log,
               std::filesystem::path& analytics, std::string& error);
    std::vector<std::string> Flags(const std::filesystem::path& dataDir, double seconds) const;

    GameSetup setup_;
    std::string name_;
    std::filesystem::path dataDir_;
    std::string wallClock_;
    nlohmann::json inputs_ = nlohmann::json::array();
    double lastInput_ = 0;  // the end of the inputs so far
    double lastTap_ = 0;    // levels after this moment are the next ones
    double end_ = 0;        // when the run stops
    std::vector<Planned> planned_;
    int probes_ = 0;
};

// A copy of the assets in the work folder for the scripted runs, whose internet watchdog is off (the
// players they stand for are online): its web request answers, and its look at the machine's
// network interfaces happens, at moments of the real clock, which would make the probes and the
// runs they stand for part ways. `setup.assets` becomes the copy.
bool UseScriptedAssets(GameSetup& setup, std::string& error);

// Runs `catgetaway prefs --data-dir DIR set KEY int VALUE`.
bool SetPlayerInt(const GameSetup& setup, const std::filesystem::path& dataDir, const std::string& key,
                  int value, std::string& error);

// The replay file of a scene, or empty when the scene has none.
std::filesystem::path ReplayOf(const GameSetup& setup, const std::string& scene, bool win);

// The shipped level list ("level_config" of the settings), in order.
std::vector<std::string> ShippedLevels(const GameSetup& setup, std::string& error);

}  // namespace sessions
