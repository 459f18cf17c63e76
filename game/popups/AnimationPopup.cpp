/*
 * Shows and hides a popup by animating its content panel and fading its background. Enabling the
 * object starts a showing, at once or after showDelay, and OnHide ends it, if need be after an
 * interstitial. Both directions run through AnimateContent, whose tween ends in
 * ContentAnimationCompletion; type none skips the tween and finishes in the same call.
 * isAnimationCompleted keeps a hide from starting in the middle of an animation, and hidePending_
 * keeps a second one from starting while the ad is up.
 */
#include "game/popups/AnimationPopup.h"

#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCall.h"
#include "engine/platform/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEventCodec.h"
#include "engine/ui/UITweens.h"
#include "game/level/LevelAds.h"
#include "game/settings/SoundController.h"

namespace game {

using engine::Ease;
using engine::Vector3;

namespace {

void SetAlpha(engine::Image& image, float alpha) {
    image.color = image.color.WithAlpha(alpha);
}

}  // namespace

void AnimationPopup::Awake() {
    initialPositionX = transform()->localPosition().x;
    if (engine::RectTransform* panel = content.Get()) {
        initialPositionY = panel->localPosition().y;
    } else {
        engine::Debug::LogWarning("AnimationPopup on '" + name() +
                                  "' has no content: it shows and hides without animating");
    }
    // With a start of 0 on a 1080 by 1920 screen, the hidden x is -2160 and the hidden y is -1920.
    // The sign of x is settled later by ApplyHideSide.
    hidePositionX = initialPositionX - 2.0f * static_cast<float>(engine::Screen::width());
    hidePositionY = initialPositionY - static_cast<float>(engine::Screen::height());
}

void AnimationPopup::OnEnable() {
    // The popup can be enabled many times, but its buttons are handed to the sound controller only
    // on the first.
    if (!soundsAdded_) {
        soundsAdded_ = true;
        if (SoundController* sound = SoundController::instance.Get()) sound->AddSoundForButtons(gameObject());
    }
    // Timers left from an earlier showing must go first, or an old auto-hide could close this one
    // early.
    CancelInvoke();
    // Enabling starts a new showing: a hide still waiting for its interstitial no longer applies.
    hidePending_ = false;
    // The time counts from enabling, not from the end of the delay: with showDuration 3 and
    // showDelay 1, the hide comes 2 s after OnShow. If the show animation is still running then,
    // OnHide ignores the call and the popup stays open.
    if (showDuration > 0.0f) Invoke(&AnimationPopup::OnHide, showDuration);
    if (showDelay <= 0.0f) {
        OnShow();
        return;
    }
    HideContent();
    Invoke(&AnimationPopup::OnShow, showDelay);
    // The delay has already been used for the timer above, so clearing it affects only later
    // showings, which then start at once.
    if (delayInitOnly) showDelay = 0.0f;
}

// Parks the content where its show animation will begin, so nothing is seen while showDelay runs.
void AnimationPopup::HideContent() {
    contentHidden_ = true;
    if (engine::RectTransform* panel = content.Get()) {
        Vector3 local = panel->localPosition();
        switch (animationType) {
            case PopupAnimationType::moveDown:
                panel->SetLocalPosition({local.x, hidePositionY, 0.0f});
                break;
            case PopupAnimationType::scale:
                panel->SetLocalScale(Vector3::zero);
                break;
            default:
                // Type none lands here too and is moved sideways; ShowContentAtOnce brings it
                // back.
                ApplyHideSide();
                panel->SetLocalPosition({hidePositionX, local.y, 0.0f});
                break;
        }
    }
    if (engine::Image* image = background.Get()) SetAlpha(*image, 0.0f);
}

void AnimationPopup::ApplyHideSide() {
    // Taking the absolute value first makes repeated calls harmless: -2160 stays -2160 for
    // moveLeft and becomes 2160 for the other types, and stays so on the next call.
    hidePositionX =
        animationType == PopupAnimationType::moveLeft ? -std::fabs(hidePositionX) : std::fabs(hidePositionX);
}

void AnimationPopup::OnShow() {
    Notify(onAnimationStart, true);
    // False comes back only for type none, so all the completion callbacks are sent here, with no
    // wait between them.
    if (!AnimateContent(true)) {
        ShowContentAtOnce();
        Notify(onCompleted, true);
        Notify(onAnimationCompleted, true);
        actionAnimationShowCompleted.Invoke();
        return;
    }
    FadeBackground(true);
}

void AnimationPopup::ShowContentAtOnce() {
    engine::RectTransform* panel = content.Get();
    if (panel) panel->gameObject()->SetActive(true);
    if (!contentHidden_) return;
    // A delayed showing moved the content aside and cleared the background: put both back.
    contentHidden_ = false;
    if (panel) {
        const Vector3 local = panel->localPosition();
        // Only x is restored, because for type none HideContent changed neither the height nor the
        // scale.
        panel->SetLocalPosition({initialPositionX, local.y, local.z});
    }
    if (engine::Image* image = background.Get()) SetAlpha(*image, backgroundEndAlpha);
}

bool AnimationPopup::AnimateContent(bool isShow) {
    if (animationType == PopupAnimationType::none) return false;
    // Until the animation completes, this makes OnHide return without doing anything.
    isAnimationCompleted = false;
    contentHidden_ = false;
    engine::RectTransform* panel = content.Get();
    // With no panel to move, completion runs inside this call, so its callbacks fire before
    // AnimateContent returns.
    if (!panel) {
        ContentAnimationCompletion(isShow);
        return true;
    }
    // A new animation replaces one still running (the popup shown again while it was hiding).
    engine::Tweens::Kill(panel);
    engine::TweenHandle tween;
    switch (animationType) {
        case PopupAnimationType::scale:
            tween = ContentScaleAnimation(*panel, isShow);
            break;
        case PopupAnimationType::moveDown:
            tween = ContentMoveDownAnimation(*panel, isShow);
            break;
        default:
            tween = ContentMoveAnimation(*panel, isShow);
            break;
    }
    tween.SetUpdate(true).OnComplete(
        engine::WeakCall(this, &AnimationPopup::ContentAnimationCompletion, isShow));
    return true;
}

engine::TweenHandle AnimationPopup::ContentScaleAnimation(engine::RectTransform& panel, bool isShow) {
    // The start scale is set outright, so a replaced animation does not leave the panel at a size
    // in between. OutBack then grows a little past 1 before settling, and InBack swells slightly
    // before shrinking.
    panel.SetLocalScale(isShow ? Vector3::zero : Vector3::one);
    return engine::Tweens::Scale(&panel, isShow ? 1.0f : 0.0f, ANIMATION_DURATION)
        .SetEase(isShow ? Ease::OutBack : Ease::InBack);
}

engine::TweenHandle AnimationPopup::ContentMoveDownAnimation(engine::RectTransform& panel, bool isShow) {
    const Vector3 local = panel.localPosition();
    // Showing rises from one screen height below the resting place, and hiding goes back down the
    // same way.
    panel.SetLocalPosition({local.x, isShow ? hidePositionY : initialPositionY, 0.0f});
    return engine::Tweens::LocalMoveY(&panel, isShow ? initialPositionY : hidePositionY, ANIMATION_DURATION)
        .SetEase(Ease::Linear);
}

engine::TweenHandle AnimationPopup::ContentMoveAnimation(engine::RectTransform& panel, bool isShow) {
    // The side has to be settled before hidePositionX is read below, both as the start of a show
    // and as the target of a hide.
    ApplyHideSide();
    const Vector3 local = panel.localPosition();
    panel.SetLocalPosition({isShow ? hidePositionX : initialPositionX, local.y, 0.0f});
    return engine::Tweens::AnchorPosX(&panel, isShow ? initialPositionX : hidePositionX, ANIMATION_DURATION)
        .SetEase(Ease::Linear);
}

void AnimationPopup::FadeBackground(bool isShow) {
    engine::Image* image = background.Get();
    if (!image) return;
    // A fade still running would go on changing the same alpha, so it is stopped before the new
    // one starts from its fixed value.
    engine::Tweens::Kill(image);
    SetAlpha(*image, isShow ? 0.0f : backgroundEndAlpha);
    engine::Tweens::Fade(image, isShow ? backgroundEndAlpha : 0.0f, ANIMATION_DURATION)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
}

void AnimationPopup::ContentAnimationCompletion(bool isShow) {
    if (!isShow) {
        HideCompletion();
        return;
    }
    // Set before the callbacks, so that one of them may call OnHide straight away and be heard.
    isAnimationCompleted = true;
    Notify(onCompleted, true);
    actionAnimationShowCompleted.Invoke();
    // This last callback comes later than the other two, and a hide begun in between cancels it,
    // so listeners cannot count on receiving it.
    Invoke(&AnimationPopup::CallCallbackAnimationComplete, kCompletedCallbackDelay);
}

void AnimationPopup::CallCallbackAnimationComplete() {
    Notify(onAnimationCompleted, true);
}

void AnimationPopup::OnHide() {
    if (!isAnimationCompleted || hidePending_) return;
    Notify(onAnimationStart, false);
    // Drops the auto-hide timer and a completion callback still waiting, since both belong to the
    // showing that is now ending.
    CancelInvoke();
    LevelAds& ads = LevelAds::Current();
    if (showInterOnHide && ads.IsInterstitialAvailable()) {
        hidePending_ = true;
        // The number tells apart hides of the same popup. If request 1 is waiting, the popup is
        // enabled again and request 2 starts waiting, hidePending_ is true once more, but the late
        // answer to 1 does not match 2 and is ignored.
        const int request = ++hideRequest_;
        // The popup may be destroyed while the ad is up, so the callback holds a Ref and checks it
        // instead of using a bare this.
        engine::Ref<AnimationPopup> self(this);
        ads.ShowPopupInterstitial(kHidePosition, [self, request] {
            AnimationPopup* popup = self.Get();
            // Enabling the popup again while the ad was up started a new showing: leave that one.
            if (popup && popup->hidePending_ && popup->hideRequest_ == request) popup->ExecuteHidePopup();
        });
        return;
    }
    ExecuteHidePopup();
}

void AnimationPopup::ExecuteHidePopup() {
    hidePending_ = false;
    if (!AnimateContent(false)) {
        HideCompletion();
        return;
    }
    FadeBackground(false);
}

void AnimationPopup::HideCompletion() {
    if (destroyOnHide) {
        // Listeners are told before the object is destroyed, and on this path onAnimationCompleted
        // is not sent.
        Notify(onCompleted, false);
        engine::Object::Destroy(gameObject());
        return;
    }
    // The object is switched off and the flag set before the callbacks, so a listener that enables
    // the popup again starts a new showing that these two lines do not undo.
    gameObject()->SetActive(false);
    isAnimationCompleted = true;
    Notify(onCompleted, false);
    Notify(onAnimationCompleted, false);
}

void AnimationPopup::Notify(const Callback& callback, bool isShow) {
    if (callback) callback(isShow);
}

ENGINE_REGISTER_COMPONENT(AnimationPopup) {
    r.Field("actionAnimationShowCompleted", &AnimationPopup::actionAnimationShowCompleted)
        .Field("background", &AnimationPopup::background)
        .Field("content", &AnimationPopup::content)
        .Field("animationType", &AnimationPopup::animationType)
        .Field("backgroundEndAlpha", &AnimationPopup::backgroundEndAlpha)
        .Field("showDuration", &AnimationPopup::showDuration)
        .Field("showDelay", &AnimationPopup::showDelay)
        .Field("delayInitOnly", &AnimationPopup::delayInitOnly)
        .Field("destroyOnHide", &AnimationPopup::destroyOnHide)
        .Field("showInterOnHide", &AnimationPopup::showInterOnHide)
        .Method("OnShow", &AnimationPopup::OnShow)
        .Method("OnHide", &AnimationPopup::OnHide);
}

}  // namespace game
