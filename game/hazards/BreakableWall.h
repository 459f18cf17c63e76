#pragma once
// BreakableWall: a wall that bullets break. Its pieces (tagged "BreakableWallBlock", with their
// colliders) sit two levels below the object that carries this component: the bullet that hits a
// piece finds the wall on the piece's parent's parent. Breaking is one-way and happens once.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class BreakableWall : public engine::Component {
public:
    bool isBroken = false;
    // The wall's blocking pieces, hidden when it breaks.
    std::vector<engine::Ref<engine::GameObject>> ListBlockWall;

    // A bullet hit a piece: unless already broken, the wall breaks and every listed piece hides.
    void OnDisableWallBlocker();

    // The wall a piece belongs to (on the piece's parent's parent), or null. Valid for the call.
    static BreakableWall* OfPiece(const engine::GameObject& piece);
};

}  // namespace game
