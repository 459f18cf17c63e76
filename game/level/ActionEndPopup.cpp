/*
 * Counts down in a label, then swaps the label for a second object that grows into view. OnEnable
 * resets the state, so each showing gets a full countdown. Update runs the clock and calls
 * ShowNext once per showing, with isTimeOut as the latch.
 */
#include "game/level/ActionEndPopup.h"

#include "engine/assets/Registration.h"
#include "engine/core/GameObject.h"
#include "engine/core/StringFormat.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"

namespace game {

void ActionEndPopup::OnEnable() {
    // This replaces whatever timeOut the data loaded.
    timeOut = kCountdownSeconds;
    isTimeOut = false;
    if (engine::Text* label = txtCountDown.Get()) label->gameObject()->SetActive(true);
    if (engine::GameObject* next = objNext.Get()) {
        engine::Tweens::Kill(next->transform());  // a reveal still running from the last showing
        next->SetActive(false);
        // The reveal grows from this zero scale; without the reset, a second showing would start
        // at the size the last one reached.
        next->transform()->SetLocalScale(engine::Vector3::zero);
    }
}

void ActionEndPopup::Update() {
    if (isTimeOut) return;
    // The frame that uses up the time only subtracts, and the next one ends the countdown: with
    // 0.01 s left and a 0.02 s frame, timeOut becomes -0.01, the label reads 0 and the reveal
    // comes one frame later.
    if (timeOut > 0.0f) {
        timeOut -= engine::Time::deltaTime();
    } else {
        isTimeOut = true;
        timeOut = 0.0f;
        ShowNext();
    }
    // Whole seconds left, cut toward zero: 3.98 reads 3, and the last stretch reads 0.
    if (engine::Text* label = txtCountDown.Get())
        label->text = "Continue...(" + engine::FormatInt(static_cast<int>(timeOut)) + ")";
}

void ActionEndPopup::ShowNext() {
    if (engine::Text* label = txtCountDown.Get()) label->gameObject()->SetActive(false);
    if (engine::GameObject* next = objNext.Get()) {
        next->SetActive(true);
        engine::Tweens::Scale(next->transform(), engine::Vector3::one, kRevealSeconds);
    }
}

ENGINE_REGISTER_COMPONENT(ActionEndPopup) {
    r.Field("timeOut", &ActionEndPopup::timeOut)
        .Field("objNext", &ActionEndPopup::objNext)
        .Field("txtCountDown", &ActionEndPopup::txtCountDown)
        .Field("isTimeOut", &ActionEndPopup::isTimeOut);
}

}  // namespace game
