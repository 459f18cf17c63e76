#pragma once
// DynamicJoystick: a stick that appears where the finger goes down inside its area and hides when
// released. Dragged farther than moveThreshold (in ring radii) from the ring's centre, the ring
// follows the finger so that it stays that far behind.

#include "engine/ui/Joystick.h"

namespace engine {

class DynamicJoystick : public Joystick {
public:
    float moveThreshold = 1.0f;

    float MoveThreshold() const { return moveThreshold; }
    void SetMoveThreshold(float value);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;

protected:
    void Setup() override;
    void HandleInput(float magnitude, const Vector2& normalised, const Vector2& radius) override;
};

}  // namespace engine
