#pragma once
// TutorialArrow: a pointing arrow whose first child's animator is nudged back to its "Idle" loop
// `animationDelay` seconds after the arrow is first shown and then every `animationTimestep`
// seconds.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
}

namespace game {

class TutorialArrow : public engine::Component {
public:
    float animationDelay = 1.0f;
    float animationTimestep = 1.0f;
    // Taken from the first child when the arrow is first shown.
    engine::Ref<engine::Animator> animator;

    void OnEnable() override;

private:
    void PlayIdle();

    bool started_ = false;
};

}  // namespace game
