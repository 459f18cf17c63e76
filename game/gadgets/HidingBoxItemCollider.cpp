/*
 * Turns the cat's touch into a flag on CatMovement and removes the pickup, which goes even when
 * there is no current cat.
 */
#include "game/gadgets/HidingBoxItemCollider.h"

#include "engine/assets/Registration.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatTriggers.h"

namespace game {

void HidingBoxItemCollider::OnTriggerEnter(engine::Collider* other) {
    if (!HasTag(other, kCatTag)) return;
    if (CatMovement* cat = CatMovement::instance.Get()) cat->isUseHiding = true;
    engine::Object::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(HidingBoxItemCollider) {}

}  // namespace game
