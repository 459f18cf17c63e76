// levelcheck: reads every scene of the build list (or the scenes named on the command line) and
// every prefab of the assets folder the way the game would, without running anything, and reports
// each one that would not load — file, object path, field and what is wrong. Exit status 0 when
// all of them load, 1 when any does not, 2 for a bad command line. For level designers before a
// commit, and for CI.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/assets/JsonSceneSource.h"
#include "engine/assets/Resources.h"
#include "engine/core/Core.h"

namespace {

constexpr const char* kUsage =
    "usage: levelcheck [--assets DIR] [SCENE ...]\n"
    "  checks the named scenes (default: every scene of assets/settings/Build.json) and every prefab\n";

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
        const std::filesystem::path folder = runtime.assetsDir() / "prefabs";
        std::vector<std::string> prefabs;
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
            if (entry.path().extension() == ".json") prefabs.push_back(entry.path().stem().string());
        std::sort(prefabs.begin(), prefabs.end());
        for (const std::string& name : prefabs) {
            std::string error;
            if (engine::Resources::TryLoadPrefab(name, error)) {
                std::cout << "ok    prefab " << name << "\n";
            } else {
                std::cout << "FAIL  prefab " << name << ": " << error << "\n";
                ++failures;
            }
        }
    }
    if (failures > 0) std::cout << failures << " asset(s) would not load\n";
    return failures > 0 ? 1 : 0;
}
