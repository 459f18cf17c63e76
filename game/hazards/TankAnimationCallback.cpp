/*
 * Fires one shell per call through SpawnProjectile and keeps no hold on it afterwards.
 */
#include "game/hazards/TankAnimationCallback.h"

#include "engine/assets/Registration.h"
#include "game/hazards/ProjectileSpawn.h"

namespace game {

void TankAnimationCallback::SpawnTankBullet() {
    // The source is a temporary that refers to the prefab without copying it, so it serves for
    // this call only.
    SpawnProjectile({goPrefabTankBullet, bulletSpawner.Get(), "TankAnimationCallback on '" + name() + "'",
                     "goPrefabTankBullet", "bulletSpawner"});
}

ENGINE_REGISTER_COMPONENT(TankAnimationCallback) {
    r.Field("goPrefabTankBullet", &TankAnimationCallback::goPrefabTankBullet)
        .Field("bulletSpawner", &TankAnimationCallback::bulletSpawner)
        .Method("SpawnTankBullet", &TankAnimationCallback::SpawnTankBullet);
}

}  // namespace game
