#pragma once
// GameObject: a named node of a scene with a Transform and components. Scenes own their root
// objects; a Transform owns its children; a GameObject owns its components. Objects are created
// with GameObject::Create (or by instantiating a template/scene) and freed by Object::Destroy at
// the end of the frame. Raw pointers returned here are valid until then; keep Ref<T> otherwise.

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class Component;
class Transform;
class Scene;
struct FrameCallbacks;

class GameObject final : public Object {
public:
    // Creates an active object in the active scene (or under `parent`).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    // The same with a RectTransform (UI objects); defined by the UI layer.
    static GameObject* CreateUI(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    // Takes effect at once everywhere (physics filtering and queries included).
    void SetLayer(int layer);
    // How many times any object's layer has changed: physics keeps short lists of colliders
    // filtered by layer and drops them when this moves.
    static uint64_t layerChangeCount() { return layerChanges_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    // The scene this object belongs to (its root's scene).
    Scene* scene() const;

    // Adds a component; Awake and OnEnable run at once when the object is active (unless a
    // construction batch is open, see ConstructionBatch). Returns the new component, owned by
    // this object; null when its Awake destroyed it at once.
    template <class T>
    T* AddComponent();
    // Adds a component created elsewhere (the asset registry's factories).
    Component* AddComponentInstance(std::unique_ptr<Component> component, const FrameCallbacks& callbacks);

    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the method registered under `method` (see MessageRegistry) on every component of this
    // object that has one. Returns true when at least one component received it.
    bool SendMessage(std::string_view method);

    // Finds. Only objects active in the hierarchy are found: an inactive object, or one under an
    // inactive parent, is skipped. `name` may be a path "A/B/C".
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    // Every live GameObject of every loaded scene, in hierarchy order (roots in scene order,
    // then depth first), persistent scene last.
    static std::vector<GameObject*> AllObjects(bool includeInactive);

    // Creates an object whose transform is `transform` (a Transform subclass such as RectTransform).
    static GameObject* CreateWith(std::string name, Transform* parent, std::unique_ptr<Transform> transform);

private:
    static inline uint64_t layerChanges_ = 0;
    friend class Transform;
    friend class Component;
    friend class SceneManagerState;
    friend class ComponentLifecycle;
    explicit GameObject(std::string name);
    // Hierarchy access for the templates below, which cannot see Transform's definition.
    int ChildCount() const;
    GameObject* ChildObject(int index) const;
    GameObject* ParentObject() const;
    void RecomputeActiveInHierarchy(std::vector<GameObject*>& changed);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    Scene* scene_ = nullptr;  // set on roots; children ask their root
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;  // [0] is the transform
};

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
template <class T>
T* FindObjectOfType(bool includeInactive = false);

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T>
T* GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    return static_cast<T*>(AddComponentInstance(std::make_unique<T>(), FrameCallbacksOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsPendingDestroy()) return t;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < ChildCount(); ++i)
        if (T* t = ChildObject(i)->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_) return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (int i = 0; i < ChildCount(); ++i)
        for (T* t : ChildObject(i)->GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->ParentObject())
        if (T* c = g->GetComponent<T>()) return c;
    return nullptr;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* go : GameObject::AllObjects(includeInactive))
        for (T* c : go->GetComponents<T>())
            out.push_back(c);
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    for (GameObject* go : GameObject::AllObjects(includeInactive))
        for (T* c : go->GetComponents<T>())
            return c;
    return nullptr;
}

}  // namespace engine
