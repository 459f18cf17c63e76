/*
 * Builds scene nodes, keeps their active flags in step with the hierarchy, and searches the loaded
 * scenes. Ownership runs downwards: a scene holds root objects, a transform holds child objects,
 * and an object holds its components, so the raw pointers handed out here own nothing. Activation
 * changes and added components are reported to the Runtime's lifecycle, which may run callbacks
 * that destroy the very objects involved. The tag and plain-name searches share one depth-first
 * walk, while path searches start from the roots.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Transform.h"

#include <functional>

#include "engine/core/Lifecycle.h"
#include "engine/core/MessageRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManagerState.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first (they are owned by the transform), then the other components, the transform last.
    if (transform_) transform_->children_.clear();
    // Pops from the back because slot 0 is the transform: the other components are destroyed while
    // it still exists.
    while (components_.size() > 1)
        components_.pop_back();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWith(std::move(name), parent, std::make_unique<Transform>());
}

GameObject* GameObject::CreateWith(std::string name, Transform* parent,
                                   std::unique_ptr<Transform> transform) {
    Runtime& rt = Runtime::Current();
    std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
    GameObject* raw = go.get();
    // These fields are set by hand because the transform does not pass through
    // AddComponentInstance, so OnComponentAdded is not called for it here.
    transform->gameObject_ = raw;
    transform->frameCallbacks_ = {};
    raw->transform_ = transform.get();
    raw->components_.push_back(std::move(transform));
    if (parent) {
        raw->transform_->parent_ = parent;
        // Under an inactive parent the new object starts with activeSelf_ true but
        // activeInHierarchy_ false.
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
        parent->children_.push_back(std::move(go));
    } else {
        rt.scenes().AddRoot(rt.scenes().sceneForNewObjects(), std::move(go));
    }
    return raw;
}

int GameObject::ChildCount() const {
    return transform_->childCount();
}
GameObject* GameObject::ChildObject(int index) const {
    return transform_->GetChild(index)->gameObject();
}
GameObject* GameObject::ParentObject() const {
    Transform* p = transform_->parent();
    return p ? p->gameObject() : nullptr;
}

Scene* GameObject::scene() const {
    const GameObject* root = transform_->root()->gameObject();
    return root->scene_;
}

void GameObject::SetLayer(int layer) {
    // Setting the same layer again leaves the counter alone, so caches keyed on it are not dropped
    // for nothing.
    if (layer != layer_) ++layerChanges_;
    layer_ = layer;
}

void GameObject::RecomputeActiveInHierarchy(std::vector<GameObject*>& changed) {
    Transform* p = transform_->parent();
    bool now = activeSelf_ && (p ? p->gameObject()->activeInHierarchy_ : true);
    // Descendants depend on this object only through this flag, so if it is unchanged the whole
    // subtree can be skipped.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (auto& child : transform_->children_)
        child->RecomputeActiveInHierarchy(changed);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    std::vector<GameObject*> changed;
    RecomputeActiveInHierarchy(changed);
    // All flags are final before the lifecycle hears of the change, and parents precede their
    // children in the list. Activating an object under an inactive parent changes only
    // activeSelf_, so nothing is reported.
    if (!changed.empty()) Runtime::Current().lifecycle().OnActivationChanged(changed);
}

Component* GameObject::AddComponentInstance(std::unique_ptr<Component> component,
                                            const FrameCallbacks& callbacks) {
    Component* raw = component.get();
    raw->gameObject_ = this;
    raw->frameCallbacks_ = callbacks;
    components_.push_back(std::move(component));
    // Read the id before the call: afterwards raw may dangle and can only be compared, not
    // dereferenced.
    const ObjectId id = raw->id();
    Runtime::Current().lifecycle().OnComponentAdded(raw);
    // Its Awake may have destroyed it (or this object) at once.
    return ResolveObject(id) == raw ? raw : nullptr;
}

bool GameObject::SendMessage(std::string_view method) {
    bool received = false;
    // Snapshot: a handler may add or remove components.
    std::vector<Ref<Component>> targets;
    for (auto& c : components_)
        targets.emplace_back(c.get());
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (!c) continue;
        // The lookup uses the component's dynamic type, as typeid is applied to a polymorphic
        // object.
        if (const MessageRegistry::Handler* h = MessageRegistry::Find(std::type_index(typeid(*c)), method)) {
            received = true;
            ComponentLifecycle::SafeCall(c, method, [&] { (*h)(*c); });
        }
    }
    return received;
}

std::vector<GameObject*> GameObject::AllObjects(bool includeInactive) {
    std::vector<GameObject*> out;
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        // An inactive object hides its whole subtree, even children whose own activeSelf_ is true.
        if (!includeInactive && !go->activeInHierarchy_) return;
        out.push_back(go);
        for (auto& child : go->transform_->children_)
            walk(child.get());
    };
    for (Scene* scene : Runtime::Current().scenes().LoadedScenes())
        for (auto& root : scene->roots_)
            walk(root.get());
    return out;
}

GameObject* GameObject::Find(std::string_view name) {
    if (name.empty()) return nullptr;
    // A plain name matches any active object; a path ("A/B", "/A") is resolved from a root.
    if (name.find('/') == std::string_view::npos) {
        for (GameObject* go : AllObjects(false))
            if (go->name_ == name) return go;
        return nullptr;
    }
    std::string_view path = name.front() == '/' ? name.substr(1) : name;
    size_t s = path.find('/');
    // For "/A/B/C" path is "A/B/C", s is 1, rootName is "A" and the transform is asked for "B/C".
    // For "/A" s is npos, so substr yields the whole name and the root itself is the result.
    std::string_view rootName = path.substr(0, s);
    for (Scene* scene : Runtime::Current().scenes().LoadedScenes()) {
        for (auto& root : scene->roots_) {
            if (root->name_ != rootName || !root->activeInHierarchy_) continue;
            if (s == std::string_view::npos) return root.get();
            // A missing or inactive match does not end the search: another root with the same name
            // may still hold the path.
            if (Transform* t = root->transform_->Find(path.substr(s + 1));
                t && t->gameObject()->activeInHierarchy_)
                return t->gameObject();
        }
    }
    return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    for (GameObject* go : AllObjects(false))
        if (go->tag_ == tag) return go;
    return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    for (GameObject* go : AllObjects(false))
        if (go->tag_ == tag) out.push_back(go);
    return out;
}

}  // namespace engine
