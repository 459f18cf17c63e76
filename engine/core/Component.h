#pragma once
// Component: behaviour attached to a GameObject. The GameObject owns its components; a component
// lives until it or its object is destroyed (end of frame). Keep Ref<T> to other objects, never raw
// pointers, beyond the duration of a call.
//
// Lifecycle, in order: Awake (when the object is first active), OnEnable (each time it becomes
// active and enabled), Start (once, before its first Update), FixedUpdate / Update / LateUpdate
// while active and enabled, OnDisable, OnDestroy (at the end of the frame of Destroy, only if it
// was ever awake). Overrides of the lifecycle methods must be public: the engine checks at compile
// time which ones a type overrides and keeps the others off its per-frame lists.

#include <array>
#include <cassert>
#include <cstring>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
struct Collision;

// Identifies a parameterless member function of a component type: the key of the Invoke family
// ("call a method by name", as timers and events are written).
struct MethodKey {
    const std::type_info* type = nullptr;
    std::array<unsigned char, 16> bytes{};
    bool operator==(const MethodKey& other) const {
        return (type == other.type || (type && other.type && *type == *other.type)) && bytes == other.bytes;
    }

    template <class T>
    static MethodKey Of(void (T::*method)()) {
        static_assert(sizeof(method) <= 16, "unexpected member function pointer size");
        MethodKey key;
        key.type = &typeid(T);
        std::memcpy(key.bytes.data(), &method, sizeof(method));
        return key;
    }
};

// Which per-frame callbacks a component type overrides.
struct FrameCallbacks {
    bool fixedUpdate = false;
    bool update = false;
    bool lateUpdate = false;
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    // The object's name (components share their object's name).
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    // Whether the per-frame callbacks (FixedUpdate, Update, LateUpdate) reach this component while
    // its object is active. A disabled component still hears trigger calls, and its routines and
    // invokes go on. Changing it sends OnEnable/OnDisable when the object is active in the
    // hierarchy.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Lifecycle. Override publicly.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    // Physics callbacks, dispatched after the physics step (the physics layer calls them).
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    // Sibling components. Pointers are valid for the current call only.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Delayed calls of one of this component's own methods, on the game clock. They keep running
    // while the object is inactive and stop when the component is destroyed.
    template <class T>
    void Invoke(void (T::*method)(), float time);
    template <class T>
    void InvokeRepeating(void (T::*method)(), float time, float repeatRate);
    template <class T>
    void CancelInvoke(void (T::*method)());
    void CancelInvoke();
    template <class T>
    bool IsInvoking(void (T::*method)()) const;
    bool IsInvoking() const;

    // Routines. StartCoroutine fails (warning, null handle) when the object is inactive.
    CoroutineHandle StartCoroutine(Coroutine routine);
    void StopCoroutine(CoroutineHandle handle);
    void StopAllCoroutines();

    // Which frame callbacks the concrete type overrides (set when the component is created).
    const FrameCallbacks& frameCallbacks() const { return frameCallbacks_; }
    bool hasAwoken() const { return awoken_; }
    bool hasStarted() const { return started_; }

private:
    friend class GameObject;
    friend class SceneManagerState;
    friend class ComponentLifecycle;
    void InvokeErased(MethodKey key, void (*call)(Component*, const MethodKey&), float time,
                      float repeatRate);
    void CancelInvokeErased(const MethodKey& key);
    bool IsInvokingErased(const MethodKey& key) const;
    template <class T>
    static void CallMethod(Component* self, const MethodKey& key);

    GameObject* gameObject_ = nullptr;
    FrameCallbacks frameCallbacks_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable sent and OnDisable not yet
};

template <class T>
FrameCallbacks FrameCallbacksOf() {
    FrameCallbacks c;
    c.fixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>;
    c.update = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
    c.lateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
    return c;
}

template <class T>
void Component::CallMethod(Component* self, const MethodKey& key) {
    void (T::*method)();
    std::memcpy(&method, key.bytes.data(), sizeof(method));
    T* target = dynamic_cast<T*>(self);
    assert(target && "Invoke of a method of another component type");
    if (target) (target->*method)();
}

template <class T>
void Component::Invoke(void (T::*method)(), float time) {
    InvokeErased(MethodKey::Of(method), &Component::CallMethod<T>, time, -1.0f);
}
template <class T>
void Component::InvokeRepeating(void (T::*method)(), float time, float repeatRate) {
    InvokeErased(MethodKey::Of(method), &Component::CallMethod<T>, time, repeatRate);
}
template <class T>
void Component::CancelInvoke(void (T::*method)()) {
    CancelInvokeErased(MethodKey::Of(method));
}
template <class T>
bool Component::IsInvoking(void (T::*method)()) const {
    return IsInvokingErased(MethodKey::Of(method));
}

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
std::vector<T*> Component::GetComponents() const {
    return gameObject_->GetComponents<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return gameObject_->GetComponentsInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_->GetComponentInParent<T>();
}
}  // namespace engine
