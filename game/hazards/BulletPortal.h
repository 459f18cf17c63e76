#pragma once
// BulletPortal: sits on a trigger tagged "BulletPortal". A bullet that enters it reappears at
// portalExitTarget with the exit's rotation (the bullet does the jump, BulletController).

#include "engine/core/Core.h"

namespace game {

class BulletPortal : public engine::Component {
public:
    // Where a bullet reappears, and facing which way.
    engine::Ref<engine::Transform> portalExitTarget;
};

}  // namespace game
