/*
 * Turns a button's place among its siblings into a year once, at creation, and on a click writes
 * that year into the live PopupAge.
 */
#include "game/popups/ButtonYear.h"

#include <string>

#include "engine/assets/Registration.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/popups/PopupAge.h"

namespace game {

void ButtonYear::Awake() {
    // PopupAge::Awake sets the instance, so it must have run before this.
    if (!PopupAge::instance) {
        engine::Debug::LogWarning("ButtonYear '" + name() +
                                  "' is not inside an age popup: it stands for no year");
        return;
    }
    // If this year is 2024, CurrentYear() is 2021: sibling 0 gets 2021 and sibling 5 gets 2016.
    currentAge = PopupAge::CurrentYear() - transform()->GetSiblingIndex();
    if (engine::Text* label = txtYear.Get()) label->text = std::to_string(currentAge);
    if (engine::Button* button = GetComponent<engine::Button>())
        button->onClick.AddListener(this, &ButtonYear::OnClick);
}

void ButtonYear::OnClick() {
    if (PopupAge* age = PopupAge::instance.Get()) age->currentAge = currentAge;
}

ENGINE_REGISTER_COMPONENT(ButtonYear) {
    r.Field("txtYear", &ButtonYear::txtYear)
        .Field("currentAge", &ButtonYear::currentAge)
        .Method("OnClick", &ButtonYear::OnClick);
}

}  // namespace game
