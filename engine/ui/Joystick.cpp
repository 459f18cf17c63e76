/*
 * Turns pointer events and the keyboard's virtual stick into one input vector and moves the knob
 * to match. The keyboard path builds its own pointer events and sends them through the same press,
 * drag and release handlers as a finger. `activePointer_` says who holds the stick, and drags and
 * releases from anyone else are dropped. Setup has to run before positions are computed, because
 * the maths takes the ring's pivot as its centre.
 */
#include "engine/ui/Joystick.h"

#include <cmath>

#include "engine/app/Input.h"
#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
constexpr Vector2 kCentre{0.5f, 0.5f};
}

Canvas* Joystick::canvas() const {
    return canvas_.Get();
}

void Joystick::SetHandleRange(float value) {
    handleRange = std::fabs(value);
}
void Joystick::SetDeadZone(float value) {
    deadZone = std::fabs(value);
}

void Joystick::Start() {
    EnsureSetup();
}

// The flag is set before the virtual Setup runs, so a nested call returns at once and the setup
// happens a single time.
void Joystick::EnsureSetup() {
    if (setupDone_) return;
    setupDone_ = true;
    Setup();
}

void Joystick::Setup() {
    // Scene data fills these two fields directly, so passing them through their own setters makes
    // negative values positive.
    SetHandleRange(handleRange);
    SetDeadZone(deadZone);
    canvas_ = GetComponentInParent<Canvas>();
    if (!canvas_) Debug::LogError("The Joystick is not placed inside a canvas");
    if (RectTransform* ring = background.Get()) ring->SetPivot(kCentre);
    if (RectTransform* knob = handle.Get()) {
        knob->SetAnchors(kCentre, kCentre);
        knob->SetPivot(kCentre);
        knob->SetAnchoredPosition(Vector2::zero);
    }
}

void Joystick::Update() {
    const Vector2 stick = Input::virtualStick();
    // Keys held while something covered the stick press it once it is uncovered.
    const bool waiting = stick.sqrMagnitude() > 0.0f && activePointer_ == kNoPointer;
    // An unchanged stick returns here, so an idle keyboard does not release a press that other
    // code made through SetVirtualInput.
    if (stick.Equals(lastKeyboardStick_) && !waiting) return;
    lastKeyboardStick_ = stick;
    SetVirtualInput(stick);
}

// `lastKeyboardStick_` is kept, yet keys still held on re-enabling press again, since a free stick
// with a non-zero direction counts as waiting.
void Joystick::OnDisable() {
    activePointer_ = kNoPointer;
    input_ = Vector2::zero;
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(Vector2::zero);
}

// A finger may take over from the keyboard, whose later drags are then refused by SetVirtualInput
// until the finger lifts.
bool Joystick::CanTake(const PointerEventData& eventData) const {
    return activePointer_ == kNoPointer || activePointer_ == kVirtualPointer ||
           activePointer_ == eventData.pointerId;
}

bool Joystick::IsActivePointer(const PointerEventData& eventData) const {
    return activePointer_ != kNoPointer && eventData.pointerId == activePointer_;
}

void Joystick::OnPointerDown(PointerEventData& eventData) {
    EnsureSetup();
    if (!CanTake(eventData)) return;
    activePointer_ = eventData.pointerId;
    MoveToward(eventData.position);
    pressed.Raise(eventData);
}

void Joystick::OnDrag(PointerEventData& eventData) {
    if (!IsActivePointer(eventData)) return;
    MoveToward(eventData.position);
}

void Joystick::OnPointerUp(PointerEventData& eventData) {
    if (!IsActivePointer(eventData)) return;
    activePointer_ = kNoPointer;
    input_ = Vector2::zero;
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(Vector2::zero);
}

void Joystick::MoveToward(const Vector2& screenPoint) {
    RectTransform* ring = background.Get();
    if (!ring) return;
    const Vector2 radius = ring->rect().size() * 0.5f;
    // Guards the division below; a ring with no area leaves the input as it was.
    if (radius.x <= 0.0f || radius.y <= 0.0f) return;
    // The ring's pivot is its centre (Setup), so its local point is the offset from the centre.
    input_ = ring->ScreenPointToLocalPoint(screenPoint) / radius;
    // The unused axis is dropped before the length is measured, so on a Horizontal stick (0.3,
    // 0.9) is tested against the dead zone as 0.3, not about 0.95.
    FormatInput();
    HandleInput(input_.magnitude(), input_.normalized(), radius);
    // `handleRange` scales the knob's travel but not the input: input (0.6, 0.8), radius 50 and
    // range 0.5 put the knob at (15, 20).
    if (RectTransform* knob = handle.Get()) knob->SetAnchoredPosition(input_ * radius * handleRange);
}

// Expects `input_` to hold the vector that `magnitude` and `normalised` were taken from. Input (3,
// 4) has length 5 and becomes (0.6, 0.8); a length equal to the dead zone gives zero.
void Joystick::HandleInput(float magnitude, const Vector2& normalised, const Vector2& /*radius*/) {
    if (magnitude > deadZone) {
        if (magnitude > 1.0f) input_ = normalised;
    } else {
        input_ = Vector2::zero;
    }
}

void Joystick::FormatInput() {
    if (axisOptions == AxisOptions::Horizontal)
        input_ = {input_.x, 0.0f};
    else if (axisOptions == AxisOptions::Vertical)
        input_ = {0.0f, input_.y};
}

float Joystick::SnapAxis(float value, AxisOptions axis) const {
    // Without this a resting axis would snap to -1.
    if (value == 0.0f) return 0.0f;
    const float sign = value > 0.0f ? 1.0f : -1.0f;
    if (axisOptions != AxisOptions::Both) return sign;
    // Eight directions: an axis reads zero when the input is within 22.5 degrees of the other axis.
    const float angle = Vector2::Angle(input_, Vector2::up);
    // The angle runs from 0 (up) to 180 (down). Input (0.2, 0.9) is about 12.5 degrees, so
    // horizontal reads 0 and vertical 1; (0.5, 0.5) is 45 degrees and both read 1.
    if (axis == AxisOptions::Horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
    return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

float Joystick::Horizontal() const {
    return snapX ? SnapAxis(input_.x, AxisOptions::Horizontal) : input_.x;
}
float Joystick::Vertical() const {
    return snapY ? SnapAxis(input_.y, AxisOptions::Vertical) : input_.y;
}

Vector2 Joystick::ScreenPointToAnchoredPosition(const Vector2& screenPoint) const {
    const RectTransform* ring = background.Get();
    return ring ? ring->ScreenPointToAnchoredPosition(screenPoint) : Vector2::zero;
}

// The inverse of MoveToward: direction (1, 0) on a ring of radius 50 is local point (50, 0), which
// MoveToward turns back into (1, 0).
Vector2 Joystick::VirtualPointerPosition(const Vector2& direction) const {
    const RectTransform* ring = background.Get();
    if (!ring) return Vector2::zero;
    const Vector2 radius = ring->rect().size() * 0.5f;
    return ring->LocalPointToScreenPoint(Vector2::Scale(direction, radius));
}

bool Joystick::ReachableAt(const Vector2& screenPoint) const {
    EventSystem* events = EventSystem::CurrentOrNull();
    if (!events) return true;
    const RaycastResult hit = events->Raycast(screenPoint);
    const GameObject* top = hit.gameObject.Get();
    // A hit on the stick's own object or one of its descendants, such as a knob parented under it,
    // still counts as reaching it; so does no hit.
    return !top || top == gameObject() || top->transform()->IsChildOf(transform());
}

void Joystick::SetVirtualInput(const Vector2& direction) {
    if (activePointer_ != kNoPointer && activePointer_ != kVirtualPointer) return;  // a finger has it
    PointerEventData event;
    event.pointerId = kVirtualPointer;
    // Zero releases a press made by this method and never starts one.
    if (direction.sqrMagnitude() == 0.0f) {
        if (activePointer_ == kVirtualPointer) {
            event.position = VirtualPointerPosition(Vector2::zero);
            OnPointerUp(event);
        }
        return;
    }
    // Needed before the centre is computed below, since local point zero is the ring's centre only
    // after its pivot is set.
    EnsureSetup();
    // Coverage is tested only for a new press; a stick already held this way keeps following the
    // direction if something covers it later.
    if (activePointer_ == kNoPointer) {
        event.position = VirtualPointerPosition(Vector2::zero);
        if (!ReachableAt(event.position)) return;
        event.pressPosition = event.position;
        OnPointerDown(event);
        // OnPointerDown is virtual and raises `pressed`, so an override or a listener may have
        // left the stick free or in other hands.
        if (activePointer_ != kVirtualPointer) return;
    }
    event.position = VirtualPointerPosition(direction);
    OnDrag(event);
}

ENGINE_REGISTER_COMPONENT(Joystick) {
    r.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("axisOptions", &Joystick::axisOptions)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
}

}  // namespace engine
