/*
 * Loads scenes in two steps: Prepare reads the JSON file into a checked document, and the prepared
 * scene later builds objects from it. Build indices come from a separate settings list, read once
 * per source on first need and shared by all the index lookups. A scene missing from that list
 * still loads, with index -1. A static initializer registers the source with SceneManager.
 */
#include "engine/assets/JsonSceneSource.h"

#include <algorithm>

#include "engine/assets/DocumentBuilder.h"
#include "engine/assets/DocumentReader.h"
#include "engine/assets/FieldCodec.h"
#include "engine/assets/Resources.h"

namespace engine {

namespace {

// Owns the checked document together with the name and index, so building the scene needs neither
// the file nor the source again.
class PreparedJsonScene : public PreparedScene {
public:
    PreparedJsonScene(std::string name, int buildIndex, std::unique_ptr<detail::Document> document)
        : name_(std::move(name)), buildIndex_(buildIndex), document_(std::move(document)) {}

    const std::string& name() const override { return name_; }
    int buildIndex() const override { return buildIndex_; }
    bool Instantiate(std::string& error) override {
        std::vector<GameObject*> created;
        return detail::BuildDocument(*document_, *document_->root, nullptr, created, error);
    }

private:
    std::string name_;
    int buildIndex_;
    std::unique_ptr<detail::Document> document_;
};

// Problems are logged, not returned: an unreadable or misshapen file gives an empty list, which
// leaves every scene at index -1. Skipped entries leave no gap, so ["A", 5, "B"] puts B at index
// 1.
std::vector<std::string> ReadBuildList() {
    std::vector<std::string> scenes;
    std::optional<std::filesystem::path> path = Resources::PathOf("settings", "Build");
    std::string error;
    std::optional<nlohmann::json> json = Resources::ReadJsonFile(*path, error);
    if (!json) {
        Debug::LogWarning("Build settings: " + error + "; no scene has a build index");
        return scenes;
    }
    const std::string where = "Build settings: " + Resources::DisplayPath(*path) + ": ";
    if (!json->is_object() || !json->contains("scenes") || !(*json)["scenes"].is_array()) {
        Debug::LogError(where + "expected {\"scenes\": [\"Loading\", \"Level1\", ...]}");
        return scenes;
    }
    for (const nlohmann::json& scene : (*json)["scenes"]) {
        if (!scene.is_string() || scene.get<std::string>().empty()) {
            Debug::LogError(where + "a scene name must be a string, got " + codec::Describe(scene));
            continue;
        }
        std::string name = scene.get<std::string>();
        // Keeping names unique makes name and index convert both ways: ["A", "B", "A", "C"] gives
        // C index 2.
        if (std::find(scenes.begin(), scenes.end(), name) != scenes.end()) {
            Debug::LogError(where + "scene '" + name + "' is listed twice; it keeps its first place");
            continue;
        }
        scenes.push_back(std::move(name));
    }
    return scenes;
}

// The constant exists for its initializer, which runs the registration during static
// initialization; its value is not read.
[[maybe_unused]] const bool kRegistered =
    SceneManager::SetSourceFactory([] { return std::unique_ptr<SceneSource>(new JsonSceneSource()); });

}  // namespace

const std::vector<std::string>& JsonSceneSource::BuildList() {
    // The optional tells "not read yet" from "read but empty", so a failed read is not repeated or
    // logged again. The list is never replaced afterwards, so returned references last as long as
    // this source.
    if (!buildList_) buildList_ = ReadBuildList();
    return *buildList_;
}

std::unique_ptr<PreparedScene> JsonSceneSource::Prepare(std::string_view name, std::string& error) {
    std::optional<std::filesystem::path> path = Resources::PathOf("scenes", name);
    if (!path) {
        error = "'" + std::string(name) + "' is not a valid scene name";
        return nullptr;
    }
    std::optional<nlohmann::json> json = Resources::ReadJsonFile(*path, error);
    if (!json) return nullptr;
    std::unique_ptr<detail::Document> document =
        detail::ReadSceneDocument(*json, Resources::DisplayPath(*path), error);
    if (!document) return nullptr;
    return std::make_unique<PreparedJsonScene>(std::string(name), BuildIndexOf(name), std::move(document));
}

std::optional<std::string> JsonSceneSource::NameOfBuildIndex(int buildIndex) {
    const std::vector<std::string>& list = BuildList();
    // Also turns away -1, the index of unlisted scenes, before the cast to an unsigned type.
    if (buildIndex < 0 || buildIndex >= static_cast<int>(list.size())) return std::nullopt;
    return list[static_cast<size_t>(buildIndex)];
}

int JsonSceneSource::BuildIndexOf(std::string_view name) {
    const std::vector<std::string>& list = BuildList();
    auto it = std::find(list.begin(), list.end(), name);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

int JsonSceneSource::SceneCountInBuildSettings() {
    return static_cast<int>(BuildList().size());
}

}  // namespace engine
