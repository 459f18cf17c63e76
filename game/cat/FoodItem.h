#pragma once
// FoodItem: the food pickup. When the cat enters its trigger the cat gets the food power
// (CatMovement::OnEnableFoodPower), sound 3 plays and the food is destroyed.

#include "engine/core/Component.h"

namespace game {

class FoodItem : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
