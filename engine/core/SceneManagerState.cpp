/*
 * Holds one active and one persistent scene and carries a load from request to activation. A
 * request reads the scene at once and parks it in `pending_`; EndOfFrame activates it when its
 * AsyncOperation permits, emptying the old active scene before building the new one. Root objects
 * are owned by their scene's `roots_`, so moving one means taking it out and adding it elsewhere.
 * The static facade at the end forwards to the current Runtime's state.
 */
#include "engine/core/SceneManagerState.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

// A function-local static is built on first use, so a factory can be registered from another
// source file's static initialiser.
SceneManager::SourceFactory& SceneManagerState::sourceFactory() {
    static SceneManager::SourceFactory factory;
    return factory;
}

bool SceneManager::SetSourceFactory(SourceFactory factory) {
    SceneManagerState::sourceFactory() = std::move(factory);
    return true;
}

SceneManagerState::SceneManagerState() {
    active_ = std::make_unique<Scene>("Untitled", -1);
    persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    persistent_->persistent_ = true;
    // The factory is consulted only here: one set later does not reach this state. Without it
    // `source_` stays null and only registered builders can load.
    if (sourceFactory()) source_ = sourceFactory()();
}

SceneManagerState::~SceneManagerState() = default;

std::vector<Scene*> SceneManagerState::LoadedScenes() {
    return {active_.get(), persistent_.get()};
}

void SceneManagerState::AddRoot(Scene& scene, std::unique_ptr<GameObject> object) {
    object->scene_ = &scene;
    object->transform_->parent_ = nullptr;
    scene.roots_.push_back(std::move(object));
}

// Hands ownership to the caller, or returns null when the object is a root of neither scene, such
// as a child. The object's `scene_` is left as it was until AddRoot sets it.
std::unique_ptr<GameObject> SceneManagerState::RemoveRoot(GameObject* object) {
    for (Scene* scene : {active_.get(), persistent_.get()}) {
        auto& roots = scene->roots_;
        for (auto it = roots.begin(); it != roots.end(); ++it) {
            if (it->get() == object) {
                std::unique_ptr<GameObject> owned = std::move(*it);
                roots.erase(it);
                return owned;
            }
        }
    }
    return nullptr;
}

void SceneManagerState::MoveToPersistent(GameObject* root) {
    // Without this check a root that is already persistent would be moved to the end of the list.
    if (root->scene_ == persistent_.get()) return;
    std::unique_ptr<GameObject> owned = RemoveRoot(root);
    if (owned) AddRoot(*persistent_, std::move(owned));
}

bool SceneManagerState::RequestLoad(std::string_view name, std::shared_ptr<AsyncOperation> op) {
    PendingLoad load;
    load.name = std::string(name);
    load.op = std::move(op);
    load.op->requestedFrame_ = Runtime::Current().time().frames;
    // A registered builder wins over a source scene of the same name.
    if (auto it = builders.find(name); it != builders.end()) {
        load.builder = it->second.first;
        load.buildIndex = it->second.second;
    } else {
        std::string error;
        if (!source_) {
            Debug::LogError("Scene '" + load.name + "' couldn't be loaded: no scene source is available");
            return false;
        }
        load.prepared = source_->Prepare(name, error);
        if (!load.prepared) {
            Debug::LogError("Scene '" + load.name + "' couldn't be loaded: " + error);
            return false;
        }
        load.buildIndex = load.prepared->buildIndex();
    }
    // Assigned only after everything succeeded, so a failed request leaves an earlier pending load
    // in place.
    pending_ = std::move(load);
    return true;
}

bool SceneManagerState::RequestLoadIndex(int buildIndex, std::shared_ptr<AsyncOperation> op) {
    // Builders registered without an index hold -1; the `>= 0` test keeps a request for -1 from
    // matching them.
    for (const auto& [name, entry] : builders)
        if (entry.second == buildIndex && buildIndex >= 0) return RequestLoad(name, std::move(op));
    std::optional<std::string> name = source_ ? source_->NameOfBuildIndex(buildIndex) : std::nullopt;
    if (!name) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) +
                        " couldn't be loaded: it is not in the build list");
        return false;
    }
    return RequestLoad(*name, std::move(op));
}

void SceneManagerState::EndOfFrame() {
    if (!pending_) return;
    PendingLoad& load = *pending_;
    const int frame = Runtime::Current().time().frames;
    // The scene is read when requested; report it ready from the frame after the request.
    if (frame > load.op->requestedFrame_) load.op->progress_ = std::max(load.op->progress_, 0.9f);
    // A held load stays in `pending_` and is checked again each frame. Requested in frame 10 and
    // held, it shows progress 0 at the end of frame 10 and 0.9 from frame 11.
    if (!load.op->allowSceneActivation) return;
    // Taken out first: what runs during the activation may request the next load.
    PendingLoad taken = std::move(load);
    pending_.reset();
    Activate(taken);
}

// Destroys roots from last to first, rereading the list each round because destruction callbacks
// may change it.
void SceneManagerState::UnloadScene(Scene& scene) {
    ComponentLifecycle& lifecycle = Runtime::Current().lifecycle();
    while (!scene.roots_.empty()) {
        GameObject* root = scene.roots_.back().get();
        lifecycle.DestroyNow(root);
        // Whatever the destruction callbacks queued goes with the scene too.
        lifecycle.FlushDestroys();
        // Drops the root if destruction left it in the list, so the loop moves on.
        if (!scene.roots_.empty() && scene.roots_.back().get() == root) scene.roots_.pop_back();
    }
}

void SceneManagerState::Activate(PendingLoad& load) {
    UnloadScene(*active_);
    auto scene = std::make_unique<Scene>(load.name, load.buildIndex);
    // Must precede building: new root objects go to `active_`.
    active_ = std::move(scene);
    {
        // The inner block closes the batch before the completion events below are raised.
        ConstructionBatch batch;
        std::string error;
        bool ok = true;
        if (load.builder) {
            load.builder();
        } else {
            ok = load.prepared->Instantiate(error);
        }
        // A partial scene is still activated and its operation still completes.
        if (!ok) Debug::LogError("Scene '" + load.name + "' was only partly created: " + error);
    }
    Debug::Log("[Scene] " + load.name + " activated (build index " + std::to_string(load.buildIndex) + ")");
    load.op->progress_ = 1.0f;
    // Set before the events, so listeners already see the operation as done.
    load.op->isDone_ = true;
    sceneLoaded.Raise(*active_);
    load.op->completed.Raise();
}

void SceneManagerState::UnloadAll() {
    pending_.reset();
    UnloadScene(*active_);
    UnloadScene(*persistent_);
}

// Takes effect immediately, raises no sceneLoaded and leaves a pending load to activate later.
Scene& SceneManagerState::ReplaceWithEmpty(std::string name, int buildIndex) {
    UnloadScene(*active_);
    active_ = std::make_unique<Scene>(std::move(name), buildIndex);
    return *active_;
}

// ---- facade ----

bool SceneManager::LoadScene(std::string_view name) {
    return Runtime::Current().scenes().RequestLoad(name, std::make_shared<AsyncOperation>());
}
bool SceneManager::LoadScene(int buildIndex) {
    return Runtime::Current().scenes().RequestLoadIndex(buildIndex, std::make_shared<AsyncOperation>());
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    // Caller and pending load share `op`, so clearing allowSceneActivation before the frame ends
    // holds this load back.
    return Runtime::Current().scenes().RequestLoad(name, op) ? op : nullptr;
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    return Runtime::Current().scenes().RequestLoadIndex(buildIndex, op) ? op : nullptr;
}
Scene& SceneManager::GetActiveScene() {
    return Runtime::Current().scenes().active();
}
Scene& SceneManager::GetPersistentScene() {
    return Runtime::Current().scenes().persistent();
}
int SceneManager::sceneCountInBuildSettings() {
    SceneSource* s = Runtime::Current().scenes().source();
    return s ? s->SceneCountInBuildSettings() : 0;
}
Event<Scene&>& SceneManager::sceneLoaded() {
    return Runtime::Current().scenes().sceneLoaded;
}
void SceneManager::RegisterSceneBuilder(std::string name, std::function<void()> build, int buildIndex) {
    Runtime::Current().scenes().builders[std::move(name)] = {std::move(build), buildIndex};
}
Scene& SceneManager::CreateScene(std::string name) {
    return Runtime::Current().scenes().ReplaceWithEmpty(std::move(name), -1);
}

}  // namespace engine
