/*
 * Sorts a contact by tag and passes it to the controller of the cat or the guard; other bodies
 * have no effect.
 */
#include "game/hazards/ElectricCollider.h"

#include "engine/assets/Registration.h"
#include "engine/physics/Collider.h"
#include "game/cat/CatController.h"
#include "game/cat/CatTriggers.h"
#include "game/hazards/HazardTags.h"
#include "game/police/PoliceController.h"

namespace game {

void ElectricCollider::OnTriggerEnter(engine::Collider* other) {
    if (HasTag(other, kCatTag)) {
        // The controller may sit above the collider's object, so the parents are searched; without
        // one nothing happens.
        if (CatController* cat = other->GetComponentInParent<CatController>()) cat->PlayAnimationElectrized();
    } else if (HasTag(other, HazardTags::kPolice)) {
        if (PoliceController* guard = other->GetComponentInParent<PoliceController>()) guard->OnElectrized();
    }
}

ENGINE_REGISTER_COMPONENT(ElectricCollider) {}

}  // namespace game
