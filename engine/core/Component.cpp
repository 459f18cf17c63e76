/*
 * Forwards a component's calls to the object it sits on and to the current Runtime: the lifecycle
 * hears about enabling, the scheduler takes timed calls and routines. Both identify the component
 * by its pointer.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scheduler.h"

namespace engine {

Component::~Component() = default;

// gameObject_ starts null, so this and the other forwarders work only after the component is
// attached, not in its constructor.
Transform* Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

void Component::SetEnabled(bool enabled) {
    // Setting the same value again notifies nobody. Otherwise the flag changes first, so code run
    // by the notification already reads the new state.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Runtime::Current().lifecycle().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_->activeInHierarchy();
}

void Component::InvokeErased(MethodKey key, void (*call)(Component*, const MethodKey&), float time,
                             float repeatRate) {
    Runtime::Current().scheduler().AddInvoke(this, key, call, time, repeatRate);
}

void Component::CancelInvokeErased(const MethodKey& key) {
    Runtime::Current().scheduler().CancelInvokes(this, &key);
}

// Passes no key, where CancelInvokeErased narrows the request to one method.
void Component::CancelInvoke() {
    Runtime::Current().scheduler().CancelInvokes(this, nullptr);
}

bool Component::IsInvokingErased(const MethodKey& key) const {
    return Runtime::Current().scheduler().IsInvoking(this, &key);
}

bool Component::IsInvoking() const {
    return Runtime::Current().scheduler().IsInvoking(this, nullptr);
}

CoroutineHandle Component::StartCoroutine(Coroutine routine) {
    return Runtime::Current().scheduler().StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(CoroutineHandle handle) {
    Runtime::Current().scheduler().StopRoutine(handle);
}

void Component::StopAllCoroutines() {
    Runtime::Current().scheduler().StopRoutinesOf(this);
}

}  // namespace engine
