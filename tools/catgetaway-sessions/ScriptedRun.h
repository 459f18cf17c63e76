#pragma once
// One scripted run of the real game: the program started headless on a player's data folder, the
// start-up played as a player would see it, then one attempt at the level it opens on, played
// with that level's recorded replay (assets/replays/<scene>-win.json or -lose.json). Replays are
// recorded from the level's own start (--scene), so the attempt shifts them to the moment the level
// appears in this run; a probe run on a copy of the data folder finds that moment and the level.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace sessions {

struct GameSetup {
    std::filesystem::path game;    // the catgetaway executable
    std::filesystem::path assets;  // its assets folder (replays and settings are read from it)
    std::filesystem::path work;    // scratch files
};

// What the next run of a data folder opens on.
struct LevelAhead {
    std::string scene;
    double activated = 0;  // seconds of the run's clock when the scene became active
};

struct Attempt {
    bool win = true;                  // which replay to play
    std::optional<double> quitAfter;  // a share (0..1) of the replay after which the player quits
};

struct AttemptResult {
    std::string scene;
    bool won = false;
    bool lost = false;
    // False when the run ended otherwise than the attempt meant (a replay that did not win or lose
    // its level); `problem` says how.
    bool asScripted = false;
    std::string problem;
};

// The game's flags shared by every scripted run: headless, and the offline popup kept away (the
// machine that plays them may have no internet; the players it stands for have).
std::vector<std::string> CommonFlags();

// Runs `catgetaway prefs --data-dir DIR set KEY int VALUE`.
bool SetPlayerInt(const GameSetup& setup, const std::filesystem::path& dataDir, const std::string& key,
                  int value, std::string& error);

// The level the next run of `dataDir` at `wallClock` opens on, found by a run on a copy of the
// folder (the folder itself is left as it was).
std::optional<LevelAhead> Probe(const GameSetup& setup, const std::filesystem::path& dataDir,
                                const std::string& wallClock, std::string& error);

// Plays one attempt at `ahead`, appending the run's analytics to `analyticsLog`.
AttemptResult Play(const GameSetup& setup, const std::filesystem::path& dataDir, const std::string& wallClock,
                   const LevelAhead& ahead, const Attempt& attempt,
                   const std::filesystem::path& analyticsLog);

// The replay file of a scene, or empty when the scene has none.
std::filesystem::path ReplayOf(const GameSetup& setup, const std::string& scene, bool win);

// The shipped level list ("level_config" of the settings), in order.
std::vector<std::string> ShippedLevels(const GameSetup& setup, std::string& error);

}  // namespace sessions
