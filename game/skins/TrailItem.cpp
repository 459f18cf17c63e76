/*
 * Gives the trail to the cat that touches the pickup, at once or after the timed video offer. Both
 * routes end in a method that looks for the cat again, applies its boost, plays the sound and
 * destroys the pickup.
 */
#include "game/skins/TrailItem.h"

#include "engine/assets/Registration.h"
#include "engine/core/WeakCall.h"
#include "game/cat/CatMovement.h"
#include "game/cat/CatSounds.h"
#include "game/cat/CatTriggers.h"
#include "game/level/ManagerUI.h"
#include "game/settings/SoundController.h"
#include "game/skins/ItemMonet.h"
#include "game/startup/UserData.h"

namespace game {

void TrailItem::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    ManagerUI* ui = ManagerUI::Instance();
    if (!ui)
        engine::Debug::LogWarning("TrailItem '" + gameObject()->name() +
                                  "': no level UI, so no trail to offer");
    // A missing UI is tested first, so it is never dereferenced; either case hides the pickup.
    if (!ui || ui->GetLockedTrailId() == -1) gameObject()->SetActive(false);
}

void TrailItem::OnTriggerEnter(engine::Collider* other) {
    if (!CatOf(other)) return;
    ItemMonet* offer = itemMonet.Get();
    if (!offer || !UserData::use_video_item_trail) {
        ActionGetTrailTry(other);
        return;
    }
    // Set before the timer starts, so the handler is in place when the reward arrives.
    offer->actionCompleted = engine::WeakCall(this, &TrailItem::ActionGetTrailVideo);
    offer->ActionMonet(other);
}

void TrailItem::OnTriggerExit(engine::Collider* other) {
    // Other colliders leaving the pickup must not cancel the cat's running timer.
    if (!CatOf(other)) return;
    if (ItemMonet* offer = itemMonet.Get()) offer->RefreshView();
}

void TrailItem::ActionGetTrailTry(engine::Collider* other) {
    CatMovement* cat = CatOf(other);
    // Destroy only marks the object, so a second touch before it is gone would otherwise grant the
    // boost twice.
    if (!cat || gameObject()->IsPendingDestroy()) return;
    cat->OnEnableTryTrailSpeed();
    SoundController::PlayEffect(CatSounds::kPickup);
    engine::Object::Destroy(gameObject());
}

void TrailItem::ActionGetTrailVideo(engine::Collider* other) {
    CatMovement* cat = CatOf(other);
    // The reward comes long after the touch, so the collider may be null by now; with no cat
    // found, the pickup stays.
    if (!cat || gameObject()->IsPendingDestroy()) return;
    cat->OnEnableVideoTrailSpeed();
    SoundController::PlayEffect(CatSounds::kPickup);
    engine::Object::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(TrailItem) {
    r.Field("itemMonet", &TrailItem::itemMonet);
}

}  // namespace game
