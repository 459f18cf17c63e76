#pragma once
// Base of everything that lives in a scene (GameObject and Component). Every Object has a slot in
// the current Runtime's ObjectTable; Ref<T> handles resolve through that table, so a destroyed
// object reads as null through every handle the moment its slot is freed (at the end of the frame
// in which Destroy was called).

#include <cassert>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct ObjectId {
    uint32_t index = 0;  // 0 is the null slot
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // Unique among live objects of the Runtime; stable for the object's life.
    int GetInstanceID() const { return static_cast<int>(id_.index); }
    // Destroy was called; the object still works until the end of the frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }
    // Grows whenever Destroy marks objects (of any Runtime): a system that keeps flags about
    // objects scans them again only when it has changed.
    static uint64_t destroyRequestCount() { return destroyRequests_; }

    // Marks `object` for destruction at the end of this frame (or after `delay` seconds of game
    // time). Destroying a GameObject destroys its children and components; destroying a Component
    // removes it from its GameObject. Null is ignored.
    static void Destroy(Object* object, float delay = 0.0f);
    static void DestroyImmediate(Object* object);
    // Moves a root GameObject (or the root of a component's object) to the persistent scene.
    static void DontDestroyOnLoad(Object* object);

protected:
    friend class ObjectTable;
    friend class GameObject;
    friend class SceneManagerState;
    friend class ComponentLifecycle;
    ObjectId id_;
    bool pendingDestroy_ = false;
    static inline uint64_t destroyRequests_ = 0;
};

// Slot table of the live objects of one Runtime.
class ObjectTable {
public:
    ObjectTable();
    ObjectId Add(Object* object);
    // Frees the slot and bumps its generation: every handle to it reads null from now on.
    void Remove(ObjectId id);
    Object* Resolve(ObjectId id) const {
        if (id.index == 0 || id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    size_t LiveCount() const { return live_; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
};

// Resolves through the current Runtime; null when there is none.
Object* ResolveObject(ObjectId id);

}  // namespace engine
