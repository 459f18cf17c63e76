#pragma once
// AnimationPopup: the show and hide animation of a popup. It sits on the popup's root object and
// runs itself: each time the object is enabled the content comes in (scaling up, or sliding in from
// the left, the right or below; `none` shows it as it is) while the optional dimming background
// fades in. OnHide takes it away the same way and then deactivates the popup, or destroys it with
// `destroyOnHide`. Every animation lasts ANIMATION_DURATION on the real clock, so a paused game
// still animates its popups; the delays (showDelay, showDuration, the 0.5 s before
// onAnimationCompleted) are delayed calls on the game clock.
//
// With `showInterOnHide`, OnHide first asks for the interstitial "popup_hide" through the level
// screens' ad route (the glue's type-1 rule) when the ad manager has one ready, and hides once it
// has closed. Further OnHide calls while that ad is up are ignored, so the popup hides once.
//
// The Refs point into the popup's own tree. The callbacks are the listeners' own; they are called
// with true for the show and false for the hide.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/UIEvent.h"
#include "game/popups/PopupAnimationType.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace game {

class AnimationPopup : public engine::Component {
public:
    using Callback = std::function<void(bool isShow)>;

    static constexpr float ANIMATION_DURATION = 0.25f;
    // Time from the end of the show animation to onAnimationCompleted(true).
    static constexpr float kCompletedCallbackDelay = 0.5f;
    // Where the interstitial before hiding is shown from.
    static constexpr const char* kHidePosition = "popup_hide";

    // Raised when the show animation has finished (bound in the prefab).
    engine::UIEvent<> actionAnimationShowCompleted;
    // Optional dimming background, faded between 0 and backgroundEndAlpha.
    engine::Ref<engine::Image> background;
    // The panel that moves or scales.
    engine::Ref<engine::RectTransform> content;
    PopupAnimationType animationType = PopupAnimationType::moveLeft;
    float backgroundEndAlpha = 0.9f;
    // When > 0 the popup hides itself this long after each enabling.
    float showDuration = 0.0f;
    // Wait before the show animation; with delayInitOnly, only the first time.
    float showDelay = 0.0f;
    bool delayInitOnly = false;
    bool destroyOnHide = false;
    bool showInterOnHide = false;

    // Shown and hidden positions of the content, taken when the popup is created: the shown x is
    // the popup's own local x, the shown y the content's; the hidden ones lie two screen widths to
    // the side and one screen height below.
    float initialPositionX = 0.0f;
    float initialPositionY = 0.0f;
    float hidePositionX = 0.0f;
    float hidePositionY = 0.0f;
    // False while a show or hide animation runs.
    bool isAnimationCompleted = true;

    // onCompleted: the show animation ended, or the popup hid; onAnimationCompleted: 0.5 s after
    // the show, or when the popup hid (not when destroyed); onAnimationStart: OnShow or OnHide began.
    Callback onCompleted;
    Callback onAnimationCompleted;
    Callback onAnimationStart;

    void Awake() override;
    void OnEnable() override;

    // Plays the show animation (enabling the popup calls it, after showDelay).
    void OnShow();
    // Plays the hide animation, after the interstitial when showInterOnHide; ignored while an
    // animation runs.
    void OnHide();

    // A hide is waiting for the interstitial to close.
    bool isHidePending() const { return hidePending_; }

private:
    // Puts the content where the show animation starts from and clears the background.
    void HideContent();
    void ExecuteHidePopup();
    void FadeBackground(bool isShow);
    // Starts the content's show or hide animation for the type (on the real clock, completing in
    // ContentAnimationCompletion); false for `none`, which does not animate.
    bool AnimateContent(bool isShow);
    // Each puts the content where its animation starts and returns the tween toward its end.
    engine::TweenHandle ContentScaleAnimation(engine::RectTransform& panel, bool isShow);
    engine::TweenHandle ContentMoveDownAnimation(engine::RectTransform& panel, bool isShow);
    engine::TweenHandle ContentMoveAnimation(engine::RectTransform& panel, bool isShow);
    void ContentAnimationCompletion(bool isShow);
    void CallCallbackAnimationComplete();
    // The content's hidden x for a move: to the left for moveLeft, to the right otherwise.
    void ApplyHideSide();
    // `none`: the content (and background) as shown, undoing HideContent.
    void ShowContentAtOnce();
    void HideCompletion();
    void Notify(const Callback& callback, bool isShow);

    bool soundsAdded_ = false;
    bool hidePending_ = false;
    // Numbers the interstitial requests, so that only the latest one may finish a hide.
    int hideRequest_ = 0;
    // HideContent moved the content away (a delayed `none` show must bring it back).
    bool contentHidden_ = false;
};

}  // namespace game
