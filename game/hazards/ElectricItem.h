#pragma once
// ElectricItem: the floor switch of electric traps. Each time the cat or a guard steps on it, the
// "on" indicator flips and every trap of the list is shown or hidden to match. The initial state is
// the indicator's visibility as the level sets it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class ElectricItem : public engine::Component {
public:
    // The switch's "on" indicator; its visibility is the switch state.
    engine::Ref<engine::GameObject> goOn;
    // The electric traps this switch powers.
    std::vector<engine::Ref<engine::GameObject>> listActiveElectrics;

    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
