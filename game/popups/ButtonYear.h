#pragma once
// ButtonYear: a year button, the alternative to the scrolling picker. The n-th button among its
// siblings stands for PopupAge::CurrentYear() - n; a click makes that the age gate's answer.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}  // namespace engine

namespace game {

class ButtonYear : public engine::Component {
public:
    engine::Ref<engine::Text> txtYear;
    int currentAge = 0;

    // Needs PopupAge::instance (the age gate it sits in); without one the button stays blank.
    void Awake() override;
    void OnClick();
};

}  // namespace game
