/*
 * Gives the touching cat its food power, plays the pickup sound and removes the food.
 */
#include "game/cat/FoodItem.h"

#include "engine/assets/Registration.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatSounds.h"
#include "game/cat/CatTriggers.h"
#include "game/settings/SoundController.h"

namespace game {

void FoodItem::OnTriggerEnter(engine::Collider* other) {
    CatMovement* cat = CatOf(other);
    // Other bodies leave the food in place for the cat.
    if (!cat) return;
    cat->OnEnableFoodPower();
    SoundController::PlayEffect(CatSounds::kPickup);
    engine::Object::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(FoodItem) {}

}  // namespace game
