// catgetaway-sessions: plays scripted sessions of simulated players through the real game and
// keeps the analytics log of every run, for the playtest report (catgetaway-report) when there are
// no players yet, and for trying it on many logs. Each run is the real program, headless, from
// start-up through attempts at the levels the player reaches, each played with that level's
// recorded replay (assets/replays); a player comes back on later days, wins or loses by a skill of
// their own against levels that get harder; after a loss they leave, try again or skip the level with a
// rewarded video, and sometimes they quit in the middle of a level.
//
//   catgetaway-sessions --out DIR [--players N] [--runs N] [--seed N] [--replays] [--jobs N]
//                       [--game FILE] [--assets DIR]
//
// DIR receives player-007-run-03.jsonl (one log per run) or, with --replays, one log per replay
// (replay-Level3-win.jsonl): each replay played once by a new player at its level. Exit status 0
// when every run did what it was scripted to, 1 when one did not (its log is kept, the message
// says what went otherwise) or the game could not be run, 2 for a bad command line.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "catgetaway-sessions/ScriptedRun.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DateTime.h"

namespace {

namespace fs = std::filesystem;
using sessions::GameSetup;

constexpr const char* kUsage =
    "usage: catgetaway-sessions --out DIR [--players N] [--runs N] [--seed N] [--replays] [--jobs N]\n"
    "                           [--game FILE] [--assets DIR] [--keep]\n"
    "  plays scripted sessions of simulated players through the real game and keeps one analytics\n"
    "  log per run in DIR; --runs N makes as many players as it takes to play N runs in all;\n"
    "  --replays plays each replay of assets/replays once instead; DIR/.work keeps the runs' own\n"
    "  logs when one goes otherwise than scripted, or always with --keep\n";

// Attempts in one run at most: a player who keeps losing puts the phone away.
constexpr int kMaxAttempts = 4;

// The first day of every player's sessions; each later active day is a calendar day later.
constexpr const char* kFirstDay = "2026-03-02T09:00:00";

// Deterministic randomness of one player: the same seed always makes the same players.
class Dice {
public:
    explicit Dice(uint64_t seed) : engine_(seed) {}
    double Roll() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }
    bool Chance(double p) { return Roll() < p; }

private:
    std::mt19937_64 engine_;
};

struct PlannedRun {
    int day = 0;  // active day, 0 the install day
    int ofDay = 0;
};

struct Player {
    int index = 0;
    double skill = 0.5;
    std::vector<PlannedRun> runs;
};

// A player's days and runs, decided before any is played so that --runs cuts the same way
// whatever the outcomes.
Player MakePlayer(int index, uint64_t seed) {
    Dice dice(seed * 1000003u + static_cast<uint64_t>(index));
    Player player;
    player.index = index;
    player.skill = 0.45 + 0.5 * dice.Roll();
    double comeBack = 0.55 + 0.3 * dice.Roll();
    for (int day = 0; day < 7; ++day) {
        if (day > 0 && !dice.Chance(comeBack)) break;
        const int runs = 1 + (dice.Chance(0.5) ? 1 : 0) + (dice.Chance(0.2) ? 1 : 0);
        for (int r = 0; r < runs; ++r)
            player.runs.push_back({day, r});
        comeBack *= 0.8;
    }
    return player;
}

// How likely a player wins a level: harder with every level, easier with skill.
double WinChance(const Player& player, int levelNumber) {
    return std::clamp(player.skill - 0.05 * (levelNumber - 1), 0.15, 0.95);
}

std::string WallClock(const PlannedRun& run) {
    engine::DateTime start = *engine::DateTime::ParseIso8601(std::string(kFirstDay) + "+00:00");
    start = start.AddDays(run.day).AddSeconds(3600.0 * 2 * run.ofDay);
    return start.ToIso8601().substr(0, 19);
}

std::string Numbered(const char* prefix, int n) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%03d", prefix, n);
    return text;
}

class Sessions {
public:
    Sessions(GameSetup setup, fs::path out) : setup_(std::move(setup)), out_(std::move(out)) {}

    // Plays the player's runs in order, each on the player's own data folder.
    void PlayPlayer(const Player& player, uint64_t seed) {
        const fs::path dataDir = setup_.work / Numbered("player-", player.index);
        std::string error;
        if (!sessions::SetPlayerInt(setup_, dataDir, "isOrbRated", 1, error)) return Fail(error);
        Dice dice(seed * 7919u + static_cast<uint64_t>(player.index));
        for (size_t r = 0; r < player.runs.size(); ++r) {
            const std::string who = Numbered("player ", player.index) + " run " + std::to_string(r + 1);
            const std::string name =
                Numbered("player-", player.index) + Numbered("-run-", static_cast<int>(r + 1));
            sessions::ScriptedRun run(setup_, name, dataDir, WallClock(player.runs[r]));
            for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
                const std::optional<sessions::LevelAhead> ahead = run.NextLevel(error);
                if (!ahead) {
                    if (attempt == 0) return Fail(who + ": " + error);
                    break;  // a skip without a video to show: the player stays on the popup
                }
                const bool win = dice.Chance(WinChance(player, LevelNumber(ahead->scene)));
                std::optional<double> quitAfter;
                if (dice.Chance(0.08)) quitAfter = 0.3 + 0.6 * dice.Roll();
                if (!run.AddAttempt(*ahead, win, quitAfter, error)) return Fail(who + ": " + error);
                if (win || quitAfter) break;
                // After a loss: leave, try again, or skip the level with a video.
                const double choice = dice.Roll();
                if (choice < 0.3) break;
                if (!run.AddLossChoice(
                        choice < 0.75 ? sessions::LossChoice::Replay : sessions::LossChoice::Skip, error))
                    return Fail(who + ": " + error);
            }
            const fs::path log = out_ / (Numbered("player-", player.index) +
                                         Numbered("-run-", static_cast<int>(r + 1)) + ".jsonl");
            Report(who, run.Finish(log));
        }
    }

    // A new player at the replay's level plays it once.
    void PlayReplay(const fs::path& replay, const std::vector<std::string>& levels) {
        const std::string name = replay.stem().string();
        const bool win = name.ends_with("-win");
        const std::string scene = name.substr(0, name.rfind('-'));
        const auto at = std::find(levels.begin(), levels.end(), scene);
        if (at == levels.end())
            return Fail(replay.string() + ": " + scene + " is not in the shipped level_config");
        const fs::path dataDir = setup_.work / ("replay-" + name);
        const int level = static_cast<int>(at - levels.begin()) + 1;
        std::string error;
        if (!sessions::SetPlayerInt(setup_, dataDir, "isOrbRated", 1, error) ||
            !sessions::SetPlayerInt(setup_, dataDir, "keyLevel", level, error) ||
            !sessions::SetPlayerInt(setup_, dataDir, "levelCount", level, error))
            return Fail(error);
        sessions::ScriptedRun run(setup_, "replay-" + name, dataDir, kFirstDay);
        const std::optional<sessions::LevelAhead> ahead = run.NextLevel(error);
        if (!ahead) return Fail(name + ": " + error);
        if (ahead->scene != scene) return Fail(name + ": the game opened " + ahead->scene + ", not " + scene);
        if (!run.AddAttempt(*ahead, win, std::nullopt, error)) return Fail(name + ": " + error);
        Report(name, run.Finish(out_ / ("replay-" + name + ".jsonl")));
    }

    int runs() const { return runs_; }
    int failures() const { return failures_; }

private:
    // The level's place in the shipped list, which is how hard it is meant to be.
    int LevelNumber(const std::string& scene) {
        std::lock_guard lock(mutex_);
        if (levels_.empty()) {
            std::string error;
            levels_ = sessions::ShippedLevels(setup_, error);
        }
        const auto at = std::find(levels_.begin(), levels_.end(), scene);
        return at == levels_.end() ? 1 : static_cast<int>(at - levels_.begin()) + 1;
    }

    void Report(const std::string& who, const sessions::RunResult& result) {
        std::lock_guard lock(mutex_);
        ++runs_;
        if (!result.asScripted) {
            ++failures_;
            std::fprintf(stderr, "%scatgetaway-sessions: %s: %s\n", Clear(), who.c_str(),
                         result.problem.c_str());
        }
        if (isatty(STDERR_FILENO) == 1) std::fprintf(stderr, "\rplayed %d runs", runs_);
    }

    void Fail(const std::string& message) {
        std::lock_guard lock(mutex_);
        ++failures_;
        std::fprintf(stderr, "%scatgetaway-sessions: %s\n", Clear(), message.c_str());
    }

    static const char* Clear() { return isatty(STDERR_FILENO) == 1 ? "\r\033[K" : ""; }

    GameSetup setup_;
    fs::path out_;
    std::mutex mutex_;
    std::vector<std::string> levels_;
    int runs_ = 0;
    int failures_ = 0;
};

// The catgetaway executable beside this one.
fs::path GameBesideThisTool() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path("catgetaway") : self.parent_path() / "catgetaway";
}

int UsageError(const std::string& message) {
    std::cerr << "catgetaway-sessions: " << message << "\n" << kUsage;
    return 2;
}

std::optional<int> Whole(const std::string& text, int least) {
    try {
        size_t used = 0;
        const int n = std::stoi(text, &used);
        if (used == text.size() && n >= least) return n;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path out;
    GameSetup setup{GameBesideThisTool(), {}, {}};
    int players = 10;
    std::optional<int> runLimit;
    uint64_t seed = 1;
    int jobs = 1;
    bool replays = false;
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        std::optional<std::string> v;
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--replays") {
            replays = true;
        } else if (arg == "--keep") {
            keep = true;
        } else if (arg == "--out" || arg == "--game" || arg == "--assets") {
            if (!(v = value())) return UsageError(arg + " needs a path");
            (arg == "--out" ? out : arg == "--game" ? setup.game : setup.assets) = *v;
        } else if (arg == "--players" || arg == "--runs" || arg == "--seed" || arg == "--jobs") {
            std::optional<int> n;
            if (!(v = value()) || !(n = Whole(*v, arg == "--seed" ? 0 : 1)))
                return UsageError(arg + " needs a whole number" + (arg == "--seed" ? "" : " of at least 1"));
            if (arg == "--players") players = *n;
            if (arg == "--runs") runLimit = *n;
            if (arg == "--seed") seed = static_cast<uint64_t>(*n);
            if (arg == "--jobs") jobs = *n;
        } else {
            return UsageError("unknown argument '" + arg + "'");
        }
    }
    if (out.empty()) return UsageError("--out DIR is missing");
    std::error_code ec;
    if (!fs::is_regular_file(setup.game, ec)) {
        std::cerr << "catgetaway-sessions: no game at " << setup.game << " (give --game FILE)\n";
        return 1;
    }
    setup.work = out / ".work";
    fs::remove_all(setup.work, ec);
    fs::create_directories(setup.work, ec);
    if (ec) {
        std::cerr << "catgetaway-sessions: cannot make " << setup.work << ": " << ec.message() << "\n";
        return 1;
    }
    if (setup.assets.empty()) {
        // The game's own default folder, as the engine finds it.
        engine::RuntimeOptions options;
        options.dataDir = setup.work / "engine";
        setup.assets = engine::Runtime(options).assetsDir();
    }
    std::string error;
    if (!sessions::UseScriptedAssets(setup, error)) {
        std::cerr << "catgetaway-sessions: " << error << "\n";
        return 1;
    }

    Sessions sessions(setup, out);
    std::vector<std::function<void()>> tasks;
    std::vector<std::string> levels;
    if (replays) {
        levels = sessions::ShippedLevels(setup, error);
        if (levels.empty()) {
            std::cerr << "catgetaway-sessions: " << error << "\n";
            return 1;
        }
        std::vector<fs::path> files;
        for (const fs::directory_entry& entry : fs::directory_iterator(setup.assets / "replays", ec))
            if (entry.path().extension() == ".json") files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files)
            tasks.push_back([&sessions, &levels, file] { sessions.PlayReplay(file, levels); });
    } else {
        int planned = 0;
        for (int index = 1; runLimit ? planned < *runLimit : index <= players; ++index) {
            Player player = MakePlayer(index, seed);
            if (runLimit && planned + static_cast<int>(player.runs.size()) > *runLimit)
                player.runs.resize(static_cast<size_t>(*runLimit - planned));
            planned += static_cast<int>(player.runs.size());
            tasks.push_back([&sessions, player, seed] { sessions.PlayPlayer(player, seed); });
        }
    }

    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int j = 0; j < std::min<int>(jobs, static_cast<int>(tasks.size())); ++j)
        workers.emplace_back([&] {
            for (size_t t = next++; t < tasks.size(); t = next++)
                tasks[t]();
        });
    for (std::thread& worker : workers)
        worker.join();
    // Kept when something went otherwise, for the files the messages name.
    if (sessions.failures() == 0 && !keep) fs::remove_all(setup.work, ec);
    if (isatty(STDERR_FILENO) == 1) std::fputc('\n', stderr);
    std::printf("played %d runs into %s%s\n", sessions.runs(), out.string().c_str(),
                sessions.failures() == 0 ? ", all as scripted" : "");
    return sessions.failures() == 0 ? 0 : 1;
}
