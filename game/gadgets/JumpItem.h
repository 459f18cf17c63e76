#pragma once
// JumpItem: a jump pad. When the cat enters it, the cat loses control and flies along the straight
// segments through the pad's path points (in full 3D) over `duration` seconds with the in-out flash
// easing, then gets control back. The path is taken from `Path` when the pad first becomes active; a
// pad without points keeps the cat where it is and gives control back after `duration`.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

namespace game {

class JumpItem : public engine::Component {
public:
    // Flight time, seconds.
    float duration = 1;
    // The jump's path points.
    std::vector<engine::Ref<engine::Transform>> Path;
    // World positions of the set entries of Path, in order (built when first active).
    std::vector<engine::Vector3> _path;

    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
