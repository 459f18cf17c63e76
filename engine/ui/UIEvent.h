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
// runs are not called by that run; listeners removed while it runs are skipped (the code
// listeners are an engine Event, which keeps those rules). A listener that throws is logged and
// the others still run: the control raising the event (a toggle half way through switching, a
// list scrolling by code) never sees another component's failure.

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <typeinfo>
#include <vector>

#include "engine/assets/PersistentEvent.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

using UIListenerId = EventToken;

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Listeners that throw are logged by the engine's Event, and the others still run.
    UIListenerId AddListener(Listener listener) { return listeners_.Subscribe(std::move(listener)); }

    template <class T>
    UIListenerId AddListener(T* target, void (T::*method)(Args...)) {
        static_assert(std::is_base_of_v<Object, T>, "keyed listeners target engine objects");
        const ObjectId id = target ? static_cast<const Object*>(target)->id() : ObjectId{};
        const UIListenerId token = listeners_.Subscribe([id, method](Args... args) {
            if (T* t = dynamic_cast<T*>(ResolveObject(id))) (t->*method)(args...);
        });
        keyed_.push_back({token, id, KeyOf(method)});
        return token;
    }

    // Unknown ids are ignored.
    void RemoveListener(UIListenerId id) {
        listeners_.Unsubscribe(id);
        std::erase_if(keyed_, [id](const Keyed& k) { return k.token == id; });
    }

    // Removes one listener added with the same target and method; nothing when there is none.
    template <class T>
    void RemoveListener(T* target, void (T::*method)(Args...)) {
        const ObjectId id = target ? static_cast<const Object*>(target)->id() : ObjectId{};
        const MethodBytes key = KeyOf(method);
        for (auto it = keyed_.begin(); it != keyed_.end(); ++it) {
            if (it->target == id && it->key == key) {
                listeners_.Unsubscribe(it->token);
                keyed_.erase(it);
                return;
            }
        }
    }

    void RemoveAllListeners() {
        listeners_.Clear();
        keyed_.clear();
    }

    // Listeners added by code (the scene-bound calls are counted by persistent).
    int listenerCount() const { return static_cast<int>(listeners_.SubscriberCount()); }

    // Runs the scene-bound calls, then the listeners added by code, in the order they were added.
    void Invoke(Args... args) {
        persistent.Invoke();
        listeners_.Raise(args...);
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
    // What finds a keyed listener again.
    struct Keyed {
        UIListenerId token = 0;
        ObjectId target;
        MethodBytes key;
    };

    template <class T>
    static MethodBytes KeyOf(void (T::*method)(Args...)) {
        static_assert(sizeof(method) <= 16, "unexpected member function pointer size");
        MethodBytes key;
        key.type = &typeid(T);
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }

    Event<Args...> listeners_;
    std::vector<Keyed> keyed_;
};

}  // namespace engine
