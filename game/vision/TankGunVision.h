#pragma once
// TankGunVision: a gun's aiming line. Every frame one ray goes along the object's forward
// direction; the two-point line runs from the object to where the ray stops.

#include "engine/core/Component.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/render/LineRenderer.h"

namespace game {

class TankGunVision : public engine::Component {
public:
    engine::LayerMask obstacleMask;
    // Taken from this object when the component is created.
    engine::Ref<engine::LineRenderer> lineRenderer;
    float rayDistance = 10;

    void Awake() override;
    void Update() override;

    // The first obstacle hit along forward within `rayDistance`, else the point `rayDistance`
    // along forward.
    engine::Vector3 GetEndPoint();
};

}  // namespace game
