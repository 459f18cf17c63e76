#pragma once
// ThroughWallItem: the pass-through-walls pickup. When the cat enters it, every ThroughWall of the
// level becomes passable for the cat (CatMovement::OnEnableThrough), sound 3 plays and the pickup is
// destroyed.

#include "engine/core/Component.h"

namespace game {

class ThroughWallItem : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
