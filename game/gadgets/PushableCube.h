#pragma once
// PushableCube: a cube that slides along a rail. Every frame its local x is clamped between the
// rail's ends (the local positions of startPoint and endPoint, in the same parent) and its local z
// is put on startPoint's; its height is left alone.
//
// The clamp tests the lower bound first: with startPoint.x above endPoint.x the cube sticks to
// startPoint.x whenever x is below it, and to endPoint.x whenever it is not.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class PushableCube : public engine::Component {
public:
    engine::Ref<engine::Transform> startPoint;
    engine::Ref<engine::Transform> endPoint;

    void Update() override;

    // The clamp as the rail applies it: `low` is tested first, then `high`.
    static float ClampToRail(float x, float low, float high);
};

}  // namespace game
