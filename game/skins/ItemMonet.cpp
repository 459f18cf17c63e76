/*
 * Runs a timed offer that leads to a rewarded video and then calls the pickup back. RefreshView is
 * both the reset and the cancel: it runs on enable, when the pickup is left and just before the
 * reward is handed over. The timer and the video finish later, so their callbacks hold Refs and
 * check them instead of keeping raw pointers.
 */
#include "game/skins/ItemMonet.h"

#include "engine/assets/Registration.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/UITweens.h"
#include "game/level/LevelAds.h"
#include "game/startup/UserData.h"

namespace game {

void ItemMonet::OnEnable() {
    RefreshView();
}

void ItemMonet::RefreshView() {
    engine::Image* fill = circleProgress.Get();
    // ActionMonet's timer targets either the fill image or this component, so both are killed.
    // This has to precede setting the fill to 0, or a running tween would raise it again.
    if (fill) engine::Tweens::Kill(fill);
    engine::Tweens::Kill(this);
    if (engine::Transform* frame = FrameAds.Get()) frame->gameObject()->SetActive(false);
    if (engine::GameObject* badge = iconAds.Get()) badge->SetActive(UserData::use_video_item_trail);
    if (fill) fill->SetFillAmount(0);
}

void ItemMonet::ActionMonet(engine::Collider* collider) {
    if (engine::Transform* frame = FrameAds.Get()) frame->gameObject()->SetActive(true);
    if (engine::GameObject* badge = iconAds.Get()) badge->SetActive(false);
    const float duration = UserData::time_show_load_item_trail;
    engine::Image* fill = circleProgress.Get();
    // Without a timer to show, the offer still waits its time before the video (on this component,
    // so that RefreshView stops it).
    const engine::TweenHandle timer =
        fill ? engine::Tweens::FillAmount(fill, 1.0f, duration)
             : engine::Tweens::Float(0.0f, 1.0f, duration, [](float) {}).SetTarget(this);
    engine::Ref<ItemMonet> self(this);
    engine::Ref<engine::Collider> toucher(collider);
    // Linear easing keeps the ring proportional to time: from 0, half the duration fills half of
    // it.
    timer.SetEase(engine::Ease::Linear).SetLink(this).OnComplete([self, toucher] {
        if (self) self->ActionVideo(toucher.Get());
    });
}

void ItemMonet::ActionVideo(engine::Collider* collider) {
    engine::Ref<ItemMonet> self(this);
    engine::Ref<engine::Collider> toucher(collider);
    LevelAds::Current().ShowRewardedVideo(position, [self, toucher] {
        ItemMonet* offer = self.Get();
        if (!offer) return;
        offer->RefreshView();
        // Called last because the handler may destroy the pickup, as TrailItem's does; the view is
        // already reset by then.
        if (offer->actionCompleted) offer->actionCompleted(toucher.Get());
    });
}

ENGINE_REGISTER_COMPONENT(ItemMonet) {
    r.Field("position", &ItemMonet::position)
        .Field("FrameAds", &ItemMonet::FrameAds)
        .Field("circleProgress", &ItemMonet::circleProgress)
        .Field("iconAds", &ItemMonet::iconAds)
        .Method("RefreshView", &ItemMonet::RefreshView);
}

}  // namespace game
