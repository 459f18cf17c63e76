#pragma once
// Shared by the floor switches (ElectricItem, LaserButtonCollider): a switch is an indicator object
// whose visibility is its state, and a list of objects that follow it. The cat and the guards press
// it on every entry, so walking off and back on flips it again.

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game::FloorSwitch {

// Whether `other` presses a switch: a body tagged "Cat" or "Police".
bool Presses(const engine::Collider* other);

// Flips `indicator` (shown <-> hidden), then shows or hides every set entry of `followers` to match
// it. Without an indicator nothing changes and `owner` ("ElectricItem on 'Switch'") is warned about,
// naming `indicatorField`.
void Toggle(engine::GameObject* indicator, const std::vector<engine::Ref<engine::GameObject>>& followers,
            std::string_view owner, std::string_view indicatorField);

}  // namespace game::FloorSwitch
