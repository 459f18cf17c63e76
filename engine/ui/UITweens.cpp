/*
 * Each function hands ToFor a getter, a setter, an end value and a duration for one property of a
 * UI object. The lambdas capture a Ref rather than the raw pointer, so the object is looked up on
 * each access. They dereference it unchecked and so rely on ToFor not calling them once the target
 * is gone.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine::Tweens {

TweenHandle Fade(Graphic* graphic, float toAlpha, float duration) {
    Ref<Graphic> ref(graphic);
    // Touches alpha alone, so other code can change red, green and blue meanwhile.
    return ToFor<float>(
        ref, [ref] { return ref->color.a; }, [ref](float a) { ref->color.a = a; }, toAlpha, duration);
}

TweenHandle Fade(CanvasGroup* group, float toAlpha, float duration) {
    Ref<CanvasGroup> ref(group);
    return ToFor<float>(
        ref, [ref] { return ref->alpha; }, [ref](float a) { ref->alpha = a; }, toAlpha, duration);
}

// The type is spelled engine::Color because this function hides the plain name inside the
// namespace.
TweenHandle Color(Graphic* graphic, const engine::Color& to, float duration) {
    Ref<Graphic> ref(graphic);
    return ToFor<engine::Color>(
        ref, [ref] { return ref->color; }, [ref](engine::Color c) { ref->color = c; }, to, duration);
}

TweenHandle FillAmount(Image* image, float to, float duration) {
    Ref<Image> ref(image);
    return ToFor<float>(
        ref, [ref] { return ref->fillAmount(); }, [ref](float v) { ref->SetFillAmount(v); }, to, duration);
}

TweenHandle AnchorPos(RectTransform* rect, const Vector2& to, float duration) {
    Ref<RectTransform> ref(rect);
    return ToFor<Vector2>(
        ref, [ref] { return ref->anchoredPosition(); }, [ref](Vector2 p) { ref->SetAnchoredPosition(p); }, to,
        duration);
}

TweenHandle AnchorPosX(RectTransform* rect, float to, float duration) {
    Ref<RectTransform> ref(rect);
    // Writes x alone, which leaves y free for an AnchorPosY tween on the same rect.
    return ToFor<float>(
        ref, [ref] { return ref->anchoredPosition().x; }, [ref](float x) { ref->SetAnchoredPositionX(x); },
        to, duration);
}

TweenHandle AnchorPosY(RectTransform* rect, float to, float duration) {
    Ref<RectTransform> ref(rect);
    return ToFor<float>(
        ref, [ref] { return ref->anchoredPosition().y; }, [ref](float y) { ref->SetAnchoredPositionY(y); },
        to, duration);
}

}  // namespace engine::Tweens
