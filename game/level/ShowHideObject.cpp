/*
 * Switches one referenced object on or off; an unset target is ignored, and both methods are
 * registered by name so that data can bind them.
 */
#include "game/level/ShowHideObject.h"

#include "engine/assets/Registration.h"

namespace game {

void ShowHideObject::Show() {
    if (engine::GameObject* go = target.Get()) go->SetActive(true);
}

void ShowHideObject::Hide() {
    if (engine::GameObject* go = target.Get()) go->SetActive(false);
}

ENGINE_REGISTER_COMPONENT(ShowHideObject) {
    r.Field("target", &ShowHideObject::target)
        .Method("Show", &ShowHideObject::Show)
        .Method("Hide", &ShowHideObject::Hide);
}

}  // namespace game
