/*
 * Turns pointer events and the interactable state into a tint and a drawn squash. The handlers
 * record pressed and hovered flags and tint at once; LateUpdate tints again each frame and
 * advances the squash, which visualScale turns into a scale. Subclasses that override the
 * lifecycle methods must call these versions, or the default graphic and the state reset are lost.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/assets/Registration.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::AllowsInteraction(transform());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    UpdateTint();
}

void Selectable::OnDisable() {
    // Cleared here because the matching release or exit may not arrive while disabled; the tint is
    // recomputed after the flags so no pressed colour lingers.
    pressed_ = false;
    hovered_ = false;
    squash_ = 0;
    squashHold_ = 0;
    UpdateTint();
}

void Selectable::LateUpdate() {
    UpdateTint();
    UpdateSquash();
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    pressed_ = true;
    squashHold_ = squashDuration;
    UpdateTint();
}

// Moves squash_ linearly towards 1 or 0. With squashDuration 0.07 and frames of 0.0175 s the step
// is 0.25, so four frames squash fully; a duration of zero or less jumps in one frame.
void Selectable::UpdateSquash() {
    const float dt = Time::unscaledDeltaTime();
    const bool squashing = (pressed_ && IsInteractable()) || squashHold_ > 0;
    squashHold_ = std::max(0.0f, squashHold_ - dt);
    const float step = squashDuration > 0 ? dt / squashDuration : 1.0f;
    squash_ = std::clamp(squash_ + (squashing ? step : -step), 0.0f, 1.0f);
}

Vector2 Selectable::visualScale() const {
    // Halfway, squash_ 0.5 gives t = 0.5, so the default pressedScale draws at (0.975, 0.95).
    const float t = squash_ * squash_ * (3 - 2 * squash_);  // eased in and out
    return {1 + (pressedScale.x - 1) * t, 1 + (pressedScale.y - 1) * t};
}

void Selectable::OnPointerUp(PointerEventData& eventData) {
    // Interactability is not checked, so a control disabled in mid-press still lets go.
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pressed_ = false;
    UpdateTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    hovered_ = true;
    UpdateTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    hovered_ = false;
    UpdateTint();
}

void Selectable::UpdateTint() {
    Graphic* graphic = targetGraphic.Get();
    if (!graphic || transition != SelectionTransition::ColorTint) return;
    Color tint = colors.normalColor;
    // The order sets priority: disabled beats pressed, and pressed beats hovered.
    if (!IsInteractable())
        tint = colors.disabledColor;
    else if (pressed_)
        tint = colors.pressedColor;
    else if (hovered_)
        tint = colors.highlightedColor;
    graphic->rendererColor = {tint.r * colors.colorMultiplier, tint.g * colors.colorMultiplier,
                              tint.b * colors.colorMultiplier, tint.a * colors.colorMultiplier};
}

ENGINE_REGISTER_ASSET(ColorBlock) {
    r.Field("normalColor", &ColorBlock::normalColor)
        .Field("highlightedColor", &ColorBlock::highlightedColor)
        .Field("pressedColor", &ColorBlock::pressedColor)
        .Field("selectedColor", &ColorBlock::selectedColor)
        .Field("disabledColor", &ColorBlock::disabledColor)
        .Field("colorMultiplier", &ColorBlock::colorMultiplier)
        .Field("fadeDuration", &ColorBlock::fadeDuration);
}

ENGINE_REGISTER_COMPONENT(Selectable) {
    r.Field("interactable", &Selectable::interactable)
        .Field("transition", &Selectable::transition)
        .Field("colors", &Selectable::colors)
        .Field("targetGraphic", &Selectable::targetGraphic)
        .Field("pressedScale", &Selectable::pressedScale)
        .Field("squashDuration", &Selectable::squashDuration);
}

}  // namespace engine
