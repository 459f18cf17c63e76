#pragma once
// Button: raises onClick when it is clicked (pressed and released on it) while interactable and
// active. A button that is not interactable still takes the pointer (its graphic blocks what is
// under it) but does nothing.

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;
    // What a click does: raise onClick when the button is active and interactable.
    void Press();
};

}  // namespace engine
