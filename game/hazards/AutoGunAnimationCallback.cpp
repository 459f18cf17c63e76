/*
 * Hands the prefab, the muzzle and the names for a warning to SpawnProjectile, which does the
 * checking and the creation.
 */
#include "game/hazards/AutoGunAnimationCallback.h"

#include "engine/assets/Registration.h"
#include "game/hazards/ProjectileSpawn.h"

namespace game {

void AutoGunAnimationCallback::SpawnBullet() {
    // The two names match the registered field keys, so the warning points at the field to fill
    // in.
    SpawnProjectile({goBulletPrefab, goBulletCreate.Get(), "AutoGunAnimationCallback on '" + name() + "'",
                     "goBulletPrefab", "goBulletCreate"});
}

ENGINE_REGISTER_COMPONENT(AutoGunAnimationCallback) {
    r.Field("goBulletCreate", &AutoGunAnimationCallback::goBulletCreate)
        .Field("goBulletPrefab", &AutoGunAnimationCallback::goBulletPrefab)
        .Method("SpawnBullet", &AutoGunAnimationCallback::SpawnBullet);
}

}  // namespace game
