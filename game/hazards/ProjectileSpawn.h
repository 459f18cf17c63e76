#pragma once
// Shared by the gun's and the tank's animation events: a projectile made at a muzzle.

#include <string>
#include <string_view>

#include "engine/assets/Prefab.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

struct ProjectileSource {
    const engine::Prefab& projectile;
    const engine::Transform* muzzle;
    // For the warning when something is missing: "AutoGunAnimationCallback on 'Gun'" and the two
    // field names.
    std::string owner;
    std::string_view prefabField;
    std::string_view muzzleField;
};

// Creates the projectile at the muzzle's world position and rotation, in the active scene. A missing
// template or muzzle is a warning naming the owner and the field, and nothing is made. Returns the
// new object (valid until it is destroyed) or null.
engine::GameObject* SpawnProjectile(const ProjectileSource& source);

}  // namespace game
