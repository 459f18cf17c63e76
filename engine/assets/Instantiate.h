#pragma once
// Instantiate: objects from prefabs (resource templates) and copies of live objects.
//
// Everything of one instance is created inside a construction batch: Awake and OnEnable of its
// components run once every object exists and every field and reference is set. The instance's
// root is named after the prefab's (or the original's) root plus the clone suffix, "(Clone)" by
// default, so "Bullet" becomes "Bullet(Clone)"; levels that find objects by name rely on it.
//
// The returned object belongs to its scene (or to `parent`), like any created object: valid until
// it is destroyed at the end of a frame. Null (and a logged error) for a null prefab or original.

#include <string>
#include <type_traits>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// Under `parent` the prefab's root pose is taken as local to the parent; without a parent it is the
// world pose in the active scene.
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
// At a world pose.
GameObject* Instantiate(const Prefab& prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// A copy of a live object and everything below it, made through the registered fields: references
// inside the copied hierarchy point into the copy, references outside it keep their targets.
// Components of types that are not registered are left out (with a warning). Without a parent the
// copy has the original's world pose; under a parent it keeps the original's local pose.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies the component's object; returns the copy's matching component.
template <class T>
requires(std::is_base_of_v<Component, T>) T* Instantiate(T* original, Transform* parent = nullptr);

// The suffix added to the name of every instance's root. Each new Runtime starts with "(Clone)".
const std::string& CloneNameSuffix();
void SetCloneNameSuffix(std::string suffix);

namespace detail {
// The copy's component at the place of `original` in its object (same type, same rank).
Component* MatchingComponent(GameObject* copy, const Component& original);
}  // namespace detail

template <class T>
requires(std::is_base_of_v<Component, T>) T* Instantiate(T* original, Transform* parent) {
    if (!original) return static_cast<T*>(nullptr);
    GameObject* copy = Instantiate(original->gameObject(), parent);
    return copy ? dynamic_cast<T*>(detail::MatchingComponent(copy, *original)) : nullptr;
}

}  // namespace engine
