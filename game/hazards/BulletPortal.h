#pragma once
// BulletPortal: sits on a trigger tagged "BulletPortal". A bullet that enters it reappears at
// portalExitTarget with the exit's rotation (the bullet does the jump, BulletController).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace game {

class BulletPortal : public engine::Component {
public:
    // Where a bullet reappears, and facing which way.
    engine::Ref<engine::Transform> portalExitTarget;
};

}  // namespace game
