#pragma once
// Scene loading. LoadScene and LoadSceneAsync replace every loaded scene but the persistent one;
// the switch happens at the end of a frame. An asynchronous load can hold its activation back
// (allowSceneActivation = false) until released, which is how the loading screen waits.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Scene.h"

namespace engine {

// Progress of an asynchronous load. Shared by the SceneManager and the caller.
class AsyncOperation {
public:
    // 0 when requested, 0.9 once the scene is ready and waiting for activation, 1 when done.
    float progress() const { return progress_; }
    bool isDone() const { return isDone_; }
    bool allowSceneActivation = true;
    // Raised once when the scene has activated.
    Event<> completed;

private:
    friend class SceneManagerState;
    float progress_ = 0;
    bool isDone_ = false;
    int requestedFrame_ = 0;
};

// A scene that has been read and checked and can be created in one go.
class PreparedScene {
public:
    virtual ~PreparedScene() = default;
    virtual const std::string& name() const = 0;
    virtual int buildIndex() const = 0;
    // Creates the scene's objects (GameObject::Create places them in the scene being activated).
    // The caller holds a construction batch open around it. Returns false with `error` set when
    // something could not be created.
    virtual bool Instantiate(std::string& error) = 0;
};

// Where scenes come from: the assets layer registers one (JSON scenes and the build list).
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // Reads and checks the scene; null with `error` set when it cannot be loaded.
    virtual std::unique_ptr<PreparedScene> Prepare(std::string_view name, std::string& error) = 0;
    virtual std::optional<std::string> NameOfBuildIndex(int buildIndex) = 0;
    virtual int BuildIndexOf(std::string_view name) = 0;  // -1 when not in the build list
    virtual int SceneCountInBuildSettings() = 0;
};

class SceneManager {
public:
    // Schedules a load at the end of this frame. Returns false (and logs why) when the scene
    // does not exist or cannot be read.
    static bool LoadScene(std::string_view name);
    static bool LoadScene(int buildIndex);
    // Null (and a logged error) when the scene does not exist or cannot be read.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

    static Scene& GetActiveScene();
    static Scene& GetPersistentScene();
    static int sceneCountInBuildSettings();

    // Raised after a scene has activated (its objects are awake and enabled).
    static Event<Scene&>& sceneLoaded();

    // Tests and code-built scenes: a scene made by a function instead of an asset.
    static void RegisterSceneBuilder(std::string name, std::function<void()> build, int buildIndex = -1);
    // Replaces the active scene at once with an empty one named `name` (tests).
    static Scene& CreateScene(std::string name);

    // Registered by the assets layer at start-up; every new Runtime creates its source with it.
    using SourceFactory = std::function<std::unique_ptr<SceneSource>()>;
    static bool SetSourceFactory(SourceFactory factory);
};

}  // namespace engine
