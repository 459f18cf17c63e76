#pragma once
// ConveyorController: a conveyor belt. Its texture ("_MainTex") scrolls at `speed` every physics
// step, and every non-kinematic body standing in its trigger is moved against the belt's forward
// direction at `speed` units per second.
//
// The texture is scaled to the belt's shape when the belt first becomes active (1 across, length ÷
// width along), on the belt's own copy of its material, so belts sharing a material asset scroll
// independently.

#include <memory>

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"

namespace engine {
class Material;
}

namespace game {

class ConveyorController : public engine::Component {
public:
    // Belt speed in units per second; also the texture's scroll speed.
    float speed = 1;
    // The current texture offset.
    engine::Vector2 uvOffset;
    // The belt's material: its mesh renderer's own copy, taken when the belt first becomes active.
    std::shared_ptr<engine::Material> material;

    void Start() override;
    // The texture scroll.
    void FixedUpdate() override;
    // The transport.
    void OnTriggerStay(engine::Collider* other) override;
};

}  // namespace game
