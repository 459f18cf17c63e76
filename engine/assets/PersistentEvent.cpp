/*
 * Runs an event's persistent calls through the handlers in MessageRegistry, then its code
 * listeners. The component and the handler are looked up afresh for each call just before it runs,
 * so a target destroyed by an earlier call is skipped.
 */
#include "engine/assets/PersistentEvent.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Debug.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/MessageRegistry.h"

namespace engine {

Component* PersistentEvent::Receiver(const Call& call) {
    GameObject* target = call.target.Get();
    const ComponentTypeInfo* type = ComponentRegistry::Find(call.component);
    if (!target || !type || !type->isInstance) return nullptr;
    // isInstance is a dynamic_cast test, so a component derived from the named type matches too.
    for (const auto& component : target->components())
        if (type->isInstance(*component)) return component.get();
    return nullptr;
}

void PersistentEvent::Invoke() {
    // Copies, both taken first: a call may add listeners, replace this event's contents, or even
    // destroy (immediately) the component that owns this event.
    const std::vector<Call> calls = calls_;
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const Call& call : calls) {
        Component* receiver = Receiver(call);
        if (!receiver) continue;
        // The handler is searched by the receiver's actual class, which may be derived from
        // call.component.
        const MessageRegistry::Handler* handler =
            MessageRegistry::Find(std::type_index(typeid(*receiver)), call.method);
        if (!handler) continue;
        Ref<Component> alive(receiver);
        ComponentLifecycle::SafeCall(receiver, call.method, [&] {
            if (Component* c = alive.Get()) (*handler)(*c);
        });
    }
    for (const auto& listener : listeners)
        CallLoggingExceptions("an event listener", listener);
}

void PersistentEvent::AddListener(std::function<void()> listener) {
    listeners_.push_back(std::move(listener));
}

void PersistentEvent::RemoveAllListeners() {
    listeners_.clear();
}

}  // namespace engine
