#pragma once
// UIEvent<Args...>: the event of a UI control (a button's onClick, a toggle's onValueChanged).
// Two kinds of listeners:
//   - listeners added by code: AddListener(function) returns an id for RemoveListener(id);
//     AddListener(target, &Type::Method) is keyed by the pair, so RemoveListener(target, method)
//     finds it again without keeping an id (adding the same pair twice adds it twice, removing
//     removes one);
//   - calls bound in the scene data, kept in `persistent` and run first (see PersistentEvent;
//     they call methods without arguments, so an event with arguments drops them for those).
// RemoveAllListeners removes the listeners added by code only; the scene-bound calls stay.
// A keyed listener whose target has been destroyed is skipped. Listeners added while the event
// runs are not called by that run; listeners removed while it runs are skipped.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Object.h"

namespace engine {

using UIListenerId = uint64_t;

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    UIListenerId AddListener(Listener listener) {
        Entry entry;
        entry.id = ++nextId_;
        entry.call = std::make_shared<Listener>(std::move(listener));
        entries_->push_back(std::move(entry));
        return nextId_;
    }

    template <class T>
    UIListenerId AddListener(T* target, void (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Object, T>, "keyed listeners target engine objects");
        Entry entry;
        entry.id = ++nextId_;
        entry.target = target ? static_cast<const Object*>(target)->id() : ObjectId{};
        entry.key = KeyOf(method);
        ObjectId id = entry.target;
        entry.call = std::make_shared<Listener>([id, method](Args... args) {
            if (T* t = dynamic_cast<T*>(ResolveObject(id))) (t->*method)(args...);
        });
        entries_->push_back(std::move(entry));
        return nextId_;
    }

    // Unknown ids are ignored.
    void RemoveListener(UIListenerId id) {
        auto& list = *entries_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->id == id) {
                list.erase(it);
                return;
            }
        }
    }

    // Removes one listener added with the same target and method; nothing when there is none.
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        ObjectId id = target ? static_cast<const Object*>(target)->id() : ObjectId{};
        MethodBytes key = KeyOf(method);
        auto& list = *entries_;
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->key.type && it->target == id && it->key == key) {
                list.erase(it);
                return;
            }
        }
    }

    void RemoveAllListeners() { entries_->clear(); }

    // Listeners added by code (the scene-bound calls are counted by persistent).
    int listenerCount() const { return static_cast<int>(entries_->size()); }

    // Runs the scene-bound calls, then the listeners added by code, in the order they were added.
    void Invoke(Args... args) {
        persistent.Invoke();
        if (entries_->empty()) return;
        auto keepAlive = entries_;  // a listener may destroy the object that owns this event
        std::vector<Entry> snapshot = *entries_;
        for (const Entry& entry : snapshot) {
            if (!Contains(*keepAlive, entry.id)) continue;
            (*entry.call)(args...);
        }
    }

    PersistentEvent persistent;

private:
    struct MethodBytes {
        const std::type_info* type = nullptr;
        std::array<unsigned char, 16> bytes{};
        bool operator==(const MethodBytes& o) const {
            return type && o.type && *type == *o.type && bytes == o.bytes;
        }
    };
    struct Entry {
        UIListenerId id = 0;
        ObjectId target;
        MethodBytes key;
        std::shared_ptr<Listener> call;
    };

    template <class T>
    static MethodBytes KeyOf(void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= 16, "unexpected member function pointer size");
        MethodBytes key;
        key.type = &typeid(T);
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }
    static bool Contains(const std::vector<Entry>& list, UIListenerId id) {
        for (const Entry& e : list)
            if (e.id == id) return true;
        return false;
    }

    std::shared_ptr<std::vector<Entry>> entries_ = std::make_shared<std::vector<Entry>>();
    UIListenerId nextId_ = 0;
};

}  // namespace engine
