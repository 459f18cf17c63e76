#pragma once
// PersistentLazySingleton<T>: a component that exists once, on a persistent object named after T,
// created on first access to Instance(). Derive as `class RateGame : public
// PersistentLazySingleton<RateGame>`; a derived Awake or OnDestroy must call the base's.
//
// Once the instance has been destroyed (the game is quitting), Instance() warns and returns null
// instead of creating a new object during shutdown; while the Runtime shuts down it creates none
// either. Each new Runtime starts with no instance.

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticRegistry.h"

namespace OrbToolKit {

template <class T>
class PersistentLazySingleton : public engine::Component {
public:
    static engine::Ref<T> instance;
    static bool singletonDestroyed;

    // The instance, created if there is none. Null (with a warning) once it has been destroyed, and
    // null while the Runtime shuts down if there is none. The pointer is valid for the current call.
    static T* Instance();

    // Creation hook: the first component becomes the instance; a later copy destroys itself.
    void Awake() override;
    // Destruction hook: the instance going away marks the singleton destroyed.
    void OnDestroy() override;

private:
    static bool RegisterReset();
    // Registered once per T so that every new Runtime starts without an instance.
    inline static const bool resetRegistered_ = RegisterReset();
};

template <class T>
engine::Ref<T> PersistentLazySingleton<T>::instance;
template <class T>
bool PersistentLazySingleton<T>::singletonDestroyed = false;

template <class T>
bool PersistentLazySingleton<T>::RegisterReset() {
    return engine::StaticRegistry::Add([] {
        instance = nullptr;
        singletonDestroyed = false;
    });
}

template <class T>
T* PersistentLazySingleton<T>::Instance() {
    (void)resetRegistered_;
    if (singletonDestroyed) {
        engine::Debug::LogWarning(
            "[Singleton] Singleton was already destroyed by quiting game. Returning null");
        return nullptr;
    }
    if (!instance) {
        const engine::Runtime* runtime = engine::Runtime::CurrentOrNull();
        if (!runtime || runtime->isShuttingDown()) return nullptr;
        engine::GameObject* object = engine::GameObject::Create(
            engine::detail::UnqualifiedTypeName(engine::detail::ReadableTypeName(typeid(T))));
        object->AddComponent<T>();
        engine::Object::DontDestroyOnLoad(object);
    }
    return instance.Get();
}

template <class T>
void PersistentLazySingleton<T>::Awake() {
    (void)resetRegistered_;
    if (!instance && !singletonDestroyed) {
        instance = static_cast<T*>(this);
    } else if (instance && instance.Get() != this) {
        engine::Object::Destroy(this);
    }
}

template <class T>
void PersistentLazySingleton<T>::OnDestroy() {
    if (instance.Get() == this) {
        singletonDestroyed = true;
        instance = nullptr;
    }
}

}  // namespace OrbToolKit
