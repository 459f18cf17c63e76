#pragma once
// ShowHideObject: lets a button of the level screens show or hide another object (the home
// menu's settings button opens the settings popup): bind the button's onClick to Show or Hide.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class ShowHideObject : public engine::Component {
public:
    engine::Ref<engine::GameObject> target;

    void Show();
    void Hide();
};

}  // namespace game
