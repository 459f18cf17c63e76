/*
 * Answers which tag a collider carries and which cat owns it, checking the tag before searching
 * the parents.
 */
#include "game/cat/CatTriggers.h"

#include "engine/physics/Collider.h"
#include "game/cat/CatMovement.h"

namespace game {

bool HasTag(const engine::Collider* other, std::string_view tag) {
    return other && other->CompareTag(tag);
}

CatMovement* CatOf(const engine::Collider* other) {
    if (!HasTag(other, kCatTag)) return nullptr;
    return other->GetComponentInParent<CatMovement>();
}

}  // namespace game
