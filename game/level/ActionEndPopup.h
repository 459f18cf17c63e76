#pragma once
// ActionEndPopup: the countdown on an end-of-level popup before its continue control appears. Each
// time the popup is shown the label counts "Continue...(3)", "(2)", "(1)", "(0)" over 4 s of game
// time; then the label hides and the continue control `objNext` scales in from nothing in 0.25 s.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Text;
}

namespace game {

class ActionEndPopup : public engine::Component {
public:
    // Seconds left before the continue control shows.
    float timeOut = 0.0f;
    engine::Ref<engine::GameObject> objNext;
    engine::Ref<engine::Text> txtCountDown;
    bool isTimeOut = false;

    void OnEnable() override;
    void Update() override;

    static constexpr float kCountdownSeconds = 4.0f;
    static constexpr float kRevealSeconds = 0.25f;

private:
    // Hides the label and scales the continue control in.
    void ShowNext();
};

}  // namespace game
