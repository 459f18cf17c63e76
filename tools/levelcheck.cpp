// levelcheck: the level designer's tool.
//
//   levelcheck [--assets DIR] [SCENE ...]
//       reads every scene of the build list (or the scenes named), every prefab and every
//       settings asset (with the prefabs the settings name but the game loads only when used) the
//       way the game would, and checks each level: it loads, has a cat start and a goal, its guards have
//       waypoints they can use, and nothing solid stands on the cat's start. Each failure names
//       the scene, the object and what is wrong. Exit status 0 when all pass, 1 when any fails.
//   levelcheck [--assets DIR] --solve SCENE [--lose] [--budget S] [--out FILE | --no-write]
//       searches for a script that wins (or loses) the level and writes it as the level's replay
//       (assets/replays/SCENE-win.json or -lose.json), with the level's difficulty figures.
//   levelcheck [--assets DIR] --figures SCENE [REPLAY] [--json]
//       the difficulty figures of an existing winning replay (default: the level's own).
//   levelcheck [--assets DIR] --map SCENE FILE.svg [--path [REPLAY]]
//       draws the level from above; with --path, the cat's way through the winning replay.
//
// Exit status 2 for a bad command line.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/JsonSceneSource.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"
#include "levelcheck/LevelChecks.h"
#include "levelcheck/LevelMap.h"
#include "levelcheck/LevelRun.h"
#include "levelcheck/ReplayScript.h"
#include "levelcheck/Solver.h"

namespace {

namespace fs = std::filesystem;
using namespace levelcheck;

constexpr const char* kUsage =
    "usage: levelcheck [--assets DIR] [SCENE ...]\n"
    "       levelcheck [--assets DIR] --solve SCENE [--lose] [--budget SECONDS] [--out FILE | --no-write]\n"
    "       levelcheck [--assets DIR] --figures SCENE [REPLAY] [--json]\n"
    "       levelcheck [--assets DIR] --map SCENE FILE.svg [--path [REPLAY]]\n"
    "  checks the named scenes (default: every scene of assets/settings/Build.json) and every prefab;\n"
    "  --solve finds a winning (--lose: losing) replay and writes it to assets/replays/SCENE-win.json;\n"
    "  --figures measures a winning replay; --map draws the level (and the replay's path) as SVG\n";

struct Args {
    fs::path assets;
    std::vector<std::string> positional;
    std::string mode = "check";  // check, solve, figures, map
    bool lose = false;
    bool noWrite = false;
    bool json = false;
    bool path = false;
    std::optional<double> budget;
    fs::path out;
};

// Learns the prefabs that settings name without loading them yet.
class NamedPrefabs : public engine::LoadContext {
public:
    void NoteDeferredPrefab(std::string_view name) override { names.emplace_back(name); }
    std::vector<std::string> names;
};

// The files of `folder` with the extension .json, by name, sorted.
std::vector<std::string> JsonFilesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The last error line the engine logs while `check` runs, for the checks that report through the
// log rather than through a message of their own (the layer names).
std::string LoggedError(engine::Runtime& runtime, const std::function<void()>& check) {
    std::string error;
    const int sink = runtime.log().AddSink([&error](const engine::LogLine& line) {
        if (line.type == engine::LogType::Error) error = line.text;
    });
    check();
    runtime.log().RemoveSink(sink);
    return error;
}

// Checks one settings file the way the game reads it; false with `error` when it would not load.
// The prefabs it names without loading are added to `named`.
bool CheckSettings(engine::Runtime& runtime, const std::string& name, std::vector<std::string>& named,
                   std::string& error) {
    // The build list is what the scenes are checked against; the layers and physics are read by
    // the engine itself, not as registered settings types.
    if (name == "Build") return true;
    if (name == "Layers") {
        // A table of its own: the run's was read (and its errors said) when the first scene asked.
        error = LoggedError(runtime, [&] { engine::LayerTable fresh(runtime); });
        return error.empty();
    }
    if (name == engine::PhysicsSettings::kAssetName)
        return engine::Resources::TryLoad<engine::PhysicsSettings>(name, error) != nullptr;
    NamedPrefabs context;
    const bool ok = engine::AssetTypeRegistry::ReadSettingsFile(name, context, error) != nullptr;
    named.insert(named.end(), context.names.begin(), context.names.end());
    return ok;
}

fs::path AssetsDir(const Args& args) {
    if (!args.assets.empty()) return args.assets;
    engine::Runtime runtime;
    return runtime.assetsDir();
}

fs::path ReplayFile(const Args& args, const std::string& scene, bool lose) {
    return AssetsDir(args) / "replays" / (scene + (lose ? "-lose.json" : "-win.json"));
}

std::string Seconds(double s) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", s);
    return text;
}

void PrintFigures(const std::string& scene, const SolveResult& r, bool json) {
    if (json) {
        char text[512];
        std::snprintf(
            text, sizeof text,
            "{\"scene\": \"%s\", \"winSeconds\": %.3f, \"fastestSeconds\": %.3f, \"narrowestWindow\": %.3f, "
            "\"narrowestAt\": %.3f, \"difficulty\": %.2f}\n",
            scene.c_str(), r.winSeconds(), r.fastestSeconds(), r.narrowestWindow, r.narrowestAt,
            r.difficulty());
        std::cout << text;
        return;
    }
    char text[256];
    std::snprintf(text, sizeof text, "difficulty %.1f", r.difficulty());
    std::cout << scene << ": won at " << Seconds(r.winSeconds()) << " (fastest "
              << Seconds(r.fastestSeconds()) << "), narrowest safe window " << Seconds(r.narrowestWindow)
              << " (at " << Seconds(r.narrowestAt) << "), " << text << "\n";
}

int RunSolve(const Args& args) {
    const std::string& scene = args.positional[0];
    LevelRun run(scene, args.assets);
    if (!run.ok()) {
        std::cout << "FAIL  scene " << scene << ": " << run.error() << "\n";
        return 1;
    }
    SolveOptions options;
    options.lose = args.lose;
    if (args.budget) options.budgetSeconds = *args.budget;
    const SolveResult result = Solve(run, options);
    if (!result.error.empty()) {
        std::cout << "FAIL  scene " << scene << ": " << result.error << "\n";
        return 1;
    }
    char effort[128];
    std::snprintf(effort, sizeof effort, "%ld segments searched in %.1f s", result.nodes,
                  result.searchSeconds);
    if (!result.found) {
        std::cout << "FAIL  scene " << scene << ": no script " << (args.lose ? "loses" : "wins") << " it ("
                  << effort << ")\n";
        return 1;
    }
    if (args.lose) {
        std::cout << scene << ": lost at " << Seconds(result.winSeconds()) << " (" << effort << ")\n";
    } else {
        PrintFigures(scene, result, false);
        std::cout << "  " << effort << "\n";
    }
    if (args.noWrite) {
        std::cout << ReplayText(result.script);
        return 0;
    }
    const fs::path file = args.out.empty() ? ReplayFile(args, scene, args.lose) : args.out;
    std::string error;
    if (!WriteReplay(file, result.script, error)) {
        std::cout << "FAIL  " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << file.string() << "\n";
    return 0;
}

int RunFigures(const Args& args) {
    const std::string& scene = args.positional[0];
    const fs::path file =
        args.positional.size() > 1 ? fs::path(args.positional[1]) : ReplayFile(args, scene, false);
    std::string error;
    std::optional<std::vector<StickSegment>> script = ReadReplay(file, error);
    if (!script) {
        std::cout << "FAIL  " << error << "\n";
        return 1;
    }
    LevelRun run(scene, args.assets);
    if (!run.ok()) {
        std::cout << "FAIL  scene " << scene << ": " << run.error() << "\n";
        return 1;
    }
    SolveResult result;
    if (!MeasureReplay(run, *script, result)) {
        std::cout << "FAIL  scene " << scene << ": " << file.string() << " does not win it\n";
        return 1;
    }
    PrintFigures(scene, result, args.json);
    return 0;
}

int RunMap(const Args& args) {
    if (args.positional.size() < 2) {
        std::cerr << "levelcheck: --map needs a scene and an SVG file\n" << kUsage;
        return 2;
    }
    const std::string& scene = args.positional[0];
    LevelLayout layout;
    {
        LevelRun run(scene, args.assets);
        if (!run.ok()) {
            std::cout << "FAIL  scene " << scene << ": " << run.error() << "\n";
            return 1;
        }
        run.StepFrames(kFramesToStart);
        layout = ReadLayout();
    }
    std::vector<engine::Vector3> trail;
    if (args.path) {
        const fs::path file =
            args.positional.size() > 2 ? fs::path(args.positional[2]) : ReplayFile(args, scene, false);
        std::string error;
        std::optional<std::vector<StickSegment>> script = ReadReplay(file, error);
        if (!script) {
            std::cout << "FAIL  " << error << "\n";
            return 1;
        }
        LevelRun run(scene, args.assets);
        trail = CatTrail(run, *script);
    }
    std::string error;
    if (!WriteLevelMap(layout, scene, trail, args.positional[1], error)) {
        std::cout << "FAIL  " << error << "\n";
        return 1;
    }
    std::cout << "wrote " << args.positional[1] << "\n";
    return 0;
}

int RunChecks(const Args& args) {
    engine::RuntimeOptions options;
    options.assetsDir = args.assets;
    std::vector<std::string> scenes = args.positional;
    const bool everything = scenes.empty();
    fs::path assetsDir;
    {
        engine::Runtime runtime(options);
        runtime.log().SetCaptureEnabled(false);
        assetsDir = runtime.assetsDir();
        engine::JsonSceneSource source;
        if (scenes.empty()) scenes = source.BuildList();
        if (scenes.empty()) {
            std::cerr << "levelcheck: no scenes to check: the build list "
                      << (assetsDir / "settings/Build.json") << " is missing or empty\n";
            return 1;
        }
    }
    int failures = 0;
    for (const std::string& name : scenes) {
        const std::vector<std::string> problems = CheckScene(name, args.assets);
        if (problems.empty()) {
            std::cout << "ok    scene " << name << "\n";
        } else {
            for (const std::string& p : problems)
                std::cout << "FAIL  scene " << name << ": " << p << "\n";
            ++failures;
        }
    }
    if (everything) {
        engine::Runtime runtime(options);
        runtime.log().SetCaptureEnabled(false);
        for (const std::string& name : JsonFilesIn(assetsDir / "prefabs")) {
            std::string error;
            if (engine::Resources::TryLoadPrefab(name, error)) {
                std::cout << "ok    prefab " << name << "\n";
            } else {
                std::cout << "FAIL  prefab " << name << ": " << error << "\n";
                ++failures;
            }
        }
        for (const std::string& name : JsonFilesIn(assetsDir / "settings")) {
            std::string error;
            std::vector<std::string> named;
            if (!CheckSettings(runtime, name, named, error)) {
                std::cout << "FAIL  settings " << name << ": " << error << "\n";
                ++failures;
                continue;
            }
            std::cout << "ok    settings " << name << "\n";
            for (const std::string& prefab : named) {
                if (engine::Resources::TryLoadPrefab(prefab, error)) continue;
                std::cout << "FAIL  settings " << name << ": the prefab '" << prefab
                          << "' it names would not load: " << error << "\n";
                ++failures;
            }
        }
    }
    if (failures > 0) std::cout << failures << " asset(s) would not load or failed the level checks\n";
    return failures > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) {
            args.assets = argv[++i];
        } else if (arg == "--solve" || arg == "--figures" || arg == "--map") {
            args.mode = arg.substr(2);
        } else if (arg == "--lose") {
            args.lose = true;
        } else if (arg == "--no-write") {
            args.noWrite = true;
        } else if (arg == "--json") {
            args.json = true;
        } else if (arg == "--path") {
            args.path = true;
        } else if (arg == "--out" && hasValue) {
            args.out = argv[++i];
        } else if (arg == "--budget" && hasValue) {
            char* end = nullptr;
            const double budget = std::strtod(argv[++i], &end);
            if (!end || *end || !(budget > 0) || budget > 86400) {
                std::cerr << "levelcheck: --budget takes a number of seconds, not '" << argv[i] << "'\n"
                          << kUsage;
                return 2;
            }
            args.budget = budget;
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "levelcheck: unknown option '" << arg << "'\n" << kUsage;
            return 2;
        } else {
            args.positional.push_back(arg);
        }
    }
    if (args.mode != "check" && args.positional.empty()) {
        std::cerr << "levelcheck: --" << args.mode << " needs a scene\n" << kUsage;
        return 2;
    }
    if (args.mode == "solve") return RunSolve(args);
    if (args.mode == "figures") return RunFigures(args);
    if (args.mode == "map") return RunMap(args);
    return RunChecks(args);
}
