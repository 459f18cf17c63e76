#pragma once
// ThroughWall: marks a wall that the cat's through-walls ability (CatMovement::OnEnableThrough, from
// the ThroughWallItem pickup) makes passable. The wall moves to the "ThroughWall" layer, which the
// physics settings let the cat's layer pass through; the guards still see it as a wall.

#include <string_view>

#include "engine/core/Component.h"

namespace game {

class ThroughWall : public engine::Component {
public:
    static constexpr std::string_view kLayerName = "ThroughWall";

    // Moves this wall's own object to the "ThroughWall" layer.
    void EnableThroughWall();
};

}  // namespace game
