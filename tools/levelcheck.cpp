// levelcheck: reads every scene of the build list (or the scenes named on the command line), every
// prefab and every settings asset of the assets folder the way the game would, without running
// anything, and reports each one that would not load — file, object path, field and what is
// wrong. A prefab that settings name but that the game loads only when it uses it (the rate
// popup) is loaded too, so a missing one fails here rather than in a player's game. Exit status 0
// when all of them load, 1 when any does not, 2 for a bad command line. For level designers before
// a commit, and for CI.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "engine/assets/AssetTypeRegistry.h"
#include "engine/assets/JsonSceneSource.h"
#include "engine/assets/LoadContext.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsSettings.h"

namespace {

constexpr const char* kUsage =
    "usage: levelcheck [--assets DIR] [SCENE ...]\n"
    "  checks the named scenes (default: every scene of assets/settings/Build.json, every prefab and\n"
    "  every settings asset, with the prefabs the settings name)\n";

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

}  // namespace

int main(int argc, char** argv) {
    engine::RuntimeOptions options;
    std::vector<std::string> scenes;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) {
            options.assetsDir = argv[++i];
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (!arg.empty() && arg[0] == '-') {
            std::cerr << "levelcheck: unknown option '" << arg << "'\n" << kUsage;
            return 2;
        } else {
            scenes.push_back(arg);
        }
    }

    engine::Runtime runtime(options);
    runtime.log().SetCaptureEnabled(false);
    engine::JsonSceneSource source;
    const bool checkPrefabs = scenes.empty();
    if (scenes.empty()) scenes = source.BuildList();
    if (scenes.empty()) {
        std::cerr << "levelcheck: no scenes to check: the build list "
                  << (runtime.assetsDir() / "settings/Build.json") << " is missing or empty\n";
        return 1;
    }

    int failures = 0;
    for (const std::string& name : scenes) {
        std::string error;
        if (source.Prepare(name, error)) {
            std::cout << "ok    scene " << name << "\n";
        } else {
            std::cout << "FAIL  scene " << name << ": " << error << "\n";
            ++failures;
        }
    }
    if (checkPrefabs) {
        for (const std::string& name : JsonFilesIn(runtime.assetsDir() / "prefabs")) {
            std::string error;
            if (engine::Resources::TryLoadPrefab(name, error)) {
                std::cout << "ok    prefab " << name << "\n";
            } else {
                std::cout << "FAIL  prefab " << name << ": " << error << "\n";
                ++failures;
            }
        }
        for (const std::string& name : JsonFilesIn(runtime.assetsDir() / "settings")) {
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
    if (failures > 0) std::cout << failures << " asset(s) would not load\n";
    return failures > 0 ? 1 : 0;
}
