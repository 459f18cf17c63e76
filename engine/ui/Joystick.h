#pragma once
// Joystick: an on-screen stick. The component sits on the stick's touch area (a RectTransform
// whose graphic is a raycast target); `background` is the stick's ring and `handle` the knob
// inside it. Pressing or dragging in the area moves the knob toward the pointer:
//   input = (pointer − ring centre) / ring radius, in the ring's own units;
//   axisOptions Horizontal or Vertical keeps only that axis;
//   a length at or below deadZone reads as zero, a length above 1 is cut to 1;
//   the knob sits at input × radius × handleRange.
// Horizontal() and Vertical() read the input; with snapX/snapY an axis reads -1, 0 or 1: on a
// two-axis stick the direction is snapped to the nearest of eight (within 22.5° of vertical the
// horizontal axis reads 0, within 22.5° of horizontal the vertical axis reads 0); on a one-axis
// stick the sign of the axis. Releasing resets the input and the knob.
//
// One pointer drives the stick at a time; other pointers pressing the area are ignored until it
// is released. The keyboard drives it too: while no pointer holds it, Input::virtualStick() (or
// SetVirtualInput) presses it at its centre and drags toward the direction, so keys give the
// same axes as a drag. Like a finger, the keys press it only where nothing covers it: under a
// popup or a button they do nothing (and keys still held press it once it is uncovered).
//
// Press hook: OnPointerDown is virtual; a subclass that adds to it calls the base first. After
// the stick's own press handling, `pressed` is raised.

#include "engine/assets/EnumNames.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Canvas;
class RectTransform;

enum class AxisOptions { Both, Horizontal, Vertical };
ENGINE_ENUM(AxisOptions, Both, Horizontal, Vertical)

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    AxisOptions axisOptions = AxisOptions::Both;
    bool snapX = false;
    bool snapY = false;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    // Raised at the end of each accepted press, after the stick has moved.
    Event<const PointerEventData&> pressed;

    float Horizontal() const;
    float Vertical() const;
    Vector2 Direction() const { return {Horizontal(), Vertical()}; }
    // The unsnapped input.
    Vector2 rawInput() const { return input_; }
    bool isHeld() const { return activePointer_ != kNoPointer; }

    float HandleRange() const { return handleRange; }
    void SetHandleRange(float value);
    float DeadZone() const { return deadZone; }
    void SetDeadZone(float value);

    // Drives the stick as a drag from its centre in `direction` (length 1 = the ring's edge) while
    // no pointer holds it. Zero releases it.
    void SetVirtualInput(const Vector2& direction);

    void Start() override;
    // Follows the keyboard's virtual stick when it changes.
    void Update() override;
    void OnDisable() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    static constexpr int kNoPointer = -1000;
    static constexpr int kVirtualPointer = -1001;

    // Limits the input to the dead zone and the unit circle; subclasses may move the ring first.
    virtual void HandleInput(float magnitude, const Vector2& normalised, const Vector2& radius);
    // Sets up the ring and knob (pivots, anchors); runs at Start or at the first pointer event.
    virtual void Setup();
    void EnsureSetup();
    // Whether this pointer may press the stick: it is free, driven by the keyboard only, or
    // already this pointer's.
    bool CanTake(const PointerEventData& eventData) const;
    bool IsActivePointer(const PointerEventData& eventData) const;
    // The ring's anchored position that puts its centre at `screenPoint`.
    Vector2 ScreenPointToAnchoredPosition(const Vector2& screenPoint) const;
    Canvas* canvas() const;

private:
    void MoveToward(const Vector2& screenPoint);
    void FormatInput();
    float SnapAxis(float value, AxisOptions axis) const;
    Vector2 VirtualPointerPosition(const Vector2& direction) const;
    // Whether a press at the point reaches this stick: no other UI graphic takes it first.
    bool ReachableAt(const Vector2& screenPoint) const;

    Vector2 input_;
    Ref<Canvas> canvas_;
    bool setupDone_ = false;
    int activePointer_ = kNoPointer;
    Vector2 lastKeyboardStick_;
};

}  // namespace engine
