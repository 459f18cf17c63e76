#pragma once
// LaserButtonCollider: the floor button of laser walls. Each time the cat or a guard steps on it, the
// "on" indicator flips and every laser wall of the list is shown or hidden to match. The initial
// state is the indicator's visibility as the level sets it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class LaserButtonCollider : public engine::Component {
public:
    // The button's "on" indicator; its visibility is the button state.
    engine::Ref<engine::GameObject> goButtonOn;
    // The laser walls this button controls.
    std::vector<engine::Ref<engine::GameObject>> goWallActives;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
