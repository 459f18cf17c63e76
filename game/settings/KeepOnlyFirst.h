#pragma once
// The creation rule of the run-long controllers (the app controller, the level UI, the sound
// objects): the first component of its type becomes the instance and its object is kept across
// scene loads; a later one (its scene loaded again) destroys its own object.

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneManagerState.h"

namespace game {

// True when `self` became (or already is) the instance.
template <class T>
bool KeepOnlyFirst(engine::Ref<T>& instance, T* self) {
    if (instance && instance.Get() != self) {
        engine::Object::Destroy(self->gameObject());
        return false;
    }
    instance = self;
    // Under a tree that is kept already (the controller placed inside the persistent level UI)
    // there is nothing to do; elsewhere the engine keeps the object, or warns that it keeps its
    // whole root.
    engine::Scene* scene = self->gameObject()->scene();
    if (!scene || scene != &engine::Runtime::Current().scenes().persistent())
        engine::Object::DontDestroyOnLoad(self->gameObject());
    return true;
}

}  // namespace game
