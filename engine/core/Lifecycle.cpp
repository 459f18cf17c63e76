/*
 * Drives components through Awake, OnEnable, Start, the frame callbacks, OnDisable and OnDestroy,
 * and frees destroyed objects. Adding a component, closing a batch or activating an object leads
 * through Awaken to Enable, which queues the Start that RunStarts sends; RunList then calls only
 * started components. Destroy requests wait as ids until FlushDestroys. A callback may add,
 * disable or destroy objects, so flags are set before the call, queues are swapped out before they
 * are walked, and ids or Refs are resolved again afterwards.
 */
#include "engine/core/Lifecycle.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"

namespace engine {

ConstructionBatch::ConstructionBatch() {
    Runtime::Current().lifecycle().OpenBatch();
}
ConstructionBatch::~ConstructionBatch() {
    Runtime::Current().lifecycle().CloseBatch();
}

namespace {
// A transform lives and dies with its object: destroying it alone is refused with a message.
bool RefuseTransform(Object* object) {
    auto* transform = dynamic_cast<Transform*>(object);
    if (!transform) return false;
    Debug::LogError("Destroying the transform component is not allowed: destroy '" +
                    transform->gameObject()->name() + "' instead");
    return true;
}
}  // namespace

void ComponentLifecycle::LogException(Component* c, std::string_view what, const char* message) {
    std::string who = c && c->gameObject() ? c->gameObject()->name() : std::string("?");
    detail::LogException(std::string(what) + " of '" + who + "'", message);
}

void ComponentLifecycle::OnComponentAdded(Component* c) {
    // Components enter the frame lists even while inactive or disabled. RunList does the
    // filtering, so later switching never has to edit the lists.
    const FrameCallbacks& cb = c->frameCallbacks();
    if (cb.fixedUpdate) lists_[kFixedUpdate].push_back({c, c->id()});
    if (cb.update) lists_[kUpdate].push_back({c, c->id()});
    if (cb.lateUpdate) lists_[kLateUpdate].push_back({c, c->id()});
    if (batchDepth_ > 0) {
        batchAdded_.push_back({c, c->id()});
        return;
    }
    // On an inactive object even Awake waits, until OnActivationChanged reports the object active.
    if (!c->gameObject()->activeInHierarchy()) return;
    if (!Awaken(c)) return;
    // Awake may have disabled the component, deactivated its object or requested destruction, so
    // all three are checked again.
    if (c->enabled_ && c->gameObject()->activeInHierarchy() && !c->IsPendingDestroy()) Enable(c);
}

void ComponentLifecycle::CloseBatch() {
    if (--batchDepth_ > 0) return;
    // The depth is already 0 here, so components added by the callbacks below are handled at once,
    // and a batch they open fills a fresh list.
    std::vector<Entry> added;
    added.swap(batchAdded_);
    for (const Entry& e : added) {
        // An earlier callback may have freed this component. The id is resolved before the pointer
        // is followed, and its generation tells a new object in the same slot from the old one.
        if (ResolveObject(e.id) != e.component) continue;
        Component* c = e.component;
        if (!c->gameObject()->activeInHierarchy()) continue;
        Awaken(c);
    }
    // A second pass, so that the batch's Awake calls have all run before this loop sends OnEnable.
    // Components enabled meanwhile by another route are skipped through enabledCalled_.
    for (const Entry& e : added) {
        if (ResolveObject(e.id) != e.component) continue;
        Component* c = e.component;
        if (c->enabled_ && c->gameObject()->activeInHierarchy() && !c->enabledCalled_) Enable(c);
    }
}

bool ComponentLifecycle::Awaken(Component* c) {
    if (c->awoken_) return true;
    // Set before the call, so an Awake that toggles its own component or object does not get a
    // second Awake.
    c->awoken_ = true;
    // Copied first because c may be freed by the time Awake returns.
    const ObjectId id = c->id();
    SafeCall(c, "Awake", [c] { c->Awake(); });
    return ResolveObject(id) == c;
}

void ComponentLifecycle::Enable(Component* c) {
    if (c->enabledCalled_) return;
    c->enabledCalled_ = true;
    // A component switched off and on before its Start is queued twice; RunStarts drops the second
    // entry by its started_ check.
    if (!c->started_) pendingStart_.push_back({c, c->id()});
    SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
}

void ComponentLifecycle::Disable(Component* c) {
    // Pairs the callbacks: OnDisable is sent only after an OnEnable that has not yet been
    // answered.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
}

void ComponentLifecycle::OnActivationChanged(const std::vector<GameObject*>& changed) {
    // Held as Refs because a callback for one object may destroy another that is still waiting in
    // the list.
    std::vector<Ref<GameObject>> objects(changed.begin(), changed.end());
    Scheduler& scheduler = Runtime::Current().scheduler();
    for (auto& ref : objects) {
        GameObject* go = ref.Get();
        if (!go) continue;
        // A snapshot of handles, since callbacks may add or remove components while the loop runs.
        std::vector<Ref<Component>> comps;
        for (auto& c : go->components_)
            comps.emplace_back(c.get());
        if (go->activeInHierarchy()) {
            for (auto& cref : comps) {
                Component* c = cref.Get();
                if (!c || !go->activeInHierarchy() || c->IsPendingDestroy()) continue;
                if (!Awaken(c)) continue;
                if (c->enabled_ && go->activeInHierarchy() && !c->IsPendingDestroy()) Enable(c);
            }
        } else {
            for (auto& cref : comps) {
                Component* c = cref.Get();
                // If an OnDisable activates the object again, the remaining components are left
                // enabled.
                if (!c || go->activeInHierarchy()) continue;
                Disable(c);
                // Deactivating the object stops its components' routines, whereas
                // OnEnabledChanged, which handles a single component, leaves them running.
                scheduler.StopRoutinesOf(c);
            }
        }
    }
}

void ComponentLifecycle::OnEnabledChanged(Component* c) {
    if (!c->gameObject()->activeInHierarchy()) return;
    if (c->enabled_) {
        if (!Awaken(c)) return;
        if (c->enabled_) Enable(c);
    } else {
        Disable(c);
    }
}

void ComponentLifecycle::RunStarts() {
    if (pendingStart_.empty()) return;
    std::vector<Entry> batch;
    // Components enabled during a Start land in the emptied queue and wait for the next RunStarts.
    batch.swap(pendingStart_);
    for (const Entry& e : batch) {
        if (ResolveObject(e.id) != e.component) continue;
        Component* c = e.component;
        // A disabled component loses its place here, but because started_ stays false the next
        // Enable queues it again.
        if (c->started_ || !c->isActiveAndEnabled()) continue;
        c->started_ = true;
        SafeCall(c, "Start", [c] { c->Start(); });
    }
}

void ComponentLifecycle::RunList(List list) {
    // Indexed by List, so the order must match the enum's values.
    static constexpr const char* kNames[] = {"FixedUpdate", "Update", "LateUpdate"};
    auto& entries = lists_[list];
    const size_t count = entries.size();  // components added during the pass run from the next one
    // Walked by index because a callback that adds a component can reallocate the vector.
    for (size_t i = 0; i < count; ++i) {
        Component* c = entries[i].component;
        if (!c || !c->started_ || !c->enabled_ || !c->gameObject_->activeInHierarchy()) continue;
        switch (list) {
            case kFixedUpdate:
                SafeCall(c, kNames[list], [c] { c->FixedUpdate(); });
                break;
            case kUpdate:
                SafeCall(c, kNames[list], [c] { c->Update(); });
                break;
            case kLateUpdate:
                SafeCall(c, kNames[list], [c] { c->LateUpdate(); });
                break;
            default:
                break;
        }
    }
    // Compacts only after the pass, once a quarter of the entries are holes: of 100 entries, 25
    // holes trigger it and 24 do not.
    if (holes_[list] > 0 && holes_[list] * 4 >= entries.size()) {
        std::erase_if(entries, [](const Entry& e) { return e.component == nullptr; });
        holes_[list] = 0;
    }
}

void ComponentLifecycle::Detach(Component* c) {
    const FrameCallbacks& cb = c->frameCallbacks();
    const bool in[kListCount] = {cb.fixedUpdate, cb.update, cb.lateUpdate};
    for (int l = 0; l < kListCount; ++l) {
        if (!in[l]) continue;
        for (auto& e : lists_[l]) {
            if (e.component == c) {
                // Cleared rather than erased, as RunList may be in the middle of this list and
                // erasing would shift its indices.
                e.component = nullptr;
                ++holes_[l];
                break;
            }
        }
    }
    Scheduler& scheduler = Runtime::Current().scheduler();
    scheduler.StopRoutinesOf(c);
    scheduler.CancelInvokes(c, nullptr);
}

void ComponentLifecycle::QueueDestroy(Object* object) {
    // A second request for an object that is already marked does nothing, so it is queued and
    // counted once.
    if (object->pendingDestroy_ || RefuseTransform(object)) return;
    object->pendingDestroy_ = true;
    ++Object::destroyRequests_;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        // Marks the whole subtree now, so children and components report pending destruction at
        // once, but only the top object is queued.
        std::vector<GameObject*> stack{go};
        while (!stack.empty()) {
            GameObject* g = stack.back();
            stack.pop_back();
            g->pendingDestroy_ = true;
            for (auto& c : g->components_)
                c->pendingDestroy_ = true;
            for (auto& child : g->transform_->children_)
                stack.push_back(child.get());
        }
    }
    destroyQueue_.push_back(object->id());
}

void ComponentLifecycle::FlushDestroys() {
    // Destruction callbacks may destroy more objects: keep going until nothing is left.
    while (!destroyQueue_.empty()) {
        std::vector<ObjectId> batch;
        batch.swap(destroyQueue_);
        for (ObjectId id : batch) {
            // An id whose object was already freed, for example along with its parent, resolves to
            // null and is skipped.
            if (Object* o = ResolveObject(id)) DestroyNow(o);
        }
    }
}

void ComponentLifecycle::DestroyNow(Object* object) {
    if (RefuseTransform(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        DestroyComponentNow(c);
    }
}

void ComponentLifecycle::DestroyGameObjectNow(GameObject* go) {
    Ref<GameObject> self(go);
    std::vector<Ref<GameObject>> subtree;
    std::vector<GameObject*> stack{go};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->pendingDestroy_ = true;
        subtree.emplace_back(g);
        // Pushed in reverse so that the stack pops children in their own order: with children A
        // and B, A and its descendants come before B.
        for (auto it = g->transform_->children_.rbegin(); it != g->transform_->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    // OnDisable for everything that was enabled, then OnDestroy for everything that was awake.
    for (auto& ref : subtree) {
        GameObject* g = ref.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            c->pendingDestroy_ = true;
            Disable(c);
        }
        // Cleared directly instead of through OnActivationChanged, because OnDisable has just been
        // sent.
        g->activeInHierarchy_ = false;
    }
    for (auto& ref : subtree) {
        GameObject* g = ref.Get();
        if (!g) continue;
        for (size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            Detach(c);
            if (c->awoken_) {
                // Cleared first, so a nested destroy from OnDestroy cannot send it again.
                c->awoken_ = false;
                SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
        }
    }
    // A callback may already have destroyed this object, and go would then dangle.
    if (!self) return;
    for (auto& ref : subtree)
        if (GameObject* g = ref.Get())
            for (auto& c : g->components_)
                Detach(c.get());  // anything started in OnDestroy
    // Ownership is taken from the parent transform or the scene's roots, and the object is freed
    // only once it is out of that container.
    std::unique_ptr<GameObject> owned;
    if (Transform* p = go->transform_->parent())
        owned = p->ReleaseChild(go);
    else
        owned = Runtime::Current().scenes().RemoveRoot(go);
    owned.reset();
}

void ComponentLifecycle::DestroyComponentNow(Component* c) {
    c->pendingDestroy_ = true;
    Disable(c);
    Detach(c);
    if (c->awoken_) {
        c->awoken_ = false;
        SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    // Repeated to stop routines and invokes started in OnDestroy. The list entries are already
    // null, so no hole is counted twice.
    Detach(c);
    GameObject* go = c->gameObject_;
    for (auto it = go->components_.begin(); it != go->components_.end(); ++it) {
        if (it->get() == c) {
            // Moved out before the erase, so the component's destructor runs after the vector is
            // consistent again.
            std::unique_ptr<Component> owned = std::move(*it);
            go->components_.erase(it);
            return;
        }
    }
}

}  // namespace engine
