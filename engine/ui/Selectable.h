#pragma once
// Selectable: the base of the controls (Button, Toggle). It can be made non-interactable (also by
// a CanvasGroup above), and tints its target graphic by state (normal, pressed, disabled) when
// `transition` is ColorTint. The tint goes to the graphic's rendererColor, never to its colour.
// A pressed control also squashes a little (`pressedScale`, eased over `squashDuration` of real
// time, and held at least that long after a quick tap so the tap shows). The squash is drawn
// only: the renderer scales the control's subtree about its centre by `visualScale()`, while its
// rectangle, its transform (which tweens may animate) and the pointer's hits stay as they are.

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

enum class SelectionTransition { None, ColorTint, SpriteSwap, Animation };
ENGINE_ENUM(SelectionTransition, None, ColorTint, SpriteSwap, Animation)

struct ColorBlock {
    Color normalColor = Color::white;
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1.0f};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1.0f};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    bool interactable = true;
    SelectionTransition transition = SelectionTransition::ColorTint;
    ColorBlock colors;
    Ref<Graphic> targetGraphic;         // defaults to the graphic on the same object
    Vector2 pressedScale{0.95f, 0.9f};  // drawn scale while fully pressed; (1, 1) turns it off
    float squashDuration = 0.07f;       // real seconds to squash fully, and to spring back

    // The scale the renderer draws the control's subtree with: 1 at rest, pressedScale pressed.
    Vector2 visualScale() const;

    // Interactable, and no CanvasGroup above forbids it.
    bool IsInteractable() const;
    // Active and enabled.
    bool IsActive() const { return isActiveAndEnabled(); }
    bool IsPressed() const { return pressed_ && IsInteractable(); }
    bool IsHighlighted() const { return hovered_ && IsInteractable(); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Keeps the tint in step with `interactable`, which code may change at any time.
    void LateUpdate() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;

protected:
    void UpdateTint();

private:
    void UpdateSquash();

    bool pressed_ = false;
    bool hovered_ = false;
    float squash_ = 0;      // 0 at rest .. 1 fully pressed
    float squashHold_ = 0;  // real seconds a tap keeps squashing after its release
};

}  // namespace engine
