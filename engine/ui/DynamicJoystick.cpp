/*
 * Makes the joystick ring appear where the pointer goes down, follow a drag that goes too far, and
 * vanish on release. Each override adds its ring handling and then hands over to Joystick, except
 * Setup, which hides the ring after the base has run.
 */
#include "engine/ui/DynamicJoystick.h"

#include <cmath>

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void DynamicJoystick::SetMoveThreshold(float value) {
    // A negative threshold would let every non-negative magnitude pass the test in HandleInput.
    moveThreshold = std::fabs(value);
}

void DynamicJoystick::Setup() {
    // Passes the field through its own setter to drop the sign of a loaded value.
    SetMoveThreshold(moveThreshold);
    Joystick::Setup();
    if (RectTransform* ring = background.Get()) ring->gameObject()->SetActive(false);
}

void DynamicJoystick::OnPointerDown(PointerEventData& eventData) {
    EnsureSetup();
    if (!CanTake(eventData)) return;
    if (RectTransform* ring = background.Get()) {
        ring->SetAnchoredPosition(ScreenPointToAnchoredPosition(eventData.position));
        ring->gameObject()->SetActive(true);
    }
    Joystick::OnPointerDown(eventData);
}

void DynamicJoystick::OnPointerUp(PointerEventData& eventData) {
    // Lifting a pointer that does not hold the stick must not hide the ring.
    if (!IsActivePointer(eventData)) return;
    if (RectTransform* ring = background.Get()) ring->gameObject()->SetActive(false);
    Joystick::OnPointerUp(eventData);
}

void DynamicJoystick::HandleInput(float magnitude, const Vector2& normalised, const Vector2& radius) {
    // With threshold 1, magnitude 1.5, direction (1, 0) and radius 64, the ring moves 32 to the
    // right.
    if (magnitude > moveThreshold) {
        // Pull the ring along so the finger stays moveThreshold radii from its centre.
        const Vector2 difference = Vector2::Scale(normalised * (magnitude - moveThreshold), radius);
        if (RectTransform* ring = background.Get())
            ring->SetAnchoredPosition(ring->anchoredPosition() + difference);
    }
    Joystick::HandleInput(magnitude, normalised, radius);
}

ENGINE_REGISTER_COMPONENT(DynamicJoystick) {
    r.Base<Joystick>().Field("moveThreshold", &DynamicJoystick::moveThreshold);
}

}  // namespace engine
