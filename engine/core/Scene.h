#pragma once
// A loaded scene: it owns its root GameObjects. The persistent scene ("DontDestroyOnLoad") holds
// the objects that survive scene loads. Scene pointers stay valid until the scene is unloaded.

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();

    const std::string& name() const { return name_; }
    // -1 for scenes that are not in the build list (tests' scenes, the persistent scene).
    int buildIndex() const { return buildIndex_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;
    bool isPersistent() const { return persistent_; }

private:
    friend class SceneManagerState;
    friend class GameObject;
    friend class Transform;
    friend class ComponentLifecycle;
    std::string name_;
    int buildIndex_ = -1;
    bool persistent_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
