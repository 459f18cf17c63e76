#pragma once
// Engine-internal state behind SceneManager: the loaded scenes, the pending load and the source
// of scene documents. Owned by the Runtime.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"

namespace engine {

class GameObject;

class SceneManagerState {
public:
    SceneManagerState();
    ~SceneManagerState();

    Scene& active() { return *active_; }
    Scene& persistent() { return *persistent_; }
    // Scene that receives new root objects: the active one (a scene being activated is already it).
    Scene& sceneForNewObjects() { return *active_; }
    // Loaded scenes, active first, persistent last.
    std::vector<Scene*> LoadedScenes();

    void AddRoot(Scene& scene, std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> RemoveRoot(GameObject* object);
    void MoveToPersistent(GameObject* root);

    bool RequestLoad(std::string_view name, std::shared_ptr<AsyncOperation> op);
    bool RequestLoadIndex(int buildIndex, std::shared_ptr<AsyncOperation> op);
    // Called at the end of every frame: advances pending loads and activates a released one.
    void EndOfFrame();
    // Destroys every object of every scene (Runtime teardown).
    void UnloadAll();
    Scene& ReplaceWithEmpty(std::string name, int buildIndex);

    Event<Scene&> sceneLoaded;
    std::map<std::string, std::pair<std::function<void()>, int>, std::less<>> builders;
    SceneSource* source() { return source_.get(); }
    static SceneManager::SourceFactory& sourceFactory();

private:
    struct PendingLoad {
        std::unique_ptr<PreparedScene> prepared;
        std::function<void()> builder;
        std::string name;
        int buildIndex = -1;
        std::shared_ptr<AsyncOperation> op;
    };
    void Activate(PendingLoad& load);
    void UnloadScene(Scene& scene);

    std::unique_ptr<SceneSource> source_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> persistent_;
    // A newer request replaces one that has not activated yet, as a single-scene load does.
    std::optional<PendingLoad> pending_;
};

}  // namespace engine
