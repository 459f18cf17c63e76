#pragma once
// AnimationRotate: a spinning decoration (pickups turning on the spot). Every frame it turns by
// rotateSpeed × 0.02 degrees about its own up axis: a fixed angle per frame, not per second, so it
// spins faster at a higher frame rate.

#include "engine/core/Component.h"

namespace game {

class AnimationRotate : public engine::Component {
public:
    float rotateSpeed = 1;

    static constexpr float kDegreesPerFrame = 0.02f;

    void Update() override;
};

}  // namespace game
