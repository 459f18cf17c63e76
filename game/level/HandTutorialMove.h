#pragma once
// HandTutorialMove: a tutorial hand that traces a closed path for as long as it is shown: through
// the world positions of `listPoints` in order and back to the first, one lap every 2 s at an even
// pace, for ever. Hiding it stops the hand where it is.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class HandTutorialMove : public engine::Component {
public:
    // The path's corners.
    std::vector<engine::Ref<engine::Transform>> listPoints;

    void OnEnable() override;
    void OnDisable() override;

    static constexpr float kLapSeconds = 2.0f;
};

}  // namespace game
