#pragma once
// PersistentEvent: an event with no arguments whose listeners are set in a scene or prefab (a
// button's onClick, a trigger's actionCallback), plus listeners added in code. Each persistent call
// names a target object, a component type on it and a method registered for that type with
// .Method(...) in ENGINE_REGISTER_COMPONENT:
//
//     "actionCallback": [{"target": "Canvas/ManagerUI", "component": "ManagerUI", "method": "OnReplay"}]
//
// Invoke() runs the persistent calls in order, then the code listeners in the order they were
// added. A call whose target has been destroyed, or lacks the component, does nothing.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class PersistentEvent {
public:
    struct Call {
        Ref<GameObject> target;
        std::string component;  // registered component type name
        std::string method;     // method registered for that type
    };

    void Invoke();

    // Code listeners. RemoveAllListeners leaves the persistent calls alone.
    void AddListener(std::function<void()> listener);
    void RemoveAllListeners();

    const std::vector<Call>& persistentCalls() const { return calls_; }
    void AddPersistentCall(Call call) { calls_.push_back(std::move(call)); }
    int GetPersistentEventCount() const { return static_cast<int>(calls_.size()); }

    // The component a call runs on: the first of its type on the target. Null when the target is
    // gone or has none.
    static Component* Receiver(const Call& call);

private:
    std::vector<Call> calls_;
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
