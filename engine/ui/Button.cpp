/*
 * Turns a left click into onClick. Clicks and direct calls both go through Press, so the state is
 * checked at the moment of the press.
 */
#include "engine/ui/Button.h"

#include "engine/assets/Registration.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UIEventCodec.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsActive() || !IsInteractable()) return;
    onClick.Invoke();
}

ENGINE_REGISTER_COMPONENT(Button) {
    r.Base<Selectable>().Field("onClick", &Button::onClick).Method("Press", &Button::Press);
}

}  // namespace engine
