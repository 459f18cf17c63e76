#pragma once
// What a pointer handler is told about the pointer. One PointerEventData lives per pointer id in
// the EventSystem for as long as the Runtime; handlers receive it by reference for the duration of
// the call (copy what must outlive it).

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

namespace engine {

class Graphic;

struct RaycastResult {
    Ref<GameObject> gameObject;  // the object of the graphic that was hit
    Ref<Graphic> graphic;
    Vector2 screenPosition;
    int sortingOrder = 0;
    bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
public:
    enum class InputButton { Left, Right, Middle };

    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position;        // screen pixels, origin bottom-left
    Vector2 delta;           // since the previous event of this pointer
    Vector2 pressPosition;   // where the pointer went down
    float clickTime = 0.0f;  // real time of the last press
    int clickCount = 0;      // presses in a row on the same object, each within 0.3 s of the last
    bool eligibleForClick = false;
    bool dragging = false;
    // A handler may clear this in OnInitializePotentialDrag to begin dragging without the
    // EventSystem's movement threshold.
    bool useDragThreshold = true;

    Ref<GameObject> pointerEnter;     // the object under the pointer at the last event
    Ref<GameObject> pointerPress;     // the object that took the press (down or click handler)
    Ref<GameObject> rawPointerPress;  // the object hit by the press, handler or not
    Ref<GameObject> lastPress;        // pointerPress of the previous press
    Ref<GameObject> pointerDrag;      // the object that takes the drag
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;

    bool used() const { return used_; }
    void Use() { used_ = true; }
    void Reset() { used_ = false; }
    bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }

private:
    bool used_ = false;
};

}  // namespace engine
