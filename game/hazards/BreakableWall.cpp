/*
 * Keeps a one-way broken flag over a list of pieces, and lets a piece find its wall by climbing
 * exactly two parents. A bullet goes from OfPiece to OnDisableWallBlocker.
 */
#include "game/hazards/BreakableWall.h"

#include "engine/assets/Registration.h"
#include "engine/core/Transform.h"

namespace game {

void BreakableWall::OnDisableWallBlocker() {
    // A wall loaded with isBroken already set returns here too, leaving its pieces as they are.
    if (isBroken) return;
    isBroken = true;
    for (const engine::Ref<engine::GameObject>& block : ListBlockWall)
        if (engine::GameObject* piece = block.Get()) piece->SetActive(false);
}

BreakableWall* BreakableWall::OfPiece(const engine::GameObject& piece) {
    engine::Transform* parent = piece.transform()->parent();
    // A piece with no parent or no grandparent yields null, which the bullet reports.
    engine::Transform* grandparent = parent ? parent->parent() : nullptr;
    return grandparent ? grandparent->gameObject()->GetComponent<BreakableWall>() : nullptr;
}

ENGINE_REGISTER_COMPONENT(BreakableWall) {
    r.Field("isBroken", &BreakableWall::isBroken)
        .Field("ListBlockWall", &BreakableWall::ListBlockWall)
        .Method("OnDisableWallBlocker", &BreakableWall::OnDisableWallBlocker);
}

}  // namespace game
