#pragma once
// PoliceAnimationCallback: sits on a guard's model, beside its Animator, and receives the model's
// animation events. The catch clip calls OnCatCatched when the guard's hands reach the cat, and
// EnableWallCheck later on.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class BoxCollider;
}

namespace game {

class PoliceAnimationCallback : public engine::Component {
public:
    // The guard's shadow, hidden by EnableWallCheck.
    engine::Ref<engine::GameObject> shadow;
    // Shown once the cat is caught (for example the cat held by the guard).
    engine::Ref<engine::GameObject> goCatCatched;  // data key: spelled as the data spells it
    // Disabled until EnableWallCheck enables it; no game code reads it (its role is the level's).
    engine::Ref<engine::BoxCollider> boxColliderWallCheck;

    // The cat's caught animation starts (CatMovement::OnCatchedCatAnimation); goCatCatched shows.
    void OnCatCatched();  // animation events call it by name: spelled as the data spells it
    // Hides the shadow and enables the wall-check box.
    void EnableWallCheck();
};

}  // namespace game
