#pragma once
// TankAnimationCallback: sits on the cat's tank (the object with the tank's Animator) and receives
// the tank's "Shoot" animation event, which fires one shell (tagged "CatBullet") from the muzzle.
// The cat plays "Shoot" every 0.5 s in tank mode (CatMovement::TankShoot).

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class TankAnimationCallback : public engine::Component {
public:
    engine::Prefab goPrefabTankBullet;
    // The tank's muzzle.
    engine::Ref<engine::Transform> bulletSpawner;

    // The "Shoot" animation's event: a goPrefabTankBullet at bulletSpawner.
    void SpawnTankBullet();
};

}  // namespace game
