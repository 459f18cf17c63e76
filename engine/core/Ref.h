#pragma once
// Ref<T>: a weak, generation-checked handle to a GameObject or Component. It resolves on every use
// and reads as null once the object has been destroyed (at the end of the frame of Destroy), so a
// component never touches a dead object. Store Refs, not raw pointers, in anything that outlives a
// call: fields, timers, tweens, callbacks.

#include <cassert>
#include <cstddef>
#include <functional>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : id_(object ? static_cast<const Object*>(object)->id() : ObjectId{}) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : Ref(other.Get()) {}

    // Null when never set or when the object has been destroyed.
    T* Get() const { return static_cast<T*>(ResolveObject(id_)); }
    T* operator->() const {
        T* p = Get();
        assert(p && "dereferencing a null or destroyed Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    // Two handles are equal when they resolve to the same object; two dead handles are both null.
    template <class U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(const T* other) const { return Get() == other; }

    // The raw id, for maps and serialization; two handles with equal ids name the same slot life.
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

private:
    ObjectId id_;
};

}  // namespace engine
