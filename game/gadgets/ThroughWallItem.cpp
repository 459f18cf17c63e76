/*
 * Turns a trigger contact into the cat's ability and then spends the pickup.
 */
#include "game/gadgets/ThroughWallItem.h"

#include "engine/assets/Registration.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatSounds.h"
#include "game/cat/CatTriggers.h"
#include "game/settings/SoundController.h"

namespace game {

void ThroughWallItem::OnTriggerEnter(engine::Collider* other) {
    CatMovement* cat = CatOf(other);
    // Without a cat the pickup stays in place for a later contact.
    if (!cat) return;
    cat->OnEnableThrough();
    SoundController::PlayEffect(CatSounds::kPickup);
    engine::Object::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(ThroughWallItem) {}

}  // namespace game
