#pragma once
// Scenes from JSON: assets/scenes/<Name>.json, with the build list assets/settings/Build.json
// ({"scenes": ["Loading", "Level1", ...]}; a scene's place in the list is its build index; scenes
// not in the list load by name with build index -1). Every Runtime's SceneManager gets one (the
// factory is registered at start-up); tools may make their own to check scenes.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

class JsonSceneSource : public SceneSource {
public:
    // Reads and checks the whole scene, placed prefabs included, without creating anything.
    std::unique_ptr<PreparedScene> Prepare(std::string_view name, std::string& error) override;
    std::optional<std::string> NameOfBuildIndex(int buildIndex) override;
    int BuildIndexOf(std::string_view name) override;
    int SceneCountInBuildSettings() override;

    // The build list, read from the current Runtime's assets on first use.
    const std::vector<std::string>& BuildList();

private:
    std::optional<std::vector<std::string>> buildList_;
};

}  // namespace engine
