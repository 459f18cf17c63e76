/*
 * Copies the field's text into its label every late update and when an edit ends, then hands the
 * text to the onEndEdit listeners.
 */
#include "engine/ui/InputField.h"

#include "engine/assets/Registration.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventCodec.h"

namespace engine {

void InputField::EndEdit() {
    if (!IsActive() || !IsInteractable()) return;
    // The label is refreshed before the event, so listeners find it in step with `text`.
    ShowText();
    onEndEdit.Invoke(text);
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    ShowText();
}

void InputField::ShowText() {
    if (Text* label = textComponent.Get()) label->text = text;
}

ENGINE_REGISTER_COMPONENT(InputField) {
    r.Base<Selectable>()
        .Field("text", &InputField::text)
        .Field("textComponent", &InputField::textComponent)
        .Field("onEndEdit", &InputField::onEndEdit)
        .Method("EndEdit", &InputField::EndEdit);
}

}  // namespace engine
