/*
 * Checks a projectile source, then creates the object or warns and returns null.
 */
#include "game/hazards/ProjectileSpawn.h"

#include "engine/assets/Instantiate.h"
#include "engine/core/Debug.h"
#include "engine/core/Transform.h"

namespace game {

engine::GameObject* SpawnProjectile(const ProjectileSource& source) {
    // Holds the first missing field only: with both unset the warning names the prefab, and the
    // muzzle is named once that is set.
    std::string_view missing;
    if (!source.projectile)
        missing = source.prefabField;
    else if (!source.muzzle)
        missing = source.muzzleField;
    if (!missing.empty()) {
        engine::Debug::LogWarning(source.owner + ": " + std::string(missing) +
                                  " is not set, so nothing is fired");
        return nullptr;
    }
    return engine::Instantiate(source.projectile, source.muzzle->position(), source.muzzle->rotation());
}

}  // namespace game
