#pragma once
// TankItemCollider: the tank pickup. When the cat enters it, sound 3 plays, the cat switches to tank
// mode (CatMovement::EnableTank) and the pickup is destroyed.

#include "engine/core/Component.h"

namespace game {

class TankItemCollider : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
