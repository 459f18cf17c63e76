/*
 * Gives each object a slot and a generation in the current Runtime's table and passes destroy
 * requests to that Runtime's scheduler or lifecycle. The base constructor takes the slot and the
 * destructor frees it, so creating an object needs a current Runtime, while lookups and
 * destructors cope without one.
 */
#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManagerState.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {
// Generations are unique across the whole process, so a handle kept from an earlier Runtime can
// never resolve to an object of a later one.
std::atomic<uint32_t> gNextGeneration{1};
}  // namespace

ObjectTable::ObjectTable() {
    // Occupies slot 0, so no object ever gets the null index.
    slots_.resize(1);
}

ObjectId ObjectTable::Add(Object* object) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[index];
    s.object = object;
    // A reused slot gets a new number, so handles to its previous object do not match.
    s.generation = gNextGeneration.fetch_add(1, std::memory_order_relaxed);
    ++live_;
    return {index, s.generation};
}

void ObjectTable::Remove(ObjectId id) {
    if (id.index == 0 || id.index >= slots_.size()) return;
    Slot& s = slots_[id.index];
    // Ignores an id from an earlier use of the slot or from another Runtime, which must not free
    // the present object.
    if (s.generation != id.generation) return;
    s.object = nullptr;
    s.generation = 0;
    free_.push_back(id.index);
    --live_;
}

Object* ResolveObject(ObjectId id) {
    Runtime* rt = Runtime::CurrentOrNull();
    return rt ? rt->objects().Resolve(id) : nullptr;
}

Object::Object() {
    Runtime& rt = Runtime::Current();
    id_ = rt.objects().Add(this);
}

Object::~Object() {
    if (Runtime* rt = Runtime::CurrentOrNull()) rt->objects().Remove(id_);
}

void Object::Destroy(Object* object, float delay) {
    if (!object) return;
    Runtime& rt = Runtime::Current();
    // A zero or negative delay goes straight to the end-of-frame queue.
    if (delay > 0) {
        rt.scheduler().AddDelayedDestroy(object, delay);
        return;
    }
    rt.lifecycle().QueueDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (!object) return;
    // Skips the queue: callbacks run and the memory is freed before this returns.
    Runtime::Current().lifecycle().DestroyNow(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (!object) return;
    GameObject* go = dynamic_cast<GameObject*>(object);
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object)) go = c->gameObject();
    }
    if (!go) return;
    if (go->transform()->parent()) {
        Debug::LogWarning("DontDestroyOnLoad only works for root GameObjects: '" + go->name() +
                          "' keeps its root '" + go->transform()->root()->gameObject()->name() + "' alive");
        // The whole tree moves, since a child cannot leave its root behind.
        go = go->transform()->root()->gameObject();
    }
    Runtime::Current().scenes().MoveToPersistent(go);
}

}  // namespace engine
