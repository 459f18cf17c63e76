/*
 * Turns two animation events into scene changes. One starts the cat's caught animation and shows
 * the held object; the other hides the shadow and enables the wall-check box. Unset references are
 * skipped one by one.
 */
#include "game/police/PoliceAnimationCallback.h"

#include "engine/assets/Registration.h"
#include "engine/physics/BoxCollider.h"
#include "game/cat/CatMovement.h"

namespace game {

void PoliceAnimationCallback::OnCatCatched() {
    if (CatMovement* cat = CatMovement::instance.Get()) cat->OnCatchedCatAnimation();
    if (engine::GameObject* held = goCatCatched.Get()) held->SetActive(true);
}

void PoliceAnimationCallback::EnableWallCheck() {
    if (engine::GameObject* go = shadow.Get()) go->SetActive(false);
    if (engine::BoxCollider* box = boxColliderWallCheck.Get()) box->SetEnabled(true);
}

// Events find the methods by these strings, so a renamed string must change in the clips too.
ENGINE_REGISTER_COMPONENT(PoliceAnimationCallback) {
    r.Field("shadow", &PoliceAnimationCallback::shadow)
        .Field("goCatCatched", &PoliceAnimationCallback::goCatCatched)
        .Field("boxColliderWallCheck", &PoliceAnimationCallback::boxColliderWallCheck)
        .Method("OnCatCatched", &PoliceAnimationCallback::OnCatCatched)
        .Method("EnableWallCheck", &PoliceAnimationCallback::EnableWallCheck);
}

}  // namespace game
