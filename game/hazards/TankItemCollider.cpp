/*
 * Spends the pickup on a contact tagged as the cat, reaching the cat through its shared instance,
 * not the collider.
 */
#include "game/hazards/TankItemCollider.h"

#include "engine/assets/Registration.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatSounds.h"
#include "game/cat/CatTriggers.h"
#include "game/settings/SoundController.h"

namespace game {

void TankItemCollider::OnTriggerEnter(engine::Collider* other) {
    if (!HasTag(other, kCatTag)) return;
    SoundController::PlayEffect(CatSounds::kPickup);
    // With no instance the mode switch is skipped, yet the pickup is still used up.
    if (CatMovement* cat = CatMovement::instance.Get()) cat->EnableTank();
    engine::Object::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(TankItemCollider) {}

}  // namespace game
