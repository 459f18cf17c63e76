#pragma once
// AutoGunAnimationCallback: sits on the gun's Animator object and receives the "Shoot" animation's
// event, which makes one bullet at the muzzle.

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class AutoGunAnimationCallback : public engine::Component {
public:
    // The muzzle: the bullet's spawn position and rotation.
    engine::Ref<engine::Transform> goBulletCreate;
    engine::Prefab goBulletPrefab;

    // The "Shoot" animation's event: a goBulletPrefab at goBulletCreate.
    void SpawnBullet();
};

}  // namespace game
