#pragma once
// Engine-internal: the per-frame component lists, Start scheduling, construction batches and the
// deferred destruction queue of one Runtime. Components and GameObjects call into it; game code
// uses ConstructionBatch only (through the assets layer).

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// While a batch is open, components added to objects get no Awake/OnEnable; closing the outermost
// batch sends them in creation order to every component whose object is active. Used when a scene
// or template is instantiated, so that every field and reference is set before any Awake runs.
class ConstructionBatch {
public:
    ConstructionBatch();
    ~ConstructionBatch();
    ConstructionBatch(const ConstructionBatch&) = delete;
    ConstructionBatch& operator=(const ConstructionBatch&) = delete;
};

class ComponentLifecycle {
public:
    enum List { kFixedUpdate = 0, kUpdate = 1, kLateUpdate = 2, kListCount = 3 };

    void OnComponentAdded(Component* component);
    // `changed`: objects whose activeInHierarchy flipped, parents before children.
    void OnActivationChanged(const std::vector<GameObject*>& changed);
    void OnEnabledChanged(Component* component);

    // Calls a lifecycle method, catching and logging anything thrown so that one component's
    // failure never crosses into another.
    template <class F>
    static void SafeCall(Component* component, std::string_view what, F&& call);

    void RunStarts();
    void RunList(List list);
    void QueueDestroy(Object* object);
    void FlushDestroys();
    void DestroyNow(Object* object);
    bool HasPendingDestroys() const { return !destroyQueue_.empty(); }

    void OpenBatch() { ++batchDepth_; }
    void CloseBatch();
    bool inBatch() const { return batchDepth_ > 0; }

private:
    // Sends Awake once. False when Awake destroyed the component (or its object) at once: `c` is
    // then gone and must not be touched.
    bool Awaken(Component* c);
    void Enable(Component* c);
    void Disable(Component* c);
    void Detach(Component* c);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    static void LogException(Component* c, std::string_view what, const char* message);

    struct Entry {
        Component* component;
        ObjectId id;
    };
    std::vector<Entry> lists_[kListCount];
    size_t holes_[kListCount] = {0, 0, 0};
    std::vector<Entry> pendingStart_;
    std::vector<Entry> batchAdded_;
    std::vector<ObjectId> destroyQueue_;
    int batchDepth_ = 0;
};

template <class F>
void ComponentLifecycle::SafeCall(Component* component, std::string_view what, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        LogException(component, what, e.what());
    } catch (...) {
        LogException(component, what, "unknown exception");
    }
}

}  // namespace engine
