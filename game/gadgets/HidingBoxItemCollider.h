#pragma once
// HidingBoxItemCollider: the hiding-box pickup. When the cat enters it, the cat's hiding box is on
// for the rest of the level (CatMovement::isUseHiding) and the pickup is destroyed.

#include "engine/core/Component.h"

namespace game {

class HidingBoxItemCollider : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
