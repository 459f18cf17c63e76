#pragma once
// ElectricCollider: an electric trap's trigger. The cat entering it is electrocuted
// (CatController::PlayAnimationElectrized, which ends the level unless it is won); a guard entering
// it is put out of action (PoliceController::OnElectrized). The trap's floor switch (ElectricItem)
// shows and hides it.

#include "engine/core/Component.h"

namespace game {

class ElectricCollider : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider* other) override;
};

}  // namespace game
